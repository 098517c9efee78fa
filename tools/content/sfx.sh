#!/bin/sh
# sfx.sh ASSETS : the game's sound effects, synthesised with sox and written as mono Vorbis.
# Deterministic: sox -R (no dither noise from a random seed) and a fixed Ogg serial per file.
set -e
A=${1:-assets}
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
R="-r 44100 -c 1 -b 16"
serial=100

enc() {  # enc WAV OUT: every effect starts and ends at silence, 3 ms in and 4 ms out, so none clicks
  mkdir -p "$(dirname "$A/$2")"
  serial=$((serial + 1))
  sox -R "$1" "$t/edges.wav" reverse fade q 0.004 reverse fade q 0.003
  oggenc -Q -q 3 --serial "$serial" -o "$A/$2" "$t/edges.wav"
}

# a struck bell: fundamental and two inharmonic partials, exponential decay
bell() {  # bell OUT FREQ LEN [GAIN]
  f=$2
  sox -R -n $R "$1" synth "$3" sine "$f" sine "$(echo "$f * 2.76" | bc -l)" sine "$(echo "$f * 5.4" | bc -l)" \
    remix 1v0.7,2v0.22,3v0.08 fade l 0.002 "$3" "$(echo "$3 - 0.01" | bc -l)" gain -n "${4:--3}"
}

# ---- interface
sox -R -n $R $t/a.wav synth 0.035 sine 2400-1100 fade l 0 0.035 0.032
sox -R -n $R $t/b.wav synth 0.012 whitenoise vol 0.35 highpass 2500 fade 0 0.012 0.011
sox -R -m $t/a.wav $t/b.wav $t/click.wav gain -n -5
enc $t/click.wav HiddenObject/Audio/Sfx/buttonclick.ogg
sox -R -n $R $t/roll.wav synth 0.06 sine 1800-2600 fade q 0.005 0.06 0.04 gain -n -14
enc $t/roll.wav HiddenObject/Audio/Sfx/buttonrollover.ogg
sox -R -n $R $t/pop.wav synth 0.25 sine 300-900 fade q 0.01 0.25 0.15 reverb 30 gain -n -6
enc $t/pop.wav HiddenObject/Audio/Sfx/screenpopup.ogg

# ---- typing: four short wooden ticks of different pitch
i=1
for f in 1900 2300 1600 2100; do
  sox -R -n $R $t/ty.wav synth 0.03 sine $f fade l 0 0.03 0.028 : synth 0.008 whitenoise vol 0.3 bandpass $f 400
  sox -R $t/ty.wav $t/ty2.wav gain -n -9
  enc $t/ty2.wav HiddenObject/Audio/Sfx/sfx_typing_0$i.ogg
  i=$((i + 1))
done

# ---- the scene
i=0
for f in 1318.5 1661.2 1975.5 2637.0; do
  bell $t/n$i.wav $f 0.9 -3
  sox -R $t/n$i.wav $t/d$i.wav pad "$(echo "$i * 0.07" | bc -l)" 0
  i=$((i + 1))
done
sox -R -m $t/d0.wav $t/d1.wav $t/d2.wav $t/d3.wav $t/chime.wav pad 0 0.4 reverb 40 50 60 gain -n -4 trim 0 1.3 fade 0 1.3 0.3
enc $t/chime.wav HiddenObject/Audio/Sfx/objectfound.ogg
sox -R -n $R $t/z.wav synth 0.16 square 98 square 104 remix 1,2 tremolo 25 90 lowpass 1400 fade 0.005 0.16 0.04
sox -R $t/z.wav $t/z.wav $t/miss.wav pad 0 0.05 gain -n -6
enc $t/miss.wav HiddenObject/Audio/Sfx/misclick.ogg
sox -R -n $R $t/h.wav synth 1.2 sine 600-1800 sine 900-2700 remix 1v0.6,2v0.4 tremolo 9 60 fade q 0.05 1.2 0.6 reverb 50 gain -n -6
enc $t/h.wav HiddenObject/Audio/Sfx/hint.ogg
i=0
for f in 1046.5 1318.5 1568 2093; do
  bell $t/q$i.wav $f 0.5 -3
  sox -R $t/q$i.wav $t/qd$i.wav pad "$(echo "$i * 0.05" | bc -l)" 0
  i=$((i + 1))
done
sox -R -m $t/qd0.wav $t/qd1.wav $t/qd2.wav $t/qd3.wav $t/qf.wav repeat 1 reverb 40 gain -n -4
enc $t/qf.wav HiddenObject/Audio/Sfx/quickfound.ogg
i=0
for f in 523.25 659.25 783.99 1046.5 1318.5; do
  bell $t/l$i.wav $f 1.6 -3
  sox -R $t/l$i.wav $t/ld$i.wav pad "$(echo "$i * 0.16" | bc -l)" 0
  i=$((i + 1))
done
sox -R -m $t/ld0.wav $t/ld1.wav $t/ld2.wav $t/ld3.wav $t/ld4.wav $t/le.wav reverb 60 50 80 gain -n -3
enc $t/le.wav HiddenObject/Audio/Sfx/levelend.ogg

# ---- Concentration
sox -R -n $R $t/flip.wav synth 0.07 pinknoise bandpass 2200 1200 fade q 0.005 0.07 0.05 gain -n -8
enc $t/flip.wav Concentration/Audio/sfx/cardflip.ogg
bell $t/m1.wav 880 0.6; bell $t/m2.wav 1318.5 0.7
sox -R $t/m2.wav $t/m2d.wav pad 0.09 0
sox -R -m $t/m1.wav $t/m2d.wav $t/match.wav reverb 30 gain -n -4
enc $t/match.wav Concentration/Audio/sfx/match.ogg
sox -R -n $R $t/mm.wav synth 0.35 triangle 330-220 fade q 0.01 0.35 0.2 gain -n -8
enc $t/mm.wav Concentration/Audio/sfx/mismatch.ogg
sox -R -n $R $t/wc.wav synth 0.9 sine 880-1760 sine 1320-2640 remix 1v0.5,2v0.5 tremolo 14 70 fade q 0.02 0.9 0.4 reverb 50 gain -n -5
enc $t/wc.wav Concentration/Audio/sfx/wildcard.ogg

# ---- Mastermind
sox -R -n $R $t/peg.wav synth 0.06 sine 420-260 fade l 0 0.06 0.05 : synth 0.01 brownnoise vol 0.5
sox -R $t/peg.wav $t/peg2.wav gain -n -6
enc $t/peg2.wav Mastermind/Sound/pegplaced.ogg
sox -R -n $R $t/hs.wav synth 0.3 sine 700 sine 1050 remix 1v0.5,2v0.5 fade q 0.01 0.3 0.2 gain -n -8
enc $t/hs.wav Mastermind/Sound/hints.ogg
sox -R -n $R $t/rv.wav synth 1.0 sawtooth 220-110 lowpass 900 fade q 0.01 1.0 0.5 reverb 40 gain -n -8
enc $t/rv.wav Mastermind/Sound/reveal.ogg
# the win fanfare also closes each of Simon's rounds: longer than two seconds
i=0
for f in 523.25 659.25 783.99 1046.5; do
  bell $t/w$i.wav $f 2.6 -3
  sox -R $t/w$i.wav $t/wd$i.wav pad "$(echo "$i * 0.14" | bc -l)" 0
  i=$((i + 1))
done
sox -R -m $t/wd0.wav $t/wd1.wav $t/wd2.wav $t/wd3.wav $t/win.wav reverb 60 gain -n -3 trim 0 3.2 fade 0 3.2 0.8
enc $t/win.wav Mastermind/Sound/win.ogg

# ---- Simon: four bells a major arpeggio apart, a round fanfare and a low failing tone
i=1
for f in 392 523.25 659.25 783.99; do
  bell $t/tone.wav $f 0.8 -3
  enc $t/tone.wav Simon/Sound/tone$i.ogg
  i=$((i + 1))
done
i=0
for f in 392 523.25 659.25 783.99 1046.5; do
  bell $t/s$i.wav $f 1.2 -3
  sox -R $t/s$i.wav $t/sd$i.wav pad "$(echo "$i * 0.1" | bc -l)" 0
  i=$((i + 1))
done
sox -R -m $t/sd0.wav $t/sd1.wav $t/sd2.wav $t/sd3.wav $t/sd4.wav $t/sc.wav reverb 50 gain -n -3
enc $t/sc.wav Simon/Sound/SequenceComplete.ogg
sox -R -n $R $t/go.wav synth 0.9 sawtooth 196-98 sawtooth 185-92 remix 1v0.5,2v0.5 lowpass 700 fade q 0.01 0.9 0.4 gain -n -6
enc $t/go.wav Simon/Sound/GameOver.ogg
