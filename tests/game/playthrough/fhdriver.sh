# The shared driver of the game's whole-program checks (sourced, not run). It starts a
# virtual X server, runs the real program on a scratch copy of its asset tree with its own
# user and common folders, and plays it through X input (xdotool); it reads the program's
# debug log (standard error), its captured frames and, through fh_state, its saved files.
#
#   source fhdriver.sh
#   fh_init PROGRAM [ASSETS]     scratch folders in $FH_WORK; ASSETS (default: the tree
#                                beside PROGRAM, or $FH_ASSETS) linked file by file
#   fh_xserver                   a virtual X server for the rest of the script
#   fh_start [ARGS...]           the program, windowed, its log in $FH_LOG
#   fh_menu                      fh_start, past the splash movies to the main menu
#   fh_continue                  fh_menu and a click on the menu's Continue, as a returning
#                                player does it
#   fh_reveal                    clicks on a room's load screen until the room is revealed
#   fh_wait PATTERN [N] [SECS]   the N-th log line matching PATTERN (extended regex), at
#                                most SECS (default FH_LIMIT) seconds
#   fh_count PATTERN             log lines matching PATTERN so far
#   fh_click X Y [PAUSE]         a click at playfield coordinates
#   fh_key KEY... / fh_type TEXT keys (xdotool names) / typed text
#   fh_shot NAME                 the next drawn frame, kept as $FH_SHOTS/NAME.png
#   fh_pixels NAME ARGS...       questions about a kept frame (see pngpixels.py)
#   fh_stop [SIGNAL]             asks the program to close (SIGTERM: a close request) and
#                                sets FH_STATUS to its exit status
#   fh_state                     the saved players and high scores (fh_state's lines)
#   fh_replace FILE              makes the scratch copy of an asset a real, writable file
#   fh_rooms                     the first two rooms of the game flow, one after the other:
#                                "ROOM LEVEL NEXT NEXT_LEVEL" (nothing when there are none)
#   fh_room_objects LEVEL        the indexes of the level's first ten hidden objects (I,I,...)
#   fh_readonly DIR              FH_WRAP: the program sees DIR read-only (a read-only disk)
#   fh_fail MESSAGE              prints the end of the log and the message, returns 1
# Every function returns non-zero on failure; the callers stop at the first one.
#
# Waits are on the program's own state (its log, its frames, its saved files) with limits
# in minutes of the wall clock, never on a count of tries: a busy machine makes a check
# slower, not red. FH_LIMIT (seconds, default 300) is the limit of a wait for something
# that comes on its own.
FH_LIMIT=${FH_LIMIT:-300}

FH_DRIVER_DIR=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
FH_PIXELS=$FH_DRIVER_DIR/../minigames_program/pngpixels.py

fh_init() {
  FH_PROGRAM=$(realpath "$1")
  local assets=${2:-${FH_ASSETS:-$(dirname "$FH_PROGRAM")/assets}}
  FH_ASSET_SOURCE=$(realpath "$assets")
  FH_WORK=$(mktemp -d "${TMPDIR:-/tmp}/fh.XXXXXX")
  FH_RES=$FH_WORK/res
  FH_A=$FH_RES/assets
  mkdir -p "$FH_RES" "$FH_WORK/user" "$FH_WORK/common" "$FH_WORK/desktop" "$FH_WORK/capture"
  cp -rs "$FH_ASSET_SOURCE" "$FH_A"
  FH_SHOTS=${FH_SHOTS:-$FH_WORK/shots}
  mkdir -p "$FH_SHOTS"
  FH_LOG=$FH_WORK/log.txt
  FH_RUN=0
  FH_WRAP=()
  : > "$FH_LOG"
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  export KESTRELIX_RESOURCE_DIR=$FH_RES KESTRELIX_USER_DIR=$FH_WORK/user KESTRELIX_COMMON_DIR=$FH_WORK/common
  export KESTRELIX_DESKTOP_DIR=$FH_WORK/desktop FERNHOLLOW_CAPTURE_DIR=$FH_WORK/capture
  # The movie host may take minutes to start on a machine running many checks at once: the
  # game's own half minute would skip the movies there.
  export KESTRELIX_MOVIE_HOST_WAIT=${KESTRELIX_MOVIE_HOST_WAIT:-300}
  FH_STATE_PROGRAM=${FH_STATE_PROGRAM:-$(dirname "$FH_PROGRAM")/../tests/game/playthrough/fh_state}
  trap fh_cleanup EXIT
}

fh_cleanup() {
  [ -n "${FH_PID:-}" ] && kill -0 "$FH_PID" 2>/dev/null && { kill -KILL "$FH_PID" 2>/dev/null; wait "$FH_PID" 2>/dev/null; }
  [ -n "${FH_XPID:-}" ] && { kill "$FH_XPID" 2>/dev/null; wait "$FH_XPID" 2>/dev/null; }
  [ -n "${FH_KEEP_WORK:-}" ] || rm -rf "$FH_WORK"
}

fh_xserver() {
  local fifo=$FH_WORK/displayfd
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$fifo" 2> "$FH_WORK/xvfb.log" &
  FH_XPID=$!
  local display
  read -r -t "$FH_LIMIT" display < "$fifo" || { echo "the virtual X server did not start"; return 1; }
  export DISPLAY=:$display
}

# fh_need TOOL...: a check that cannot run without these tools is skipped (exit 77), but
# fails in CI, where scripts/install-deps.sh installs them all.
fh_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" > /dev/null && continue
    if [ -n "${CI:-}" ]; then echo "FAILED: $tool is needed"; exit 1; fi
    echo "$tool is needed: skipped"; exit 77
  done
}

fh_fail() {
  echo "---- end of the program's log ----"
  grep -v "^capture: frame" "$FH_LOG" 2>/dev/null | tail -40  # the frames' lines would hide the rest
  echo "FAILED: $*"
  return 1
}

# The program, windowed. Its log of this run goes to $FH_LOG (the runs are appended, each
# headed by a line "=== run N"); FH_FROM is the log line where this run starts.
fh_start() {
  FH_RUN=$((FH_RUN + 1))
  echo "=== run $FH_RUN" >> "$FH_LOG"
  FH_FROM=$(wc -l < "$FH_LOG")
  windowed=1 "${FH_WRAP[@]}" "$FH_PROGRAM" "$@" 2>> "$FH_LOG" &
  FH_PID=$!
  FH_WID=
  fh_wait "capture: frame" 1 || return 1
  local until=$((SECONDS + 60))
  while [ $SECONDS -lt $until ]; do
    FH_WID=$(xdotool search --onlyvisible --pid "$FH_PID" 2>/dev/null | head -1)
    [ -n "$FH_WID" ] && break
    FH_WID=$(xdotool search --onlyvisible --name "Fernhollow" 2>/dev/null | head -1)
    [ -n "$FH_WID" ] && break
    sleep 0.1
  done
  [ -n "$FH_WID" ] || fh_fail "no game window" || return 1
  xdotool windowfocus --sync "$FH_WID" 2>/dev/null || true
  return 0
}

fh_menu() {
  fh_start || return 1
  local until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    [ "$(top_screen)" = mainmenu ] && break
    [ "$(top_screen)" = FlashContainer ] && fh_click 400 300 0.3    # a click skips a movie
    kill -0 "$FH_PID" 2>/dev/null || break
    sleep 0.5
  done
  [ "$(top_screen)" = mainmenu ] || { fh_fail "no main menu"; return 1; }
  sleep 2
}

fh_continue() {
  fh_menu || return 1
  fh_click 625 261 1
}

fh_reveal() {
  local until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    fh_click 400 560 0.3
    [ "$(fh_count "Scene: the first .* reveals")" -gt 0 ] && return 0
  done
  fh_fail "the load screen was never left"
}

# Log lines of the current run only.
fh_runlog() { tail -n +"$((FH_FROM + 1))" "$FH_LOG"; }
# The screen on top, from the program's "screen: NAME" lines; wait_screen NAME [SECS] waits
# (FH_LIMIT unless told) until it is NAME.
top_screen() { fh_runlog | grep "^screen: " | tail -1 | sed 's/^screen: //'; }
wait_screen() {
  local until=$((SECONDS + ${2:-$FH_LIMIT}))
  while [ $SECONDS -lt $until ]; do
    [ "$(top_screen)" = "$1" ] && return 0
    kill -0 "$FH_PID" 2>/dev/null || break
    sleep 0.5
  done
  fh_fail "the screen $1 did not come (on top: $(top_screen))"
}
fh_count() { fh_runlog | grep -cE -- "$1" || true; }

fh_wait() {
  local pattern=$1 n=${2:-1} secs=${3:-$FH_LIMIT}
  local until=$((SECONDS + secs))
  while :; do
    [ "$(fh_count "$pattern")" -ge "$n" ] && return 0
    [ $SECONDS -lt $until ] || break
    if ! kill -0 "$FH_PID" 2>/dev/null; then
      fh_fail "the program ended while waiting for: $pattern"
      return 1
    fi
    sleep 0.1
  done
  fh_fail "timed out after ${secs}s waiting for: $pattern (#$n)"
}

fh_click() {
  xdotool mousemove --window "$FH_WID" "$1" "$2"
  sleep 0.05
  xdotool click 1
  sleep "${3:-0.2}"
}

fh_key() { xdotool key --window "$FH_WID" "$@"; sleep 0.2; }
fh_type() { xdotool type --delay 60 --window "$FH_WID" "$1"; sleep 0.2; }

# The latest frame, once a newer one has been drawn (a screen that stands still draws
# nothing new: after 3 s the latest is taken as it is).
fh_shot() {
  local n until=$((SECONDS + 3))
  n=$(fh_count "capture: frame")
  while [ $SECONDS -le $until ]; do
    [ "$(fh_count "capture: frame")" -gt "$n" ] && break
    sleep 0.1
  done
  kill -0 "$FH_PID" 2>/dev/null || { fh_fail "the program ended before the frame $1"; return 1; }
  [ -f "$FERNHOLLOW_CAPTURE_DIR/latest.png" ] || { fh_fail "no frame captured for $1"; return 1; }
  cp "$FERNHOLLOW_CAPTURE_DIR/latest.png" "$FH_SHOTS/$1.png"
}

fh_pixels() { python3 "$FH_PIXELS" "$FH_SHOTS/$1.png" "${@:2}"; }

fh_stop() {
  local signal=${1:-TERM}
  FH_STATUS=
  [ -n "${FH_PID:-}" ] || return 0
  kill -"$signal" "$FH_PID" 2>/dev/null
  local until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    kill -0 "$FH_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$FH_PID" 2>/dev/null; then
    kill -KILL "$FH_PID" 2>/dev/null
    wait "$FH_PID" 2>/dev/null
    FH_PID=
    fh_fail "the program did not leave within $FH_LIMIT s of SIG$signal"
    return 1
  fi
  wait "$FH_PID"
  FH_STATUS=$?
  FH_PID=
  return 0
}

fh_state() {
  KESTRELIX_RESOURCE_DIR=$FH_RES "$FH_STATE_PROGRAM"
}

fh_replace() {
  local f=$FH_A/$1
  mkdir -p "$(dirname "$f")"
  if [ -L "$f" ]; then
    local target
    target=$(readlink -f "$f")
    rm -f "$f"
    cp "$target" "$f"
  fi
}

# Resident size of the program in kB (0 when it is gone).
fh_rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$FH_PID/status" 2>/dev/null || echo 0; }

fh_rooms() {
  python3 - "$FH_A/gameflow.xml" <<'PY'
import re, sys
screens = re.findall(r'<Script>\s*([^<]*?)\s*</Script>\s*<Information>\s*([^<]*?)\s*</Information>',
                     open(sys.argv[1]).read())
rooms = [(i, info) for i, (script, info) in enumerate(screens) if 'hiddenobjectgame' in script.lower()]
if len(rooms) >= 2 and rooms[1][0] == rooms[0][0] + 1:
    print(rooms[0][0], rooms[0][1], rooms[1][0], rooms[1][1])
PY
}

fh_room_objects() {
  python3 -c "
import re, sys
blocks = re.findall(r'<HiddenObject>(.*?)</HiddenObject>', open(sys.argv[1], encoding='utf-8').read(), re.S)
print(','.join([str(i) for i, b in enumerate(blocks) if '<IsHiddenObject>True' in b][:10]))" "$FH_A/$1"
}

# The program runs in a mount name space of its own where DIR is mounted read-only over
# itself; the rest of the machine sees it as before. Returns non-zero when this machine
# cannot make one (no rights to mount).
fh_readonly() {
  local dir=$1 unshare=(unshare -m)
  [ "$(id -u)" = 0 ] || unshare=(unshare -Urm)
  FH_WRAP=("${unshare[@]}" sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' sh "$dir")
  "${FH_WRAP[@]}" true 2>/dev/null && ! "${FH_WRAP[@]}" touch "$dir/.fh-readonly-probe" 2>/dev/null && return 0
  rm -f "$dir/.fh-readonly-probe"
  FH_WRAP=()
  return 1
}
