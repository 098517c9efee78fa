#!/usr/bin/env bash
# Checks the game's sound effects for clipping and clicks, with sox's stats:
#
#   bash tools/content/check_sounds.sh ASSETS        every effect under ASSETS (not the music)
#   bash tools/content/check_sounds.sh FILE...       those sound files
#   bash tools/content/check_sounds.sh --self-test   makes a clipped, a clicking and a clean
#                                                    effect and checks that only the clean passes
#
# Each file is decoded by sox. An effect fails when its peak reaches full scale (-0.3 dBFS or
# more: clipped, or so near that a mixer or a decoder's overshoot clips it), when it starts or
# ends on a sample far from silence (the speaker jumps: a click), or when it carries a DC offset. Exits 1 with a line per
# fault, 0 when all pass.
set -euo pipefail

PEAK_DB=-0.3       # highest peak allowed, dBFS
EDGE=0.05          # highest level of the first and the last 3 samples (-26 dBFS; the codec rings a little)
DC=0.01

faults() {  # faults FILE...: prints the files' faults, one a line
  /usr/bin/python3 - "$PEAK_DB" "$EDGE" "$DC" "$@" <<'PY'
import math, subprocess, sys
import numpy as np
peak_db, edge, dc_max = (float(v) for v in sys.argv[1:4])
for f in sys.argv[4:]:
    # sox decodes to 32-bit floats, the channels mixed as a player hears them
    raw = subprocess.run(['sox', f, '-t', 'f32', '-c', '1', '-'], capture_output=True, check=True).stdout
    x = np.frombuffer(raw, np.float32).astype(np.float64)
    if x.size == 0 or not np.abs(x).max():
        print(f'{f}: silent')
        continue
    pk = 20 * math.log10(np.abs(x).max())
    if pk >= peak_db:
        print(f'{f}: clipped (peak {pk:.2f} dBFS)')
    for where, part in (('start', x[:3]), ('end', x[-3:])):
        if np.abs(part).max() > edge:
            print(f'{f}: clicks at its {where} (samples at {np.abs(part).max():.3f})')
    if abs(x.mean()) > dc_max:
        print(f'{f}: DC offset {x.mean():.4f}')
PY
}

effects() {  # effects ASSETS: the sound files that are not music
  find "$1" -name '*.ogg' ! -path '*/Music/*' ! -path '*/music/*' ! -path '*/Splash/*' \
       ! -name '*bg.ogg' | sort
}

if [ "${1:-}" = --self-test ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  R="-r 44100 -c 1 -b 16"
  sox -R -n $R "$tmp/clean.wav" synth 0.3 sine 660 fade q 0.005 0.3 0.05 gain -n -3
  sox -R -n $R "$tmp/clipped.wav" synth 0.3 sine 660 fade q 0.005 0.3 0.05 gain -n 6 2>/dev/null
  sox -R -n $R "$tmp/click.wav" synth 0.3 sine 660 gain -n -3 trim 0.0004
  for w in clean clipped click; do oggenc -Q -q 3 --serial 7 -o "$tmp/$w.ogg" "$tmp/$w.wav"; done
  ok=1
  [ -z "$(faults "$tmp/clean.ogg")" ] || { echo "self-test: a clean effect fails: $(faults "$tmp/clean.ogg")"; ok=0; }
  # Read whole before grep looks: grep -q stops at its first match, and the check's further
  # lines would then meet a closed pipe.
  found=$(faults "$tmp/clipped.ogg")
  grep -q clipped <<< "$found" || { echo "self-test: a clipped effect passes"; ok=0; }
  found=$(faults "$tmp/click.ogg")
  grep -q clicks <<< "$found" || { echo "self-test: a clicking effect passes"; ok=0; }
  [ $ok = 1 ] && echo "sound check self-test: a clipped and a clicking effect are caught"
  [ $ok = 1 ]
  exit
fi

if [ $# -eq 1 ] && [ -d "$1" ]; then
  mapfile -t files < <(effects "$1")
else
  files=("$@")
fi
[ ${#files[@]} -gt 0 ] || { echo "no sound effects to check"; exit 1; }
out=$(faults "${files[@]}")
[ -n "$out" ] && echo "$out"
bad=$(printf '%s' "$out" | grep -c . || true)
echo "${#files[@]} sound effects checked for clipping and clicks, $bad faults"
[ $bad = 0 ]
