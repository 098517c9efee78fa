"""How big each drawing is drawn: every thing has a real-world size (REAL, in centimetres, the
longest side of the thing as its drawing shows it: a saw's length, a bottle's height, a
butterfly's span) and each room a scale (PX_PER_CM, at its shelves and the back of its floor;
nearer on the floor, things grow by the room's depth, Room.scale). A wasp is then as small beside
a flower pot as it is in life. A find too small to click at its real size (a sweet, an acorn) is
drawn at the smallest size a player can click, and is listed in SMALLEST, so the data says which
finds are drawn larger than life and the check lets no other one be; one that would so be drawn
more than MAX_ENLARGED times its size (a ladybird, an acorn, a sweet) is not listed at all. A thing drawn in flight
(FLYING: an eagle with its wings spread, a hot-air balloon aloft) hangs or flies: it never
stands on a shelf or a floor.

The rule every visit keeps (out_of_scale): a thing's longest side as drawn is within TOLERANCE
of its real size at the room's scale where it stands, or, for a find in SMALLEST, of the
smallest size a player can click."""

# the rooms' scale: pixels for a centimetre at the shelves and the back wall (a study table of
# 75 cm stands about 110 pixels; the harbour's pier is seen from further off)
PX_PER_CM = {'Study': 1.5, 'Kitchen': 1.5, 'Greenhouse': 1.5, 'Attic': 1.25, 'Workshop': 1.6, 'Harbour': 1.0}

# a thing drawn within this factor of its size at the room's scale keeps to it (a copy drawn a
# little smaller, a thing a little nearer or further than its support says); a find in SMALLEST is
# drawn no more than SMALL_TOLERANCE over the smallest size a player can click, and is not listed
# where that size is more than MAX_ENLARGED times its own at the room's scale (a ladybird would be
# drawn as big as a flower pot, a sweet as big as a bowl)
TOLERANCE = 1.35
SMALL_TOLERANCE = 1.15
MAX_ENLARGED = 5.0

# the smallest size a player can click: this many clickable pixels, this many across
CLICK_PX, CLICK_SIDE = 230, 16

# the longest side of each thing in life, in centimetres (toys as toys, models as models)
REAL = {
    'dragonfly': 9, 'pail': 30, 'cactus': 25, 'fedora': 32, 'joystick': 20, 'computermouse': 11, 'printer': 45,
    'lemonade': 16, 'wool': 12, 'bowlingball': 22, 'baseballbat': 85, 'clawhammer': 33, 'cricketbat': 85, 'iceskate': 30,
    'eightball': 6, 'trombone': 100, 'bassguitar': 110, 'handdrum': 60, 'paperbag': 35, 'pennyfarthing': 150,
    'turkey': 45, 'spaghetti': 26, 'steak': 25, 'melonslice': 25, 'softdrink': 24,
    'kettle': 25, 'toaster': 30, 'ovenglove': 30,
    'kitchenscales': 28, 'lobster': 35, 'aubergine': 25,
    'candiedapples': 15, 'coffeemug': 10, 'dolphin': 40, 'jukebox': 150, 'drumkit': 120, 'headset': 20, 'gourd': 30, 'xmastree': 40, 'toycamera': 14,
    'target': 50, 'bus': 35, 'handbag': 32, 'ambulance': 30, 'owl': 35, 'basket2': 45, 'redphone': 22,
    'dress': 60, 'purplehat': 40,
    'orca': 55, 'acoustic': 100, 'beachball': 40, 'case': 60,
    'lifejacket': 60, 'shipswheel': 70, 'kite': 90, 'shipsbell': 36,
    'accordion': 70, 'acorn': 3, 'ammocan': 30, 'anchor': 120, 'angelfish': 15, 'anvil': 50, 'apple': 8,
    'axe': 70, 'babybottle': 18, 'bag': 45, 'ball': 40, 'balloon': 60, 'banana': 20, 'barrel': 90, 'bells': 15,
    'basket': 40, 'bat': 30, 'bats': 26, 'battery': 6, 'baubles': 12, 'bee': 20, 'bicycle': 170,
    'bin': 35, 'binoculars': 15, 'bird': 25, 'blender': 40, 'blocks': 15, 'boat': 50, 'boombox': 45,
    'boomerang': 40, 'boot': 30, 'bottle': 30, 'bowsaw': 60, 'box': 40, 'bread': 28, 'brick': 22,
    'broom': 130, 'brush': 18, 'bulb': 11, 'burger': 12, 'butterfly': 7, 'cage': 45, 'cake': 25,
    'calculator': 16, 'camcorder': 20, 'camera': 14, 'candle': 20, 'candy': 4, 'cap': 28, 'car': 15,
    'cardboard': 40, 'cards': 9, 'carrot': 18, 'cassette': 19, 'cat': 45, 'catbowl': 16, 'caterpillar': 4, 'cd': 12,
    'cello': 120, 'certificate': 30, 'chainsaw': 70, 'chair': 80, 'cheese': 14, 'cherries': 6,
    'chilli': 9, 'clipboard': 32, 'clock': 30, 'coffeemaker': 25, 'cog': 20, 'colander': 30,
    'compass': 15, 'corn': 22, 'crab': 15, 'crayon': 9, 'croissant': 14, 'crow': 45, 'crown': 20, 'cube': 6,
    'cultivator': 30, 'daffodil': 35, 'daisy': 30, 'dartboard': 45, 'diary': 21, 'dice': 4, 'dino': 20,
    'drill': 28, 'drum': 40, 'duck': 12, 'dummy': 6, 'eagle': 80, 'envelope': 22, 'eraser': 5,
    'filmcamera': 35, 'filmreel': 30, 'firetruck': 25, 'fish': 35, 'flamingo': 120, 'flask': 25,
    'flatiron': 25, 'floppy': 9, 'frame': 25, 'folder': 32, 'fries': 14, 'frog': 8, 'gameboy': 14, 'garlic': 6,
    'gear': 20, 'geranium': 35, 'giftbox': 25, 'glass': 14, 'glasses': 14, 'globe': 45, 'goldfish': 8,
    'gramophone': 60, 'grapes': 18, 'grasshopper': 6, 'grinder': 30, 'guitar': 100, 'hammer': 32,
    'handsaw': 60, 'hat': 35, 'headphones': 20, 'helmet': 30, 'hen': 40, 'horn': 45, 'hotair': 30,
    'hotdog': 18, 'hourglass': 20, 'hurricane': 30, 'icecream': 18, 'ironingboard': 120, 'juicebox': 20,
    'key': 8, 'keyring': 12, 'knot': 25, 'ladybird': 1, 'lamp': 20, 'leaf': 12, 'lemon': 8, 'level': 60,
    'lifebuoy': 70, 'lighter': 8, 'lighthouse': 40, 'lime': 6, 'lollipop': 25, 'lopper': 70,
    'magichat': 30, 'magnet': 15, 'magnifier': 22, 'mailbox': 100, 'mallet': 35, 'maracas': 25,
    'megaphone': 35, 'melon': 25, 'microscope': 40, 'milk': 25, 'mitt': 30, 'mitten': 25, 'mobile': 14,
    'motorbike': 20, 'mouse': 10, 'muffin': 9, 'mug': 10, 'mushroom': 10, 'nailpuller': 40,
    'newspaper': 40, 'notepad': 21, 'oldbook': 25, 'onion': 9, 'openbook': 40, 'orange': 8,
    'padlock': 8, 'paintbrush': 25, 'palette': 35, 'pan': 45, 'pancakes': 20, 'paperclip': 3,
    'partyhat': 20, 'peach': 7, 'pear': 11, 'pen': 14, 'pencil': 18, 'penguin': 40, 'phone': 25,
    'pie': 24, 'pills': 10, 'pineapple': 35, 'pinetree': 60, 'pizza': 20, 'plane': 30, 'plaster': 7,
    'plum': 5, 'popcan': 12, 'potato': 9, 'pretzel': 12, 'projector': 35, 'pruner': 20, 'puffin': 30,
    'pumpkin': 30, 'quill': 30, 'rabbit': 40, 'racket': 68, 'radish': 12, 'rake': 150, 'record': 30,
    'ribbon': 15, 'rings': 3, 'robot': 25, 'rocket': 30, 'roller': 30, 'rooster': 60, 'rucksack': 60,
    'sailboat': 40, 'sandals': 27, 'sandwich': 12, 'saw': 60, 'scale': 30, 'scissors': 20,
    'screwdriver': 22, 'screws': 8, 'scuba': 70, 'seagull': 50, 'seahorse': 15, 'seal': 120,
    'shamrock': 8, 'shears': 60, 'shirt': 70, 'shorts': 50, 'shovel': 110, 'skates': 35, 'skull': 22,
    'sledge': 100, 'sleepingbag': 60, 'smithhammer': 40, 'snail': 5, 'snowman': 25, 'soap': 20,
    'soccer': 22, 'socks': 40, 'sombrero': 60, 'spider': 4, 'sprayer': 30, 'squirrel': 40,
    'stapler': 18, 'stepladder': 110, 'stopwatch': 8, 'strawberry': 4, 'suitcase': 70, 'surfboard': 200,
    'tape': 10, 'tapemeasure': 8, 'teacup': 9, 'teapot': 22, 'teddy': 35, 'telescope': 60,
    'extinguisher': 40, 'spanner': 40, 'hardhat': 32, 'measure': 30, 'torch': 32, 'cone': 45, 'wellies': 38,
    'radio': 28, 'jerrycan': 30, 'workgloves': 28, 'tinrobot': 25,
    'toolbox': 34, 'plunger': 36, 'safetyvest': 40, 'lantern': 34,
    'tennisshoe': 28, 'testtubes': 18, 'thermometer': 25, 'thumbtack': 1, 'ticket': 12, 'tie': 12,
    'toadstool': 12, 'tomato': 7, 'toothbrush': 19, 'tophat': 30, 'toque': 30, 'tractor': 20,
    'train': 30, 'trowel': 30, 'truck': 20, 'trumpet': 50, 'tulips': 40, 'turtle': 25, 'tv': 60,
    'typewriter': 40, 'umbrella': 90, 'vacuum': 70, 'violin': 60, 'volleyball': 21, 'wagon': 40,
    'wasp': 3, 'watermelon': 30, 'whale': 20, 'wheelbarrow': 140, 'winterhat': 25, 'wreath': 45,
    'wren': 165, 'wrench': 25, 'xylophone': 40,
    'spade': 110, 'lizard': 35, 'sunflower': 45, 'roses': 40, 'dog': 60, 'greycat': 45,
    'wildturkey': 80, 'piglet': 60, 'flyagaric': 20, 'raccoon': 60,
    'gnome': 35, 'birdhouse': 30, 'beehive': 40,
    'lawnflamingo': 38, 'gardenkite': 40, 'hosereel': 38, 'raincoat': 42, 'pinwheel': 40,
    'trophy': 30, 'tabletelescope': 50, 'oldtypewriter': 40, 'pockettrumpet': 26, 'laptop': 34, 'rotaryphone': 25, 'birdcage': 45,
    'piggybank': 20, 'skateboard': 80,
    'deskfan': 40, 'abacus': 30, 'boxingglove': 28, 'basketball': 24, 'alarmclock': 16,
    # the rooms' painted clutter
    'board': 40, 'bookrow': 30, 'books': 28, 'bowl': 20, 'bucket': 28, 'buoy': 30, 'chest': 45,
    'crate': 35, 'drapednet': 60, 'eggs': 15, 'fern': 55, 'flowerpot': 26, 'gloves': 25, 'hatbox': 30,
    'inkwell': 10, 'iron': 20, 'jar': 20, 'jug': 22, 'lampshade': 40, 'letters': 16, 'lobsterpot': 60,
    'net': 70, 'oilcan': 22, 'paintcan': 20, 'painting': 36, 'papers': 30, 'pbottle': 28,
    'pencilpot': 20, 'plate': 24, 'rag': 25, 'rollingpin': 35, 'rope': 40, 'sack': 40, 'scroll': 40,
    'seeds': 15, 'seedtray': 35, 'tin': 14, 'towel': 45, 'twine': 10, 'utensil': 32, 'vase': 25,
    'wateringcan': 40, 'wire': 25,
}
# the attic's toy rocking horse, jack-in-the-box, kite and toy soldier
REAL.update(rockinghorse=45, jackbox=30, toykite=70, toysoldier=45)

# finds too small to click at their real size, drawn at the smallest size a player can click
SMALLEST = {'acorn', 'toycamera', 'eightball', 'coffeemug', 'candiedapples', 'tie', 'dragonfly', 'computermouse', 'lemonade',
            'wool', 'potato', 'icecream', 'whale', 'angelfish', 'apple', 'babybottle', 'bat', 'battery', 'baubles', 'bells', 'binoculars', 'blocks',
            'brush', 'burger', 'butterfly', 'camcorder', 'camera', 'candy', 'cards', 'carrot', 'cassette',
            'caterpillar', 'cd', 'cheese', 'cherries', 'chilli', 'compass', 'corn', 'crab', 'crayon',
            'croissant', 'crown', 'cube', 'cultivator', 'dice', 'duck', 'dummy', 'eraser', 'firetruck',
            'floppy', 'fries', 'frog', 'garlic', 'glass', 'glasses', 'goldfish', 'grasshopper', 'key',
            'keyring', 'ladybird', 'lamp', 'leaf', 'lemon', 'lighthouse', 'lime', 'lollipop', 'mobile',
            'motorbike', 'mouse', 'muffin', 'mug', 'mushroom', 'oldbook', 'onion', 'orange', 'padlock',
            'partyhat', 'peach', 'pear', 'pencil', 'pizza', 'plaster', 'plum', 'popcan', 'pretzel', 'pruner',
            'radish', 'ribbon', 'rings', 'sandwich', 'screwdriver', 'screws', 'seahorse', 'shamrock',
            'snail', 'spider', 'stopwatch', 'strawberry', 'tape', 'tapemeasure', 'teacup', 'tennisshoe',
            'ticket', 'toadstool', 'tomato', 'toothbrush', 'trowel'}

# things drawn in flight: they hang (from hooks) and never stand
FLYING = {'eagle', 'wasp', 'hotair'}


def smallest(area, longest):
    """The smallest longest side at which a drawing whose clickable outline covers area pixels
    when its longest side is `longest` pixels shows CLICK_PX clickable pixels."""
    return longest * (CLICK_PX / max(1.0, area)) ** 0.5


def at_scale(key, room, depth=1.0):
    """A thing's longest side in pixels at the room's scale, depth the floor's growth where it
    stands (1 on a shelf)."""
    return REAL[key] * PX_PER_CM[room] * depth


def out_of_scale(key, room, drawn, depth, least=None):
    """Why a thing whose longest side is drawn `drawn` pixels long, where the room's depth is
    `depth`, breaks its room's scale (None: it keeps it). least: for a find in SMALLEST, the
    smallest longest side at which a player can click it."""
    real = at_scale(key, room, depth)
    if least is not None and key in SMALLEST and least > real:
        least *= max(1.0, depth)     # nearer on the floor, larger, but never below clickable
        if least > MAX_ENLARGED * real:
            return f'{key} is too small in life to be found: the smallest size a player can click ({least:.0f}) is' \
                   f' {least / real:.1f} times its {REAL[key]} cm at the room\'s scale'
        if drawn > least * SMALL_TOLERANCE:
            return f'{key} is drawn {drawn:.0f} pixels long, {drawn / least:.1f} times the smallest size a player can' \
                   f' click ({least:.0f})'
        real = least
    if drawn > real * TOLERANCE:
        return f'{key} is drawn {drawn:.0f} pixels long, {drawn / real:.1f} times {REAL[key]} cm at the room\'s scale' \
               f' ({real:.0f})'
    if drawn * TOLERANCE < real:
        return f'{key} is drawn {drawn:.0f} pixels long, {real / drawn:.1f} times smaller than its {REAL[key]} cm at the' \
               f' room\'s scale ({real:.0f})'
    return None
