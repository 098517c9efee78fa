#!/usr/bin/env bash
# virtual_x.sh [-s "SERVER ARGS"] COMMAND [ARG...]: runs COMMAND under a virtual X server of
# its own and answers with COMMAND's status.
#
# The server picks a free display itself (-displayfd) and says which. Checks started together
# must not pick one for it: a number that looks free (no lock file yet) can be taken by
# another check's server a moment later, and the program then meets a server it may not use
# ("No display could be opened").
#
# The server never resets (-noreset). By default an X server resets when its last client
# leaves, and the reset closes every connection it holds, among them one still in its
# connection set-up: a check that polls the server (xdotool, every 0.2 s) while its program
# connects could leave at that moment, and the program's connection was cut ("Connection
# reset by peer", no display). The server writes its display's number once it listens and
# has set up its screens, so a client may connect as soon as the number is read; it takes
# local clients without a key (no -auth).
set -u
server_args="-screen 0 1280x1024x24"
if [ "${1:-}" = -s ]; then server_args=$2; shift 2; fi
[ $# -gt 0 ] || { echo "usage: virtual_x.sh [-s \"SERVER ARGS\"] COMMAND [ARG...]" >&2; exit 2; }
command -v Xvfb > /dev/null || { echo "virtual_x.sh: Xvfb is needed" >&2; exit 1; }

dir=$(mktemp -d) || exit 1
xpid=
stop_server() {
  [ -n "$xpid" ] && { kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; }
  rm -rf "$dir"
}
trap stop_server EXIT

mkfifo "$dir/displayfd"
# shellcheck disable=SC2086  # the server's arguments are words
Xvfb -displayfd 3 $server_args -nolisten tcp -noreset 3> "$dir/displayfd" 2> "$dir/xvfb.log" &
xpid=$!
# The server writes its display's number once it takes connections; a server that cannot
# start closes the pipe unwritten. Minutes, not seconds: a busy machine starts it late.
if ! read -r -t 300 display < "$dir/displayfd" || [ -z "$display" ]; then
  echo "virtual_x.sh: the virtual X server did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=:$display
unset XAUTHORITY
# In the background with its own input, so that a signal to this script (a time-out) is
# passed on to COMMAND at once rather than when COMMAND ends.
"$@" <&0 &
cpid=$!
trap 'kill -TERM $cpid 2>/dev/null; wait $cpid; exit 143' TERM
trap 'kill -INT $cpid 2>/dev/null; wait $cpid; exit 130' INT
wait $cpid
