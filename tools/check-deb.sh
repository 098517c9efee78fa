#!/usr/bin/env bash
# Checks the game's .deb as a packager would: lintian on the package (no errors allowed; the
# warnings and notes are printed), then an install with apt into a clean Debian 12 system made
# by debootstrap, where a player (a user of that system, with a login's PATH) starts the program
# by its desktop entry's command under a virtual X server: the package's dependencies and its
# layout are checked on a system that has nothing else. Run by hand, as root (it needs chroot
# and the network to Debian's archive; about ten minutes the first time):
#
#   (cd build/release && cpack -G DEB)
#   sudo bash tools/check-deb.sh build/release/fernhollow_0.1.0_amd64.deb [ROOT]
#
# ROOT (default build/debroot) keeps the base system between runs; the game's package is
# removed and installed afresh each time. The base system comes from the archive this
# machine's apt uses (its sources in /etc/apt), and the system inside takes the same sources;
# DEBIAN_MIRROR names another archive for the base system.
set -euo pipefail
DEB=$(realpath "$1")
ROOT=${2:-build/debroot}
# The machine's own sources that give Debian 12's main suite: deb822 stanzas (*.sources) and
# one-line entries (sources.list, *.list).
apt_sources() { ls /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null; }
main_suite_uri() {
  local f
  for f in $(apt_sources); do
    case $f in
      *.sources) awk 'BEGIN { RS = ""; FS = "\n" }
          { uri = ""; suites = ""; deb = 0
            for (i = 1; i <= NF; i++) {
              if ($i ~ /^Types:.*(^|[ \t])deb([ \t]|$)/) deb = 1
              if ($i ~ /^URIs:/) { split($i, w, /[ \t]+/); uri = w[2] }
              if ($i ~ /^Suites:/) suites = $i " "
            }
            if (deb && uri != "" && suites ~ /[ \t]bookworm[ \t]/) { print uri; exit } }' "$f" ;;
      *) sed 's/\[[^]]*\]//' "$f" | awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' ;;
    esac
  done | head -1
}
MIRROR=${DEBIAN_MIRROR:-$(main_suite_uri)}
[ -n "$MIRROR" ] || { echo "no Debian 12 archive in this machine's apt sources (/etc/apt): name one with DEBIAN_MIRROR"; exit 1; }
export DEBIAN_FRONTEND=noninteractive
command -v lintian > /dev/null || apt-get install -y -qq lintian > /dev/null
command -v debootstrap > /dev/null || apt-get install -y -qq debootstrap > /dev/null

echo "--- lintian $DEB"
lintian --info --display-level ">=pedantic" "$DEB" 2>&1 | grep -v "^running with root privileges" | tee build/lintian.txt || true
if grep -q "^E: " build/lintian.txt; then echo "lintian found errors"; exit 1; fi

if [ ! -x "$ROOT/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$ROOT" "$MIRROR"
fi
cp /etc/resolv.conf "$ROOT/etc/"
# The system inside updates from this machine's Debian sources (the security archive
# among them), in place of the one archive it was made from.
for f in $(apt_sources); do
  if grep -q bookworm "$f"; then cp "$f" "$ROOT/etc/apt/sources.list.d/host-$(basename "$f")"; fi
done
if ls "$ROOT"/etc/apt/sources.list.d/host-* > /dev/null 2>&1; then : > "$ROOT/etc/apt/sources.list"; fi
cp "$DEB" "$ROOT/tmp/game.deb"
cp "$(dirname "$0")/../tests/support/virtual_x.sh" "$ROOT/tmp/virtual_x.sh"
mount --bind /proc "$ROOT/proc"
mount --bind /dev "$ROOT/dev"
mount --bind /dev/pts "$ROOT/dev/pts"
# Lazily: a process of the game's run may still be leaving.
trap 'umount -l "$ROOT/dev/pts" "$ROOT/dev" "$ROOT/proc"' EXIT
chroot "$ROOT" bash -euo pipefail -c '
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # A run before this one left the game and what it brought in: both go.
  { apt-get purge -y -qq fernhollow && apt-get autoremove -y -qq --purge; } > /dev/null 2>&1 || true
  apt-get install -y -qq xvfb > /tmp/apt.log || { tail -20 /tmp/apt.log; exit 1; }
  before=$(dpkg -l | grep -c "^ii")
  apt-get install -y -qq /tmp/game.deb > /tmp/apt.log || { tail -20 /tmp/apt.log; exit 1; }
  echo "--- installed with apt: $(( $(dpkg -l | grep -c "^ii") - before )) packages added for the game"
  dpkg -L fernhollow | grep -E "^/usr/(games|lib/kestrelix)/|/doc/fernhollow/[^/]*$|/man6/" | sed "s/^/  /"
  id player > /dev/null 2>&1 || useradd -m player
  command=$(sed -n "s/^Exec=//p" /usr/share/applications/org.kestrelix.Fernhollow.desktop)
  echo "--- as a player, from the desktop entry: $command"
  runuser -l player -c "
    set -e
    echo \"PATH=\$PATH: \$(command -v fernhollow)\"
    $command --version
    rm -rf ~/check; mkdir -p ~/check/frames; cd /
    export FERNHOLLOW_CAPTURE_DIR=~/check/frames
    bash /tmp/virtual_x.sh -s \"-screen 0 1024x768x24\" bash -c \"$command windowed=1 > ~/check/log.txt 2>&1 & pid=\\\$!
      deadline=\\\$((SECONDS + 300))
      until grep -q \\\"capture: frame 5\\\" ~/check/log.txt || [ \\\$SECONDS -ge \\\$deadline ]; do sleep 0.2; done
      kill -TERM \\\$pid; wait \\\$pid; echo exit \\\$? >> ~/check/log.txt\"
    grep -v \"capture: frame\" ~/check/log.txt
    grep -q \"^screen: \" ~/check/log.txt && grep -q \"^exit 0$\" ~/check/log.txt
    ls ~/.local/share/fernhollow/prefs.dat > /dev/null
  "
'
cp "$ROOT/home/player/check/frames/latest.png" build/deb-check-frame.png 2>/dev/null || true
echo "lintian without errors; the package installed with apt on a clean Debian 12 and a player started it (frame: build/deb-check-frame.png)"
