"""What each of the twelve room visits offers: the room's candidates on the first visit and on
the revisit, and the scenery the room is furnished with on both. The rules the lists keep are
checked by check_rooms before anything is drawn:

- a visit lists at least MIN_LISTED drawings, so the ten names of a game are drawn from a
  wide set and differ from game to game;
- a drawing listed in a room is listed on one of its visits only and stands in no other room
  (the first visit's finds were taken away; a room's things are its own);
- clip-art scenery stands in one room only, painted clutter in at most two;
- no two candidates of a visit are of one kind, and neither the scenery nor what the room's
  foreground shows is of a candidate's kind (objects.KINDS), so a click on a look-alike is
  never a penalised miss;
- drawings a player cannot name are never placed, nor drawings made as cartoons
  (objects.CARTOONS), and a candidate is listed only under a name a
  person has checked against its picture at game size on the review sheets (reviewed.py);
- no two things of a visit that the review sheets mark as look-alikes (reviewed.LOOKALIKES: the
  telephone's keypad box and the calculator) are a candidate and another candidate, the
  scenery or the foreground.
"""
from objects import CARTOONS, POOL, RESTS, UNNAMEABLE, kinds
from props import PROPS
from reviewed import REVIEWED, lookalike

MIN_LISTED = 20      # candidates a visit keeps once placed (a few more are listed to place)

# room: (first visit's candidates, the revisit's candidates)
CANDIDATES = {
    'Study': (['magnifier', 'trophy', 'padlock', 'key', 'globe', 'hourglass', 'quill', 'envelope', 'scissors',
             'oldtypewriter', 'dice', 'violin', 'tabletelescope', 'camera', 'clock',
             'cube', 'plane', 'rotaryphone', 'birdcage', 'pockettrumpet'],
            ['eraser', 'clipboard', 'newspaper', 'bin', 'palette', 'giftbox', 'cat',
             'tv', 'laptop', 'tie', 'printer', 'gameboy', 'gramophone',
             'coffeemug', 'piggybank', 'deskfan', 'abacus', 'boxingglove', 'basketball', 'alarmclock']),
    'Kitchen': (['teapot', 'apple', 'pear', 'banana', 'cherries', 'lemon', 'strawberry', 'grapes', 'pineapple',
               'garlic', 'carrot', 'bread', 'softdrink', 'milk', 'pie', 'pan', 'lollipop', 'turkey',
               'spaghetti', 'ovenglove', 'aubergine'],
              ['teacup', 'orange', 'peach', 'plum', 'tomato', 'chilli', 'cake', 'sandwich', 'burger',
               'hotdog', 'fries', 'blender', 'toque', 'croissant', 'babybottle',
               'lemonade', 'steak', 'kettle', 'toaster', 'kitchenscales', 'lobster']),
    'Greenhouse': (['spade', 'daisy', 'toadstool', 'trowel', 'dragonfly', 'hat', 'boot', 'bird', 'pumpkin', 'pail',
                  'grasshopper', 'tulips', 'dog', 'sunflower', 'wildturkey', 'raccoon', 'gnome', 'birdhouse', 'lawnflamingo', 'hosereel'],
                 ['daffodil', 'shamrock', 'flyagaric', 'rabbit', 'fedora', 'hen', 'piglet', 'lopper', 'rake',
                  'chainsaw', 'balloon', 'watermelon', 'basket', 'crow', 'diary', 'ribbon',
                  'tractor', 'greycat', 'beehive', 'raincoat', 'pinwheel']),
    'Attic': (['xylophone', 'duck', 'blocks', 'ball', 'wagon', 'lamp', 'toykite', 'lighthouse', 'iceskate', 'target',
             'rockinghorse', 'gourd', 'xmastree', 'purplehat', 'trumpet', 'jackbox', 'hotair', 'crown', 'guitar',
             'horn', 'record', 'teddy'],
            ['sledge', 'skates', 'mitt', 'helmet', 'owl', 'bowlingball', 'bat', 'socks', 'snowman',
             'redphone', 'pinetree', 'wreath', 'partyhat', 'accordion', 'bus', 'rocket', 'basket2', 'trombone',
             'eagle', 'dress', 'toysoldier']),
    'Workshop': (['saw', 'screwdriver', 'level', 'extinguisher', 'magnet', 'gear', 'anvil',
                'nailpuller', 'spanner', 'tape', 'broom', 'flask', 'vacuum', 'stepladder',
                'radio', 'pencil', 'hardhat', 'jerrycan', 'workgloves', 'toolbox', 'plunger', 'safetyvest'],
               ['clawhammer', 'wrench', 'cog', 'measure', 'ironingboard', 'flatiron',
                'toothbrush', 'mug', 'bottle', 'torch', 'cardboard', 'cone', 'truck', 'motorbike',
                'pruner', 'handsaw', 'geranium', 'dartboard', 'wellies', 'tinrobot', 'lantern']),
    'Harbour': (['anchor', 'lifebuoy', 'boat', 'fish', 'crab', 'seahorse', 'seagull', 'surfboard', 'soccer', 'bag',
               'shirt', 'sandals', 'chair', 'hurricane', 'puffin', 'seal', 'sombrero',
               'orca', 'acoustic', 'shipswheel', 'kite'],
              ['sailboat', 'baseballbat', 'rucksack', 'cap', 'case', 'muffin',
               'glasses', 'tennisshoe', 'scuba', 'beachball', 'racket', 'umbrella',
               'boombox', 'pennyfarthing', 'bassguitar', 'dolphin', 'angelfish',
               'jukebox', 'drumkit', 'lifejacket', 'shipsbell']),
}

# room: (clip-art scenery, painted clutter: how many of each)
SCENERY = {
    'Study': ([], {'books': 14, 'bookrow': 14, 'vase': 10, 'lampshade': 5, 'inkwell': 8, 'papers': 10,
                   'pencilpot': 7}),
    'Kitchen': ([], {'jar': 6, 'plate': 11, 'bowl': 11, 'tin': 8, 'utensil': 8, 'towel': 6, 'board': 6,
                     'rollingpin': 2, 'eggs': 6}),
    'Greenhouse': ([], {'flowerpot': 14, 'fern': 4, 'seeds': 14, 'pbottle': 4, 'bowl': 4, 'wateringcan': 6,
                        'seedtray': 8, 'twine': 6, 'gloves': 6, 'jug': 4}),
    'Attic': ([], {'crate': 9, 'chest': 4, 'books': 10, 'bookrow': 7, 'painting': 10, 'vase': 7, 'hatbox': 6,
                   'letters': 5, 'scroll': 6}),
    'Workshop': ([], {'jar': 15, 'tin': 16, 'paintcan': 10, 'wire': 14, 'oilcan': 8}),
    'Harbour': (['barrel'], {'pbottle': 10, 'lobsterpot': 8, 'drapednet': 14, 'bucket': 8, 'scroll': 6,
                              'oilcan': 6, 'net': 6, 'paintcan': 6}),
}

# room: the things its foreground (scenes.foreground, drawn over everything) shows, as the
# drawings or props they would be taken for: the pier's coil of rope and heap of net, the
# kitchen's tea towel, the potted plants in front of the study and the greenhouse
FOREGROUND = {
    'Study': ('flowerpot',),
    'Kitchen': ('towel',),
    'Greenhouse': ('flowerpot',),
    'Attic': (),
    'Workshop': (),
    'Harbour': ('rope', 'net'),
}


def info(key):
    """A drawing's or prop's shown name, height and how it rests (objects.RESTS)."""
    if key in PROPS:
        name, _, h, _, rests = PROPS[key]
        return name, h, rests
    return POOL[key][0], POOL[key][2], RESTS.get(key, 'stand')


def check_rooms(candidates=None, scenery=None, foreground=None):
    """The rules the lists keep; a broken one stops the make with its reason."""
    candidates, scenery = candidates or CANDIDATES, scenery or SCENERY
    foreground = FOREGROUND if foreground is None else foreground
    problems, rooms_of, listed_in = [], {}, {}
    for room, visits in candidates.items():
        clip, props = scenery[room]
        for key in set(clip) | set(props) | set(visits[0]) | set(visits[1]):
            if key not in POOL and key not in PROPS:
                problems.append(f'{room}: {key} is no drawing')
                continue
            rooms_of.setdefault(key, set()).add(room)
            if key in UNNAMEABLE:
                problems.append(f'{room}: {key} cannot be named at its size')
            if key in CARTOONS:
                problems.append(f'{room}: {key} is drawn as a cartoon among drawings that are not')
        for n, cands in enumerate(visits):
            if len(cands) < MIN_LISTED:
                problems.append(f'{room} visit {n + 1}: {len(cands)} candidates, fewer than {MIN_LISTED}')
            for key in cands:
                listed_in.setdefault(key, []).append(f'{room} visit {n + 1}')
                if key in POOL and REVIEWED.get(key) != POOL[key][0]:
                    problems.append(f'{room} visit {n + 1}: {key} as "{POOL[key][0]}" is not checked against its'
                                    ' picture on the review sheets')
            known = [k for k in cands if k in POOL or k in PROPS]
            ck = {}
            for key in known:
                for k in kinds(key):
                    if k in ck:
                        problems.append(f'{room} visit {n + 1}: candidates {ck[k]} and {key} are both a {k}')
                    ck[k] = key
            cnames = {info(k)[0].lower() for k in known}
            for key in list(clip) + list(props):
                if key in cands:
                    problems.append(f'{room} visit {n + 1}: {key} is both scenery and a candidate')
                elif (key in POOL or key in PROPS) and (kinds(key) & set(ck) or info(key)[0].lower() in cnames):
                    problems.append(f'{room} visit {n + 1}: scenery {key} could be taken for a candidate')
            shown = set(known) | set(clip) | set(props) | set(foreground.get(room, ()))
            for pair in sorted({tuple(sorted((c, o))) for c in known for o in shown if c != o and lookalike(c, o)}):
                problems.append(f'{room} visit {n + 1}: {pair[0]} and {pair[1]} are marked as look-alikes on the'
                                ' review sheets')
            for key in foreground.get(room, ()):
                if kinds(key) & set(ck):
                    problems.append(f'{room} visit {n + 1}: the foreground\'s {info(key)[0].lower()} could be taken for'
                                    f' {" and ".join(ck[k] for k in sorted(kinds(key) & set(ck)))}')
    for key, where in sorted(listed_in.items()):
        if len(where) > 1:
            problems.append(f'{key} is listed on {len(where)} visits: {", ".join(where)}')
    for key, where in sorted(rooms_of.items()):
        alone = key in listed_in or key in POOL
        if len(where) > (1 if alone else 2):
            problems.append(f'{key} stands in {len(where)} rooms: {sorted(where)}')
    if problems:
        raise SystemExit('the rooms break their rules:\n  ' + '\n  '.join(problems))
