#!/usr/bin/python3
"""Checks the visits' lists (visits.py) keep their rules, and that the rules catch what they are
for: a look-alike of a candidate in the room, whether scenery or painted into the foreground
(a click on it would be a penalised miss), a drawing listed twice, a short list, a name nobody
checked against its picture. Then checks that every find of the shipped visits stands out from
what lies behind it (seen.py), that the rule refuses a dark find on a dark ground and one at
the screen's edge, that the rule every placed thing keeps (scenes.rests_on, checked as each
visit is made) refuses a thing resting on nothing or on what may not hold it (a big thing on a
shelf, a wall clock or a table lamp on the floor), and that every thing of the shipped visits
keeps it, as the game draws it. Exit 0 when all hold, 1 with what is wrong, 77 without the content tools'
Python modules (1 with KX_CONTENT_REQUIRED=1, as in CI)."""
import copy
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checking import tools_missing, report  # noqa: E402
try:
    import numpy as np
    from PIL import Image
    import names
    import seen
    import visits
    from preview import level_objects, load
    from scenes import rests_on, layout, CLICK_ALPHA
except (ImportError, ValueError) as e:       # a module, or a typelib gi asks for, is missing
    tools_missing('visits', e)


def broken(change):
    """What check_rooms says of the shipped lists changed by change(candidates, scenery,
    foreground), or None when it lets them pass."""
    cands = {room: [list(a), list(b)] for room, (a, b) in visits.CANDIDATES.items()}
    scen = copy.deepcopy(visits.SCENERY)
    fg = copy.deepcopy(visits.FOREGROUND)
    change(cands, scen, fg)
    try:
        visits.check_rooms(cands, scen, fg)
    except SystemExit as e:
        return str(e)
    return None


# (what is broken, the change, what check_rooms must say)
FAULTS = [
    ('a candidate of the kind of the coil of rope on the pier',
     lambda c, s, f: c['Harbour'][1].append('knot'), "Harbour visit 2: the foreground's coil of rope could be taken for knot"),
    ('a candidate of the kind of the potted plant in front',
     lambda c, s, f: c['Study'][0].append('geranium'), "Study visit 1: the foreground's flower pot could be taken for geranium"),
    ('scenery of a candidate\'s kind', lambda c, s, f: s['Harbour'][1].update(buoy=2),
     'Harbour visit 1: scenery buoy could be taken for a candidate'),
    ('a drawing listed on both visits', lambda c, s, f: c['Attic'][1].append('robot'), 'robot is listed on 2 visits'),
    ('a visit with too few candidates', lambda c, s, f: c['Kitchen'][1].__delitem__(slice(19, None)),
     'Kitchen visit 2: 19 candidates, fewer than 20'),
    ('a name nobody checked against its picture', lambda c, s, f: c['Study'][1].append('paperclip'),
     'Study visit 2: paperclip as "Paper Clip" is not checked against its picture on the review sheets'),
]

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')


def block(grey, w=30, h=30):
    return Image.fromarray(np.full((h, w, 4), (grey, grey, grey, 255), np.uint8), 'RGBA')


# (what is shown, the find, where, the room's luminance, what seen.unseen must say or None)
SHOWN = [
    ('a pale find on a dark ground', block(200), (100, 100), 30, None),
    ('a dark find on a dark ground', block(20), (100, 100), 30, 'stands out by only 10.0'),
    ('a dark find at the screen\'s edge', block(20), (5, 100), 200, "is dark and lies at the screen's edge"),
]


# A room with a shelf at y 200 (x 50..250), a floor (y 420..498) and a row of hooks (y 252..262).
SURFACES, HOOKS = [(50, 250, 200), (20, 780, 420, 498)], [(40, 240, 252, 262)]
# (where a thing is, how it rests, the room's hooks, its centre x, bottom, top, whether it rests
# on something that may hold it)
RESTING = [
    ('on the shelf', 'stand', HOOKS, 100, 201, 170, True),
    ('in the air before the shelf', 'stand', HOOKS, 100, 208, 177, False),
    ('past the shelf\'s end', 'stand', HOOKS, 262, 201, 170, False),
    ('on the floor', 'stand', HOOKS, 400, 460, 420, True),
    ('hung from the hooks', 'hang', HOOKS, 100, 300, 256, True),
    ('hung below the hooks', 'hang', HOOKS, 100, 330, 286, False),
    ('big, on the floor', 'floor', HOOKS, 400, 460, 420, True),
    ('big, on the shelf', 'floor', HOOKS, 100, 201, 170, False),
    ('from a table top, on the shelf', 'raised', HOOKS, 100, 201, 170, True),
    ('from a table top, on the floor', 'raised', HOOKS, 400, 460, 420, False),
    ('from a wall, on the floor', 'hang', HOOKS, 400, 460, 420, False),
    ('from a wall, on the shelf of a room without hooks', 'hang', [], 100, 201, 170, True),
    ('from a wall, on the floor of a room without hooks', 'hang', [], 400, 460, 420, False),
]


# The shipped pictures tell where a thing rests to within SLACK pixels (its edge pixels are
# softened), and a drawing whose foot is faint (the old book's pages, the inline skate's
# wheels) may end its clickable outline up to SOFT pixels above where it stands: still well
# short of the gap between a floor and the lowest shelf over it.
SLACK, SOFT = 3, 12

VISITS = [(room, place) for room in names.SCENES for place in ('Levels', 'Revisits')]


def drawn_key(f):
    """The drawing or prop a shipped object's picture shows (objNN_<drawing>_<variant>), or None."""
    drawing = re.fullmatch(r'obj\d+_(.+)_\d+', os.path.basename(f))
    return drawing and drawing.group(1)


def misplaced(assets, where=VISITS):
    """The shipped things that rest where their kind may not (scenes.rests_on, objects.RESTS): a
    big thing off the floor, a wall clock or a table lamp on it, a thing in the air, read from
    each visit's Level.xml and the clickable outline of each picture as the game draws it."""
    faults = []
    for room, place in where:
        surfaces, walls = layout(room)
        for label, _, x, y, f in level_objects(os.path.join(assets, 'HiddenObject', place, room, 'Level.xml')):
            key = drawn_key(f)
            if key is None:          # the foreground
                continue
            sp = load(assets, f)
            ys, xs = np.nonzero(np.asarray(sp.getchannel('A')) >= CLICK_ALPHA)
            x0, y0 = x - sp.width / 2, y - sp.height / 2
            cx, by, top = x0 + (xs.min() + xs.max() + 1) / 2, y0 + ys.max() + 1, y0 + ys.min()
            rests = visits.info(key)[2]
            if not any(rests_on(surfaces, walls, rests, cx + dx, by + d, top + d)
                       for d in range(-SLACK, SOFT + 1) for dx in (-SLACK, 0, SLACK)):
                faults.append(f'{room}{" revisited" if place == "Revisits" else ""}: {key} ({rests}) rests on'
                              f' nothing that may hold it, at {cx:.0f}, {by:.0f}')
    return faults


def lifted_big_thing():
    """misplaced catches a big thing of a shipped visit lifted off the floor: the visit's
    Level.xml with that thing 120 pixels higher, beside the shipped pictures."""
    for room, place in VISITS:
        level = os.path.join(ASSETS, 'HiddenObject', place, room, 'Level.xml')
        text = open(level).read()
        big = next((m for m in re.finditer(r'(<y>)([\d.]+)(</y>\s*<file>([^<]*)</file>)', text)
                    if drawn_key(m.group(4)) and visits.info(drawn_key(m.group(4)))[2] == 'floor'), None)
        if big:
            break
    else:
        return ['no shipped visit has a big thing to lift']
    with tempfile.TemporaryDirectory() as tmp:
        for name in re.findall(r'<file>([^<]*)</file>', text):
            os.makedirs(os.path.dirname(os.path.join(tmp, name)), exist_ok=True)
            os.symlink(os.path.join(ASSETS, name + '.png'), os.path.join(tmp, name + '.png'))
        lifted = text[:big.start()] + f'<y>{float(big.group(2)) - 120:g}' + big.group(3) + text[big.end():]
        with open(os.path.join(tmp, 'HiddenObject', place, room, 'Level.xml'), 'w') as fh:
            fh.write(lifted)
        got = misplaced(tmp, [(room, place)])
    says = f'{drawn_key(big.group(4))} (floor) rests on nothing that may hold it'
    return [] if any(says in g for g in got) else [f'a big thing lifted off the floor: expected "{says}", got {got!r}']


def main():
    failures = []
    shipped = broken(lambda c, s, f: None)
    if shipped:
        failures.append(f'the shipped lists break their rules: {shipped}')
    for what, change, says in FAULTS:
        got = broken(change)
        if got is None or says not in got:
            failures.append(f'{what}: expected "{says}", got {got!r}')
    for what, find, (x, y), ground, says in SHOWN:
        got = seen.unseen(find, x, y, np.full((seen.H, seen.W), ground, np.float32))
        if (got is None) != (says is None) or (says and says not in got):
            failures.append(f'{what}: expected {says!r}, got {got!r}')
    for what, rests, hooks, cx, by, top, holds in RESTING:
        if rests_on(SURFACES, hooks, rests, cx, by, top) != holds:
            failures.append(f'a thing {what}: rests_on says {not holds}')
    failures += lifted_big_thing()
    failures += misplaced(ASSETS)
    failures += seen.faults(ASSETS)
    return report(failures, f'the visits keep their rules and their finds stand out; {len(FAULTS)} broken lists'
                            f', {len(SHOWN) - 1} unseen finds and {sum(not r[-1] for r in RESTING)} things resting wrong caught')


if __name__ == '__main__':
    sys.exit(main())
