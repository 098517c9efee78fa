#!/bin/sh
# render_music.sh MIDI SOUNDFONT OUT.ogg SECONDS SERIAL
# fluidsynth renders the piece; the tail that rings past the loop point is folded back onto the
# start so the loop is seamless; then it is normalised and written as Vorbis at modest quality.
set -e
mid=$1; sf=$2; out=$3; len=$4; serial=$5
tmp=$(mktemp -d)
fluidsynth -ni -q -g 0.6 -r 44100 -F "$tmp/raw.wav" "$sf" "$mid" >/dev/null 2>&1
sox -R "$tmp/raw.wav" "$tmp/tail.wav" trim "$len"
if [ "$(soxi -s "$tmp/tail.wav" 2>/dev/null || echo 0)" -gt 0 ]; then
  sox -R "$tmp/raw.wav" "$tmp/head.wav" trim 0 "$len"
  sox -R -m "$tmp/head.wav" "$tmp/tail.wav" "$tmp/loop.wav" trim 0 "$len" gain -n -2
else
  sox -R "$tmp/raw.wav" "$tmp/loop.wav" gain -n -2
fi
oggenc -Q -q 2 --serial "$serial" -o "$out" "$tmp/loop.wav"
rm -r "$tmp"
