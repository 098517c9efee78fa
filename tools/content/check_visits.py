#!/usr/bin/python3
"""Checks the visits' lists (visits.py) keep their rules, and that the rules catch what they are
for: a look-alike of a candidate in the room, whether scenery or painted into the foreground
(a click on it would be a penalised miss), a drawing listed twice, a short list. Exit 0 when
they do, 1 with what is wrong, 77 without the content tools' Python modules (1 with
KX_CONTENT_REQUIRED=1, as in CI)."""
import copy
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checking import tools_missing, report  # noqa: E402
try:
    import visits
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
    return report(failures, f'the visits keep their rules; {len(FAULTS)} broken lists caught')


if __name__ == '__main__':
    sys.exit(main())
