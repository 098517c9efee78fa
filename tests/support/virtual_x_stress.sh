#!/usr/bin/env bash
# virtual_x_stress.sh [STARTS] [WRAPPER]: starts a virtual X server STARTS times (default 300)
# through WRAPPER (default virtual_x.sh beside this script), as a check does: a client polls
# the server, connecting and leaving every 0.2 s (as a check's xdotool does while it waits for
# a window), while the program under check connects and asks the server a few questions.
# Prints each failure's words, then the count of starts, of failures and the load average.
# Run by hand, on a busy machine, to find a rare failure to connect. The moment such a
# failure needs can be made at will: x_setup_race.py has a client's connection set-up cross
# the leaving of the server's only other client, e.g.
#   bash tests/support/virtual_x.sh python3 tests/support/x_setup_race.py 200
set -u
STARTS=${1:-300}
WRAPPER=${2:-$(dirname "$(realpath "$0")")/virtual_x.sh}
failures=0
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
for n in $(seq "$STARTS"); do
  if ! out=$(bash "$WRAPPER" bash -c '
      ( while :; do xdpyinfo > /dev/null 2>&1; sleep 0.2; done ) & poller=$!
      sleep 0.0$((RANDOM % 10)); sleep 0.0$((RANDOM % 10))
      status=0
      for _ in 1 2 3; do xdpyinfo > /dev/null 2> err.$$ || { status=1; cat err.$$; }; done
      rm -f err.$$; kill $poller; exit $status' 2>&1); then
    failures=$((failures + 1))
    echo "start $n failed: $out" | head -3
  fi
done
echo "starts $STARTS failures $failures; load average $load_start at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
