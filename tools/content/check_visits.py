#!/usr/bin/python3
"""Checks the visits' lists (visits.py) keep their rules, and that the rules catch what they are
for: a look-alike of a candidate in the room, whether scenery or painted into the foreground
(a click on it would be a penalised miss), a drawing listed twice, a short list, a name nobody
checked against its picture. Then checks that every find of the shipped visits stands out from
what lies behind it (seen.py), that the rule refuses a dark find on a dark ground and one at
the screen's edge, and that the rule every placed thing keeps (scenes.rests_on, checked as each
visit is made) refuses a thing resting on nothing. Exit 0 when all hold, 1 with what is wrong, 77 without the content tools'
Python modules (1 with KX_CONTENT_REQUIRED=1, as in CI)."""
import copy
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checking import tools_missing, report  # noqa: E402
try:
    import numpy as np
    from PIL import Image
    import seen
    import visits
    from scenes import rests_on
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
# (where a thing is, how it rests, its centre x, bottom, top, whether it rests on something)
RESTING = [
    ('on the shelf', 'stand', 100, 201, 170, True),
    ('in the air before the shelf', 'stand', 100, 208, 177, False),
    ('past the shelf\'s end', 'stand', 262, 201, 170, False),
    ('on the floor', 'stand', 400, 460, 420, True),
    ('hung from the hooks', 'hang', 100, 300, 256, True),
    ('hung below the hooks', 'hang', 100, 330, 286, False),
]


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
    for what, rests, cx, by, top, holds in RESTING:
        if rests_on(SURFACES, HOOKS, rests, cx, by, top) != holds:
            failures.append(f'a thing {what}: rests_on says {not holds}')
    failures += seen.faults(ASSETS)
    return report(failures, f'the visits keep their rules and their finds stand out; {len(FAULTS)} broken lists'
                            f', {len(SHOWN) - 1} unseen finds and {sum(not r[-1] for r in RESTING)} floating things caught')


if __name__ == '__main__':
    sys.exit(main())
