#!/usr/bin/env bash
# Installs the game's .deb with apt into a clean Debian 12 system made by debootstrap, and
# starts the program there by its desktop entry's command under a virtual X server: the
# package's dependencies are checked on a system that has nothing else. Run by hand, as root
# (it needs chroot and the network to Debian's archive; about ten minutes the first time):
#
#   (cd build/release && cpack -G DEB)
#   sudo bash tools/check-deb.sh build/release/fernhollow_0.1.0_amd64.deb [ROOT]
#
# ROOT (default build/debroot) keeps the base system between runs; the game's package is
# removed and installed afresh each time.
set -euo pipefail
DEB=$(realpath "$1")
ROOT=${2:-build/debroot}
MIRROR=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
command -v debootstrap > /dev/null || apt-get install -y -qq debootstrap
if [ ! -x "$ROOT/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$ROOT" "$MIRROR"
fi
cp /etc/resolv.conf "$ROOT/etc/"
cp "$DEB" "$ROOT/tmp/game.deb"
mount --bind /proc "$ROOT/proc"
mount --bind /dev "$ROOT/dev"
trap 'umount "$ROOT/proc" "$ROOT/dev"' EXIT
chroot "$ROOT" bash -euo pipefail -c '
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get remove -y -qq fernhollow > /dev/null 2>&1 || true
  apt-get install -y -qq /tmp/game.deb xvfb xauth > /tmp/apt.log || { tail -20 /tmp/apt.log; exit 1; }
  command=$(sed -n "s/^Exec=//p" /usr/share/applications/org.kestrelix.Fernhollow.desktop)
  rm -rf /tmp/check; mkdir -p /tmp/check/frames
  export HOME=/tmp/check FERNHOLLOW_CAPTURE_DIR=/tmp/check/frames
  cd /
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$command windowed=1 > /tmp/check/log.txt 2>&1 & pid=\$!
    for i in \$(seq 1 300); do grep -q \"capture: frame 5\" /tmp/check/log.txt && break; sleep 0.1; done
    kill -TERM \$pid; wait \$pid; echo exit \$? >> /tmp/check/log.txt"
  grep -v "capture: frame" /tmp/check/log.txt
  grep -q "^screen: " /tmp/check/log.txt && grep -q "^exit 0$" /tmp/check/log.txt
  ls /tmp/check/.local/share/fernhollow/prefs.dat > /dev/null
'
cp "$ROOT/tmp/check/frames/latest.png" build/deb-check-frame.png 2>/dev/null || true
echo "the package installed with apt on a clean Debian 12 and its program started (frame: build/deb-check-frame.png)"
