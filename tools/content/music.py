#!/usr/bin/python3
"""Our composer: short looping pieces written as General MIDI files, one per screen.

    music.py OUTDIR      writes <name>.mid for every piece in PIECES

Each piece is a chord progression played by a pad, a bass, an arpeggio and a melody that walks
the scale (chord tones on strong beats); everything is chosen by a generator seeded per piece.
"""
import os
import random
import sys

import mido

TPB = 480
MIN, MAJ, DOM7, MIN7, MAJ7 = (0, 3, 7), (0, 4, 7), (0, 4, 7, 10), (0, 3, 7, 10), (0, 4, 7, 11)
SCALES = {'minor': [0, 2, 3, 5, 7, 8, 10], 'major': [0, 2, 4, 5, 7, 9, 11], 'dorian': [0, 2, 3, 5, 7, 9, 10]}

# name: (seed, bpm, tonic, scale, progression [(degree offset, chord)], instruments, bars per pass, style)
# instruments: melody, arpeggio, pad, bass (General MIDI programs, 0-based); None leaves the part out
PIECES = {
    'mainmenumusic': (1, 84, 62, 'minor', [(0, MIN), (-4, MAJ), (-9, MAJ), (-2, MAJ), (0, MIN), (-7, MIN), (-5, DOM7), (0, MIN)],
                      (10, 46, 48, 32), 16, 'waltz'),
    'mainmenumusic1': (2, 72, 60, 'major', [(0, MAJ7), (5, MAJ), (-3, MIN), (7, DOM7)], (73, 46, 49, 32), 12, 'calm'),
    'story': (3, 66, 57, 'minor', [(0, MIN), (5, MIN), (-2, MAJ), (3, MAJ), (0, MIN), (-4, MAJ), (-5, DOM7), (0, MIN)],
              (71, 46, 49, 43), 16, 'calm'),
    'ending': (4, 80, 65, 'major', [(0, MAJ), (7, MAJ), (9, MIN), (5, MAJ), (0, MAJ), (5, MAJ), (7, DOM7), (0, MAJ)],
               (56, 46, 48, 42), 16, 'march'),
    'level1': (11, 92, 62, 'minor', [(0, MIN), (-4, MAJ), (-9, MAJ), (-2, MAJ), (0, MIN), (-7, MIN), (-5, DOM7), (0, MIN)],
               (10, 46, 48, 45), 16, 'walk'),
    'level2': (12, 104, 67, 'major', [(0, MAJ), (5, MAJ), (7, DOM7), (0, MAJ), (9, MIN), (5, MAJ), (7, DOM7), (0, MAJ)],
               (22, 24, 48, 32), 16, 'bouncy'),
    'level3': (13, 88, 64, 'dorian', [(0, MIN7), (5, MAJ), (0, MIN7), (3, MAJ7)], (75, 46, 89, 32), 16, 'calm'),
    'level4': (14, 76, 57, 'minor', [(0, MIN), (-4, MAJ), (3, MAJ), (-2, MAJ), (0, MIN), (5, MIN), (-5, DOM7), (0, MIN)],
               (11, 46, 49, 43), 16, 'walk'),
    'level5': (15, 112, 60, 'dorian', [(0, MIN7), (5, DOM7), (3, MAJ), (5, DOM7)], (13, 12, 48, 33), 16, 'bouncy'),
    'level6': (16, 90, 62, 'major', [(0, MAJ), (-5, MAJ), (-3, MIN), (5, MAJ), (0, MAJ), (-5, MAJ), (7, DOM7), (0, MAJ)],
               (21, 46, 49, 32), 16, 'waltz'),
    'concentationbg': (21, 108, 65, 'major', [(0, MAJ), (9, MIN), (5, MAJ), (7, DOM7)], (8, 12, 48, 32), 16, 'bouncy'),
    'mastermindbg': (22, 96, 57, 'minor', [(0, MIN), (5, MIN), (-2, MAJ), (-5, DOM7)], (11, 46, 48, 43), 16, 'walk'),
    'mrw': (31, 80, 62, 'minor', [(0, MIN), (-4, MAJ), (-2, MAJ), (0, MIN)], (56, 46, 48, 42), 4, 'march'),
    'qv': (32, 100, 67, 'major', [(0, MAJ), (7, DOM7)], (8, 46, 48, 32), 2, 'bouncy'),
}


def compose(name):
    seed, bpm, tonic, scale, prog, inst, bars, style = PIECES[name]
    rnd = random.Random(seed)
    beats = 3 if style == 'waltz' else 4
    bar = TPB * beats
    if bars >= 8:       # loops last at least 48 seconds, in whole passes of the progression
        per = beats * 60.0 / bpm
        while bars * per < 48:
            bars += len(prog)
    events = []

    def note(ch, n, start, dur, vel):
        events.append((start, 1, mido.Message('note_on', channel=ch, note=max(0, min(127, n)), velocity=vel)))
        events.append((start + dur, 0, mido.Message('note_off', channel=ch, note=max(0, min(127, n)), velocity=0)))

    vols = (96, 66, 54, 84)
    for ch, (prog_no, vol) in enumerate(zip(inst, vols)):
        if prog_no is None:
            continue
        events.append((0, -2, mido.Message('program_change', channel=ch, program=prog_no)))
        events.append((0, -1, mido.Message('control_change', channel=ch, control=7, value=vol)))
        events.append((0, -1, mido.Message('control_change', channel=ch, control=91, value=64)))
    sc = SCALES[scale]
    notes = sorted({tonic + 12 * o + s for o in (-1, 0, 1) for s in sc if tonic - 3 <= tonic + 12 * o + s <= tonic + 19})
    prev = tonic + 7
    for b in range(bars):
        off, chord = prog[b % len(prog)]
        root = tonic + off
        t = b * bar
        tones = [root + o for o in chord]
        for n in tones[:3]:
            note(2, n - 12, t, bar - 20, 48)
        if style == 'waltz':
            note(3, root - 24, t, TPB, 88); note(3, root - 17, t + TPB, TPB, 60); note(3, root - 17, t + 2 * TPB, TPB, 60)
        elif style == 'march':
            for k in range(beats):
                note(3, root - 24 + (7 if k % 2 else 0), t + k * TPB, TPB - 40, 86 if k == 0 else 70)
        else:
            note(3, root - 24, t, TPB * 2 - 40, 88)
            note(3, root - 24 + (7 if b % 2 else 12), t + 2 * TPB, TPB * 2 - 40, 74)
        step = TPB // 2 if style in ('walk', 'bouncy') else TPB
        arp = [tones[0] - 12, tones[1] - 12, tones[2] - 12, tones[0], tones[1], tones[2], tones[0] + 12, tones[1]]
        for i in range(bar // step):
            note(1, arp[i % len(arp)], t + i * step, step + 60, 52 + (10 if i % 4 == 0 else 0))
        if style == 'waltz':
            rhythm = rnd.choice([[2, 1], [1, 1, 1], [3], [1.5, 0.5, 1]])
        elif style == 'bouncy':
            rhythm = rnd.choice([[1, 0.5, 0.5, 1, 1], [0.5, 0.5, 1, 2], [1, 1, 1, 1], [1.5, 0.5, 1, 1]])
        elif style == 'calm':
            rhythm = rnd.choice([[2, 2], [3, 1], [4], [1, 1, 2]])
        else:
            rhythm = rnd.choice([[2, 1, 1], [1, 1, 2], [1.5, 0.5, 2], [3, 1], [1, 1, 1, 1]])
        if b % len(prog) == len(prog) - 1:
            rhythm = [beats]
        pos = 0
        pcs = {n % 12 for n in tones}
        for k, d in enumerate(rhythm):
            cands = [n for n in notes if abs(n - prev) <= 4 and n != prev] or notes
            pool = [n for n in cands if n % 12 in pcs] if k == 0 else cands
            n = rnd.choice(pool or cands)
            if rhythm == [beats]:
                n = min((x for x in notes if x % 12 == root % 12), key=lambda x: abs(x - prev))
            note(0, n + 12 if inst[0] in (10, 8, 11, 13, 9) else n, t + int(pos * TPB), int(d * TPB) - 30, 90 if k == 0 else 74)
            prev = n; pos += d
    end = bars * bar
    events.sort(key=lambda e: (e[0], e[1]))
    mid = mido.MidiFile(ticks_per_beat=TPB)
    tr = mido.MidiTrack(); mid.tracks.append(tr)
    tr.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(bpm), time=0))
    tr.append(mido.MetaMessage('time_signature', numerator=beats, denominator=4, time=0))
    last = 0
    for tick, _, msg in events:
        tr.append(msg.copy(time=tick - last)); last = tick
    tr.append(mido.MetaMessage('end_of_track', time=max(0, end - last)))
    return mid, end * 60.0 / bpm / TPB


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name in PIECES:
        mid, seconds = compose(name)
        mid.save(os.path.join(out, name + '.mid'))
        with open(os.path.join(out, name + '.len'), 'w') as f:
            f.write('%.3f\n' % seconds)


if __name__ == '__main__':
    main()
