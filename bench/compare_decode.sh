#!/usr/bin/env bash
# Decoding a music file as the engine does (kx_decode, bench/decode_main.cpp) against oggdec,
# process against process: each run starts the two one after the other (interleaved) and
# takes the processor time (user + system) each used from its start to its end, so both
# pay their own start. Three cases:
#   whole   the whole file: the engine loads it as the game does and decodes it to its end
#           as a playing channel pulls it (a long music streams through the channel's
#           block); oggdec decodes it to /dev/null
#   start   the start of a streamed music: the engine loads the sound and pulls its first
#           second (the channel's first block holds a little more); oggdec writes raw
#           samples into a pipe of one page, and is stopped once the first second came out
#           of it (it may have decoded up to two pages more)
#   memory  the whole file decoded into memory at once, as short sounds are when they load
#           (a long one never is): every sample is kept, where oggdec's pass through one
#           small buffer
# Prints min / median / max of each program's milliseconds and of the ratio engine / oggdec
# (taken run by run), and the load average.
# Usage: bash bench/compare_decode.sh [path/to/kx_decode] [FILE.ogg]
#   (kx_decode: the Release benchmark build, see README.md; FILE: the 62.6 s level music)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
DECODE=${1:-$HERE/../build/release/bench/kx_decode}
FILE=${2:-$HERE/../assets/HiddenObject/Audio/Music/level1.ogg}
RUNS=${RUNS:-15}
command -v oggdec > /dev/null || { echo "oggdec is needed (apt-get install vorbis-tools)"; exit 1; }
[ -x "$DECODE" ] || { echo "no kx_decode at $DECODE"; exit 1; }
python3 - "$DECODE" "$FILE" "$RUNS" <<'PY'
import fcntl, os, statistics, struct, subprocess, sys

decode, path, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
head = open(path, 'rb').read(64)
channels, rate = head[39], struct.unpack('<I', head[40:44])[0]  # the identification header
second = rate * channels * 2

def cpu_ms(argv, stdout=subprocess.DEVNULL):
    p = subprocess.Popen(argv, stdout=stdout, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        sys.exit(f"{argv[0]} failed")
    return (usage.ru_utime + usage.ru_stime) * 1000

def oggdec_first_second():
    r, w = os.pipe()
    fcntl.fcntl(w, 1031, 4096)  # F_SETPIPE_SZ: one page
    p = subprocess.Popen(['oggdec', '-Q', '-R', '-o', '-', path], stdout=w, stderr=subprocess.DEVNULL)
    os.close(w)
    got = 0
    while got < second:
        chunk = os.read(r, min(65536, second - got))
        if not chunk:
            sys.exit("oggdec ended early")
        got += len(chunk)
    p.kill()
    _, _, usage = os.wait4(p.pid, 0)
    os.close(r)
    return (usage.ru_utime + usage.ru_stime) * 1000

cases = {
    'whole': (lambda: cpu_ms([decode, path]), lambda: cpu_ms(['oggdec', '-Q', '-o', '/dev/null', path])),
    'start': (lambda: cpu_ms([decode, '--start', path]), oggdec_first_second),
    'memory': (lambda: cpu_ms([decode, '--memory', path]), lambda: cpu_ms(['oggdec', '-Q', '-o', '/dev/null', path])),
}
load0 = open('/proc/loadavg').read().split()[:3]
results = {name: [] for name in cases}
for _ in range(runs):
    for name, (ours, theirs) in cases.items():
        results[name].append((ours(), theirs()))
load1 = open('/proc/loadavg').read().split()[:3]

def spread(v, fmt='%.1f'):
    return ' / '.join(fmt % x for x in (min(v), statistics.median(v), max(v)))

print(f"{os.path.basename(path)}: {rate} Hz, {channels} channels; {runs} interleaved runs; "
      f"load average {' '.join(load0)} at the start, {' '.join(load1)} at the end")
print(f"{'case':<8}{'engine ms (min / median / max)':>34}{'oggdec ms':>26}{'engine/oggdec':>26}")
for name, pairs in results.items():
    ours, theirs = [a for a, _ in pairs], [b for _, b in pairs]
    ratios = [a / b for a, b in pairs if b > 0]
    print(f"{name:<8}{spread(ours):>34}{spread(theirs):>26}{spread(ratios, '%.2f'):>26}")
PY
