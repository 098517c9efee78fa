"""The table of bench/game_bench.sh: min / median / max over its runs, of each program's
figure and of the ratio engine / LÖVE taken run by run (each run's programs were measured
back to back)."""
import statistics
import sys

# Each word of a run's line that starts a group, and the figures the group holds, each for
# the engine (e) or LÖVE (l).
GROUPS = {
    'engine': [('e', k) for k in ('idle', 'fps', 'cpu', 'mem', 'draws')],
    'LÖVE': [('l', k) for k in ('fps', 'cpu', 'mem', 'draws', 'pixels')],
    'idle': [('l', 'idle')],
    'mouse': [('e', k) for k in ('mouse', 'mouse_fps', 'mouse_cpu')],
    'lmouse': [('l', k) for k in ('mouse', 'mouse_fps', 'mouse_cpu')],
    'launch': [('e', 'launch'), ('e', 'empty'), ('l', 'launch'), ('l', 'empty'),
               ('e', 'launch_new'), ('e', 'empty_new'), ('l', 'launch_new'), ('l', 'empty_new'),
               ('x', 'launchq')],
    'load': [('x', 'runq'), ('x', 'loadavg')],
}


def parse(line):
    """One run's line: 'run N: engine ... | LÖVE ... idle ... launch ... load RUNQ LOADAVG' (or
    'run N: launch ... load ...' alone): the engine's figures, LÖVE's and the load's."""
    sides = {'e': {}, 'l': {}, 'x': {}}
    fields = []
    for word in line.split(': ', 1)[1].split():
        if word in GROUPS:
            fields = list(GROUPS[word])
        elif fields:
            side, key = fields.pop(0)
            sides[side][key] = None if word == 'none' else float(word)
    return sides['e'], sides['l'], sides['x']


def spread(values, fmt):
    v = [x for x in values if x is not None]
    if not v:
        return f"{'-':>20}"
    return f"{fmt % min(v)} {fmt % statistics.median(v)} {fmt % max(v)}".rjust(20)


def main(path):
    parsed = [parse(line) for line in open(path) if line.startswith('run ')]
    runs = [(e, l) for e, l, _ in parsed]
    print(f"\nmin / median / max of {len(runs)} interleaved runs (ratios run by run)")
    print(f"{'measure':<40}{'engine':>20}{'LÖVE':>20}{'engine/LÖVE':>20}  goal")
    rows = [
        ('launch, returning player (ms)', 'launch', 1, '%.0f', '<= 1.5'),
        ('  window shown empty before it (ms)', 'empty', 1, '%.0f', ''),
        ('launch, new player (ms)', 'launch_new', 1, '%.0f', '<= 1.5'),
        ('  window shown empty before it (ms)', 'empty_new', 1, '%.0f', ''),
        ('room: frames a second', 'fps', 1, '%.1f', 'the display (60); LÖVE paced as the engine'),
        ('room: CPU per frame (ms)', 'cpu', 1, '%.2f', '<= 1.0'),
        ('room: peak memory (MB)', 'mem', 1 / 1024, '%.0f', '<= 1.2'),
        ('still, % of a core (menu, music)', 'idle', 1, '%.2f', '< 1 %'),
        ('room: OpenGL draw calls a frame', 'draws', 1, '%.1f', ''),
        ('menu, mouse moving: % of a core', 'mouse', 1, '%.2f', '< LÖVE'),
        ('menu, mouse moving: frames a second', 'mouse_fps', 1, '%.1f', ''),
        ('menu, mouse moving: CPU per frame (ms)', 'mouse_cpu', 1, '%.2f', '< LÖVE'),
    ]
    for name, key, scale, fmt, goal in rows:
        ev = [e.get(key) for e, _ in runs]
        lv = [l.get(key) for _, l in runs]
        if all(x is None for x in ev + lv):
            continue  # a row the runs did not measure (LAUNCH_ONLY=1, MENU_ROWS=1)
        ratios = [a / b for a, b in zip(ev, lv) if a is not None and b]
        ratio = spread(ratios, '%.2f') if goal.startswith(('<', '<=')) else ''
        print(f"{name:<40}{spread([x * scale if x is not None else None for x in ev], fmt)}"
              f"{spread([x * scale if x is not None else None for x in lv], fmt)}{ratio:>20}  {goal}")
    for name, key in (('load: run queue during the launches', 'launchq'),
                      ('load: run queue during the windows', 'runq'),
                      ('load: 1-min average at the run\'s end', 'loadavg')):
        values = [x.get(key) for _, _, x in parsed]
        if any(v is not None for v in values):
            print(f"{name:<40}{spread(values, '%.1f')}")


if __name__ == '__main__':
    main(sys.argv[1])
