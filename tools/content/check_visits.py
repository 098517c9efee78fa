#!/usr/bin/python3
"""Checks the visits' lists (visits.py) keep their rules, and that the rules catch what they are
for: a look-alike of a candidate in the room, whether scenery or painted into the foreground
(a click on it would be a penalised miss), a drawing listed twice, a short list, a name nobody
checked against its picture. Then checks that every find of the shipped visits stands out from
what lies behind it (seen.py), that the rule refuses a dark find on a dark ground and one at
the screen's edge, that the rule every placed thing keeps (scenes.rests_on, checked as each
visit is made) refuses a thing resting on nothing or on what may not hold it (a big thing on a
shelf, a wall clock or a table lamp on the floor, a thing drawn in flight standing anywhere), and
that every thing of the shipped visits keeps it, as the game draws it; that the scale rule
(sizes.py) refuses a thing drawn bigger or smaller than its real size at its room's scale, and
a find bigger than the smallest size a player can click where that is more than its real size,
and that every thing of the shipped visits keeps it; that food, drinks, dishes and small things
lie raised, never on the floor, that what hangs from hooks is drawn on its string, and that no
find has the part it is told by (objects.TELLING) covered; that every listed find has a verdict
of the blind review whose drawing has not changed since (reviewed.stale_reviews). Exit 0 when
all hold, 1 with what is wrong, 77 without the content tools' Python modules (1 with KX_CONTENT_REQUIRED=1, as in CI)."""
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
    from reviewed import stale_reviews
    from preview import level_objects, load
    import sizes
    from scenes import (rests_on, layout, depths_at, least_longest, scale_fault, CLICK_ALPHA, on_string, strung,
                        hung_by_string, telling_shown, click_mask, paste_mask)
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
    ('a drawing listed on both visits', lambda c, s, f: c['Attic'][1].append('teddy'), 'teddy is listed on 2 visits'),
    ('a visit with too few candidates', lambda c, s, f: c['Kitchen'][1].__delitem__(slice(19, None)),
     'Kitchen visit 2: 19 candidates, fewer than 20'),
    ('a name nobody checked against its picture', lambda c, s, f: c['Study'][1].append('paperclip'),
     'Study visit 2: paperclip as "Paper Clip" is not checked against its picture on the review sheets'),
    ('two candidates the review sheets mark as look-alikes',
     lambda c, s, f: c['Study'][0].extend(['calculator', 'phone']),
     'Study visit 1: calculator and phone are marked as look-alikes on the review sheets'),
    ('a candidate beside scenery marked as its look-alike', lambda c, s, f: c['Kitchen'][1].append('potato'),
     'Kitchen visit 2: potato and rollingpin are marked as look-alikes on the review sheets'),
]

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')


def block(grey, w=30, h=30, rim=None):
    """A square find of one grey, or with a rim (grey, width) of another."""
    a = np.full((h, w, 4), (grey, grey, grey, 255), np.uint8)
    if rim is not None:
        k = rim[1]
        a[:k, :, :3] = a[-k:, :, :3] = a[:, :k, :3] = a[:, -k:, :3] = rim[0]
    return Image.fromarray(a, 'RGBA')


# (what is shown, the find, where, the room's luminance, what seen.unseen must say or None)
SHOWN = [
    ('a pale find on a dark ground', block(200), (100, 100), 30, None),
    ('a dark find on a dark ground', block(20), (100, 100), 30, 'stands out by only 10.0'),
    ('a dark find at the screen\'s edge', block(20), (5, 100), 200, "is dark and lies at the screen's edge"),
    ('a find bright inside whose edge is the ground\'s own grey', block(200, rim=(30, 4)), (100, 100), 30,
     'is told from what surrounds it by only'),
    ('a dark grey find on a darker grey, told by its light alone', block(52), (100, 100), 30,
     'of its outline apart in colour'),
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
    ('drawn in flight, from the hooks', 'fly', HOOKS, 100, 300, 256, True),
    ('drawn in flight, on the shelf', 'fly', HOOKS, 100, 201, 170, False),
    ('drawn in flight, on the floor', 'fly', HOOKS, 400, 460, 420, False),
    ('drawn in flight, on the shelf of a room without hooks', 'fly', [], 100, 201, 170, False),
]

# (what is drawn, the room, the drawing, its longest side in pixels as the room's scale has it at
# the back (1.0) times this, how far the floor grows things there, whether it is a find, what
# sizes.out_of_scale must say or None)
SCALED = [
    ('a wasp as big as a flower pot', 'Greenhouse', 'wasp', 9.0, 1.0, True, 'wasp is drawn'),
    ('a flower pot at its size, at the front of the floor', 'Greenhouse', 'flowerpot', 1.15, 1.15, False, None),
    ('a bicycle drawn as a toy', 'Harbour', 'bicycle', 0.6, 1.0, False, 'times smaller than its 170 cm'),
    ('a globe a third too big', 'Study', 'globe', 1.4, 1.0, True, 'globe is drawn'),
]
# (what is drawn, the room, the find drawn at the smallest size a player can click, that size times
# this, what must be said or None)
LEAST = [
    ('a strawberry at the smallest size a player can click', 'Kitchen', 'strawberry', 1.05, None),
    ('a strawberry a third over the smallest size a player can click', 'Kitchen', 'strawberry', 1.3,
     'times the smallest size a player can click'),
    ('a ladybird, clickable only fourteen times its size', 'Greenhouse', 'ladybird', 1.0, 'too small in life to be found'),
]


# The shipped pictures tell where a thing rests to within SLACK pixels (its edge pixels are
# softened), and a drawing whose foot is faint (the old book's pages, the inline skate's
# wheels) may end its clickable outline up to SOFT pixels above where it stands: still well
# short of the gap between a floor and the lowest shelf over it.
SLACK, SOFT = 3, 12
# A shipped picture's shadow takes clicks where it falls under a see-through thing (a drying
# net's mesh) or reaches past its foot (the harbour's low sun lays it toward the viewer): its
# clickable pixels tell its size up to SHADOWED over, its foot up to SOFT pixels low.
SHADOWED = 1.06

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
            cx, by, top = bottom_of(load(assets, f), x, y)
            rests = visits.info(key)[2]
            if not any(rests_on(surfaces, walls, rests, cx + dx, by + d, top + d)
                       for d in range(-SLACK, SOFT + 1) for dx in (-SLACK, 0, SLACK)):
                faults.append(f'{room}{" revisited" if place == "Revisits" else ""}: {key} ({rests}) rests on'
                              f' nothing that may hold it, at {cx:.0f}, {by:.0f}')
    return faults


def bottom_of(sp, x, y):
    """A shipped picture's clickable centre x, bottom and top on the screen, drawn centred at x, y."""
    ys, xs = np.nonzero(np.asarray(sp.getchannel('A')) >= CLICK_ALPHA)
    x0, y0 = x - sp.width / 2, y - sp.height / 2
    return x0 + (xs.min() + xs.max() + 1) / 2, y0 + ys.max() + 1, y0 + ys.min()


def out_of_scale(assets, where=VISITS):
    """The shipped things drawn out of their room's scale (sizes.py): a wasp as big as a flower
    pot, an acorn as tall as a bottle, a bicycle the size of a toy, each measured from its
    clickable pixels where it stands."""
    faults = []
    for room, place in where:
        surfaces, walls, scale = layout(room, scale=True)
        for label, cand, x, y, f in level_objects(os.path.join(assets, 'HiddenObject', place, room, 'Level.xml')):
            key = drawn_key(f)
            if key is None:
                continue
            sp = load(assets, f)
            cx, by, _ = bottom_of(sp, x, y)
            variant = 2 * int(f.rsplit('_', 1)[1])
            depths = sorted({d for foot in range(-SLACK, SOFT + 1)
                             for d in depths_at(scale, surfaces, cx, by + foot, visits.info(key)[2], walls)})
            why = scale_fault(room, key, variant, sp, depths, cand, SHADOWED)
            if why:
                faults.append(f'{room}{" revisited" if place == "Revisits" else ""}: {why}')
    return faults


def scale_rule():
    """The faults sizes.out_of_scale lets pass, or says wrong, of SCALED and LEAST."""
    failures = []
    cases = [(what, room, key, sizes.at_scale(key, room) * k, depth, listed, says)
             for what, room, key, k, depth, listed, says in SCALED]
    cases += [(what, room, key, least_longest(key) * k, 1.0, True, says) for what, room, key, k, says in LEAST]
    for what, room, key, drawn, depth, listed, says in cases:
        got = sizes.out_of_scale(key, room, drawn, depth, least_longest(key) if listed else None)
        if (got is None) != (says is None) or (says and says not in got):
            failures.append(f'{what}: expected {says!r}, got {got!r}')
    return failures


def unstrung(assets, where=VISITS):
    """The shipped things hung from a room's hooks without their string drawn (scenes.strung):
    a hot-air balloon in the air with nothing holding it."""
    faults = []
    for room, place in where:
        _, walls = layout(room)
        for label, _, x, y, f in level_objects(os.path.join(assets, 'HiddenObject', place, room, 'Level.xml')):
            key = drawn_key(f)
            if key and strung(key, walls) and not hung_by_string(click_mask(load(assets, f))):
                faults.append(f'{room}{" revisited" if place == "Revisits" else ""}: {key} hangs with no string drawn')
    return faults


def hidden_telling(assets, where=VISITS):
    """The shipped finds whose telling part (objects.TELLING: a head, a blade) is covered by what
    is drawn after them, the foreground included."""
    faults = []
    for room, place in where:
        objs = list(level_objects(os.path.join(assets, 'HiddenObject', place, room, 'Level.xml')))
        above = np.zeros((seen.H, seen.W), bool)
        for label, cand, x, y, f in reversed(objs):
            sp = load(assets, f)
            mask = click_mask(sp)[:seen.H, :seen.W] if label == 'Foreground' else click_mask(sp)
            x0, y0 = int(x - sp.width / 2), int(y - sp.height / 2)
            if cand and not telling_shown(drawn_key(f), sp, x0, y0, above):
                faults.append(f'{room}{" revisited" if place == "Revisits" else ""}: {drawn_key(f)} has the part it is'
                              ' told by covered')
            paste_mask(above, mask, max(x0, 0) if label == 'Foreground' else x0, max(y0, 0) if label == 'Foreground' else y0)
    return faults


def part_rules():
    """The string and telling-part rules catch what they are for: a hung picture without its
    string, an axe whose head is covered (and not one whose handle's end is)."""
    failures = []
    plain = block(120, 20, 30)
    if hung_by_string(click_mask(plain)) or not hung_by_string(click_mask(on_string(plain))):
        failures.append('a hung thing: hung_by_string does not tell a picture with its string from one without')
    axe = block(120, 40, 40)
    head, end = np.zeros((seen.H, seen.W), bool), np.zeros((seen.H, seen.W), bool)
    head[100:120, 100:118] = True
    end[130:140, 130:140] = True
    if telling_shown('axe', axe, 100, 100, head) or not telling_shown('axe', axe, 100, 100, end):
        failures.append('an axe: telling_shown does not tell its head covered from its handle\'s end covered')
    return failures


def review_rule():
    """stale_reviews catches a listed find whose drawing changed since its verdict, one the review
    could not name listed unchanged, and one with no verdict at all."""
    from reviewed import COLUMNS, drawing_hash
    lines = ['\t'.join(COLUMNS),
             '\t'.join(('Study', 'globe', 'Globe', 'globe', 'named', 'kept', 'changed')),
             '\t'.join(('Study', 'skull', 'Skull', 'a mask', 'not named', 'kept', drawing_hash('skull')))]
    with tempfile.NamedTemporaryFile('w', suffix='.tsv', delete=False) as fh:
        fh.write('\n'.join(lines) + '\n')
    try:
        got = stale_reviews({'Study': (['globe', 'skull', 'key'], [])}, fh.name)
    finally:
        os.remove(fh.name)
    says = ["globe's drawing changed since its blind review", 'skull is listed as it was though',
            'key has no verdict in the blind review']
    return [f'the blind review: expected "{w}", got {got!r}' for w in says if not any(w in g for g in got)]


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
        got = seen.unseen(find, x, y, np.full((seen.H, seen.W, 3), ground, np.float32))
        if (got is None) != (says is None) or (says and says not in got):
            failures.append(f'{what}: expected {says!r}, got {got!r}')
    for what, rests, hooks, cx, by, top, holds in RESTING:
        if rests_on(SURFACES, hooks, rests, cx, by, top) != holds:
            failures.append(f'a thing {what}: rests_on says {not holds}')
    failures += lifted_big_thing()
    failures += scale_rule()
    failures += part_rules()
    failures += review_rule()
    failures += misplaced(ASSETS)
    failures += unstrung(ASSETS)
    failures += hidden_telling(ASSETS)
    failures += out_of_scale(ASSETS)
    failures += seen.faults(ASSETS)
    failures += stale_reviews(visits.CANDIDATES)
    return report(failures, f'the visits keep their rules and their finds stand out; {len(FAULTS)} broken lists'
                            f', {len(SHOWN) - 1} unseen finds, {sum(not r[-1] for r in RESTING)} things resting wrong'
                            f' and {sum(1 for c in SCALED + LEAST if c[-1])} drawn out of scale caught')


if __name__ == '__main__':
    sys.exit(main())
