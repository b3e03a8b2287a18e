#!/usr/bin/env python3
"""Composes the game's music as MIDI, renders it with FluidSynth and encodes it to content/music/.

Three pieces: the menu theme, and two level themes (the calm, deep one for odd levels, the driving
one for even levels). Each piece is written three times in a row into its MIDI file and rendered; the
second pass is cut out sample-exact, so the reverb tail of its end is already in its beginning and
the piece loops without a seam. The lengths are whole multiples of 16 s, so both passes fall on the
same 64-sample blocks of the synthesiser, and every tempo is a whole number of microseconds a beat,
so no pass drifts against the next; no part sends to the chorus, whose sweep runs free of the notes. A third pass is rendered for the seam: the loop's first
50 ms fade in from what follows the second pass in straight play, so the seam is continuous even
where a voice of the synthesiser is not exactly periodic. FluidSynth writes floats
and sox converts them without dither, so the files come out the same on every run.

Standard library only for the composing (fixed seeds: the same MIDI every run); the rendering needs
fluidsynth, fluid-soundfont-gm, sox and vorbis-tools (oggenc, fixed stream serial).
Usage: python3 scripts/make_music.py [output folder]   (prints peak, RMS, clipping and seam)
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
QUALITY = "1"  # oggenc quality: about 80 kbit/s, so a 96 s piece stays near 1 MB
TICKS = 480  # per beat
DRUMS = 9  # the General MIDI percussion channel

# ---- MIDI writing ----


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Part:
    """One instrument on one channel: notes in beats, plus its program, volume, pan and reverb."""

    def __init__(self, channel, program=0, volume=100, pan=64, reverb=50):
        self.channel = channel
        self.setup = [(0xB0, 7, volume), (0xB0, 10, pan), (0xB0, 91, reverb), (0xB0, 93, 0)]
        if channel != DRUMS:
            self.setup.append((0xC0, program))
        self.notes = []

    def note(self, beat, length, pitch, velocity=90):
        if 0 <= pitch < 128 and length > 0:
            self.notes.append((beat, length, pitch, max(1, min(127, int(velocity)))))

    def chord(self, beat, length, pitches, velocity=80):
        for p in pitches:
            self.note(beat, length, p, velocity)


def write_midi(path, parts, bpm, beats, passes=2):
    """Writes the parts `passes` times in a row (each pass `beats` long) as a format 1 file."""
    def track(events):
        events.sort(key=lambda e: (e[0], e[1]))
        data, now = bytearray(), 0
        for tick, _, msg in events:
            data += var_len(tick - now) + msg
            now = tick
        data += var_len(0) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)

    tempo = int(round(60_000_000 / bpm))
    chunks = [track([(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big"))])]
    for part in parts:
        ch = part.channel
        events = [(0, 0, bytes([status | ch] + list(args))) for status, *args in part.setup]
        for p in range(passes):
            offset = p * beats
            for beat, length, pitch, vel in part.notes:
                on = int(round((beat + offset) * TICKS))
                off = int(round((beat + offset + length) * TICKS)) - 1
                events.append((on, 2, bytes([0x90 | ch, pitch, vel])))
                events.append((max(on + 1, off), 1, bytes([0x80 | ch, pitch, 0])))
        chunks.append(track(events))
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS))
        for c in chunks:
            f.write(c)


# ---- harmony helpers ----

NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
        "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}
QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
             "maj7": (0, 4, 7, 11), "sus2": (0, 2, 7), "sus4": (0, 5, 7), "5": (0, 7, 12),
             "add9": (0, 4, 7, 14), "madd9": (0, 3, 7, 14)}


def chord_tones(name, octave=4):
    """Pitches of a chord name ("Dm", "Bbmaj7") with its root in `octave` (C4 = 60)."""
    root = name[:2] if len(name) > 1 and name[1] in "#b" else name[:1]
    quality = name[len(root):]
    base = 12 * (octave + 1) + NOTE[root]
    return [base + i for i in QUALITIES[quality]]


def scale_pitches(key_root, steps, low, high):
    """Every pitch of a scale (semitone steps from the root) between low and high."""
    out = []
    for p in range(low, high + 1):
        if (p - key_root) % 12 in steps:
            out.append(p)
    return out


def melody(rng, chords, beats_per_chord, rhythm_bank, scale, start_pitch, rest_chance=0.1):
    """A singable line: on strong beats a chord tone near the last note, between them steps of
    the scale. Returns (beat, length, pitch) from beat 0."""
    notes, beat, last = [], 0.0, start_pitch
    for ci, name in enumerate(chords):
        tones = {p % 12 for p in chord_tones(name)}
        rhythm = rhythm_bank[rng.randrange(len(rhythm_bank))]
        t = 0.0
        for length in rhythm:
            strong = t == 0.0 or abs(t - beats_per_chord / 2) < 1e-6
            if rng.random() < rest_chance and not strong:
                t += length
                continue
            candidates = [p for p in scale if abs(p - last) <= (7 if strong else 3)]
            if strong:
                candidates = [p for p in candidates if p % 12 in tones] or candidates
            else:
                candidates = [p for p in candidates if p != last] or candidates
            # Lean back towards the middle of the range so the line does not wander off.
            centre = (scale[0] + scale[-1]) / 2
            weights = [1.0 / (1.0 + abs(p - last)) * (1.0 + 0.02 * (12 - min(12, abs(p - centre))))
                       for p in candidates]
            last = rng.choices(candidates, weights)[0]
            notes.append((beat + t, length, last))
            t += length
        beat += beats_per_chord
    return notes


# ---- the pieces ----

def menu_theme():
    """D minor, 96 bpm, 32 bars (80 s): a slow swell of pad and harp, then a horn theme over
    strings with a light beat, a lifted second half, and back to the pad so it can start again."""
    rng = random.Random("deepquad:menu")
    bpm, bars = 96, 32
    prog = ["Dm", "Bb", "F", "C", "Dm", "Gm", "Bb", "A"]  # two bars each: 16 bars a round
    chords = [c for c in prog for _ in range(2)] * 2  # per bar, 32 bars
    pad = Part(0, 89, 82, 54, 90)       # warm pad
    harp = Part(1, 46, 78, 80, 70)      # harp arpeggios
    strings = Part(2, 48, 86, 60, 80)
    horn = Part(3, 60, 100, 70, 70)     # the theme
    bass = Part(4, 33, 96, 64, 30)      # finger bass
    drums = Part(DRUMS, 0, 84, 64, 40)
    for bar, name in enumerate(chords):
        b = bar * 4
        tones = chord_tones(name, 3)
        pad.chord(b, 4, [t + 12 for t in tones], 62 if bar < 8 or bar >= 28 else 54)
        arp = chord_tones(name, 4) + [chord_tones(name, 5)[0]]
        pattern = [0, 1, 2, 3, 2, 1, 2, 3]
        for i, k in enumerate(pattern):
            harp.note(b + i * 0.5, 0.9, arp[k % len(arp)], 70 - 6 * (i % 2))
        if 8 <= bar < 28:
            bass.note(b, 1.5, tones[0] - 12, 96)
            bass.note(b + 1.5, 0.5, tones[0] - 12, 76)
            bass.note(b + 2, 1.5, tones[2] - 12, 88)
            bass.note(b + 3.5, 0.5, tones[0], 72)
            strings.chord(b, 4, chord_tones(name, 4), 70 if bar >= 16 else 58)
            drums.note(b, 0.5, 36, 92)
            drums.note(b + 2.5, 0.5, 36, 70)
            drums.note(b + 1, 0.5, 38, 64)
            drums.note(b + 3, 0.5, 38, 72)
            for i in range(8):
                drums.note(b + i * 0.5, 0.25, 42, 58 if i % 2 else 70)
            if bar in (8, 16):
                drums.note(b, 2, 49, 90)
        if bar == 27:
            for i, tom in enumerate((50, 48, 47, 45)):
                drums.note(b + 2 + i * 0.5, 0.5, tom, 80 + 4 * i)
    scale = scale_pitches(62, {0, 2, 3, 5, 7, 9, 10}, 62, 81)  # D dorian-minor, D4..A5
    rhythms = [[2, 1, 1, 2, 2], [1.5, 0.5, 2, 4], [1, 1, 1, 1, 4], [3, 1, 2, 2], [2, 2, 4]]
    first = melody(rng, prog, 8, rhythms, scale, 69)
    for beat, length, pitch in first:  # bars 8..15: the theme
        horn.note(32 + beat, length * 0.95, pitch, 92)
    for beat, length, pitch in first:  # bars 16..23: strings answer it an octave up, horn in thirds
        strings.note(64 + beat, length * 0.95, pitch + 12, 84)
        horn.note(64 + beat, length * 0.95, pitch - 3 if (pitch - 3) % 12 in
                  {(p % 12) for p in scale} else pitch - 4, 76)
    second = melody(random.Random("deepquad:menu:close"), prog[:4], 8, rhythms, scale, 74)
    for beat, length, pitch in second:  # bars 24..27: closing phrase
        horn.note(96 + beat, length * 0.95, pitch, 84)
    return "menu_theme", bpm, bars * 4, [pad, harp, strings, horn, bass, drums]


def underwater_theme():
    """E minor, 80 bpm, 32 bars (96 s): for the calm, deep levels. Choir and pad breathe slowly,
    a celesta drifts like bubbles, a fretless bass walks the floor and a vibraphone pings now and
    then like sonar, with its echo."""
    rng = random.Random("deepquad:underwater")
    bpm, bars = 80, 32
    prog = ["Em", "Cmaj7", "Am", "Bm", "Em", "Cmaj7", "D", "Bsus4"]  # 8 chords of 4 bars
    chords = [c for c in prog for _ in range(4)]
    pad = Part(0, 89, 84, 44, 100)      # warm pad
    choir = Part(1, 52, 70, 84, 100)
    celesta = Part(2, 8, 74, 90, 90)
    bass = Part(3, 35, 96, 64, 40)      # fretless
    vibes = Part(4, 11, 72, 30, 110)    # sonar pings
    drums = Part(DRUMS, 0, 70, 64, 60)
    for bar, name in enumerate(chords):
        b = bar * 4
        if bar % 4 == 0:
            pad.chord(b, 16, [t + 12 for t in chord_tones(name, 3)], 60)
            choir.chord(b + 0.5, 15.5, chord_tones(name, 4)[:3], 52 if 8 <= bar < 28 else 40)
        root = chord_tones(name, 2)[0]
        bass.note(b, 2.5, root, 90)
        bass.note(b + 2.5, 1.5, root + 7 if bar % 2 == 0 else root + 10, 70)
        tones = chord_tones(name, 5)
        for i in range(8):
            if rng.random() < (0.55 if 4 <= bar < 28 else 0.3):
                celesta.note(b + i * 0.5, 0.5, tones[rng.randrange(len(tones))], rng.randint(45, 70))
        if bar % 4 == 1:
            ping = chord_tones(name, 5)[0] + 12
            for echo in range(4):
                vibes.note(b + 1 + echo * 0.75, 0.7, ping, 84 - 18 * echo)
        if 4 <= bar < 28:
            drums.note(b, 1, 35, 74)
            drums.note(b + 2.5, 0.5, 35, 54)
            for i in range(4):
                drums.note(b + i + 0.5, 0.25, 70, 40 + 6 * (i % 2))  # shaker
            if bar % 2 == 1:
                drums.note(b + 3, 1, 39 if bar % 4 == 3 else 37, 46)
    scale = scale_pitches(64, {0, 2, 3, 5, 7, 9, 10}, 64, 83)  # E dorian, E4..B5
    line = melody(rng, prog[2:6], 16, [[4, 4, 8], [6, 2, 8], [4, 2, 2, 8]], scale, 71, 0.0)
    lead = Part(5, 73, 86, 64, 90)  # flute, a slow line over the middle section
    for beat, length, pitch in line:
        lead.note(32 + beat, length * 0.9, pitch, 74)
    return "underwater_theme", bpm, bars * 4, [pad, choir, celesta, bass, vibes, drums, lead]


def driving_theme():
    """A minor, 120 bpm, 48 bars (96 s): for the driving and fighting levels. Drums and a pulsing
    synth bass, power chords on a driven guitar, a saw lead with the hook, string and brass
    swells in the second half, then back to drums and bass."""
    rng = random.Random("deepquad:driving")
    bpm, bars = 120, 48
    prog = ["Am", "F", "C", "G", "Am", "F", "Dm", "E"]
    chords = [prog[i % 8] for i in range(bars)]
    drums = Part(DRUMS, 0, 100, 64, 30)
    bass = Part(0, 38, 100, 64, 20)     # synth bass
    guitar = Part(1, 30, 82, 40, 40)    # distortion guitar
    lead = Part(2, 81, 88, 78, 50)      # saw lead
    strings = Part(3, 48, 84, 64, 70)
    brass = Part(4, 61, 80, 84, 60)
    for bar, name in enumerate(chords):
        b = bar * 4
        full = 8 <= bar < 40
        root = chord_tones(name, 2)[0]
        for i in range(8):
            bass.note(b + i * 0.5, 0.45, root + (12 if i in (3, 7) else 0), 100 if i % 2 == 0 else 82)
        drums.note(b, 0.5, 36, 110)
        drums.note(b + 1.5, 0.5, 36, 90)
        drums.note(b + 2, 0.5, 36, 104)
        drums.note(b + 1, 0.5, 38, 100)
        drums.note(b + 3, 0.5, 38, 108)
        for i in range(8):
            drums.note(b + i * 0.5, 0.25, 42 if i != 7 else 46, 80 if i % 2 == 0 else 62)
        if bar % 8 == 7:
            for i, tom in enumerate((50, 48, 45, 41)):
                drums.note(b + 2 + i * 0.5, 0.5, tom, 96)
        if bar % 8 == 0 and full:
            drums.note(b, 2, 49, 100)
        if full:
            power = [root + 12, root + 19, root + 24]
            for beat, length in ((0, 1.5), (1.5, 1.0), (2.5, 1.5)):
                guitar.chord(b + beat, length * 0.9, power, 92)
        if bar >= 24 and full:
            strings.chord(b, 4, chord_tones(name, 4), 76)
            if bar % 2 == 1:
                brass.chord(b + 2.5, 1.5, chord_tones(name, 4), 90)
    scale = scale_pitches(69, {0, 2, 3, 5, 7, 8, 10}, 64, 86)  # A minor, E4..D6
    rhythms = [[1, 0.5, 0.5, 1, 1], [0.5, 0.5, 1, 2], [1.5, 0.5, 1, 1], [1, 1, 2]]
    hook = melody(rng, prog, 4, rhythms, scale, 76, 0.05)
    for start in (48, 80):  # bars 12..19 and 20..27: the hook twice
        for beat, length, pitch in hook:
            lead.note(start + beat, length * 0.9, pitch, 96)
    answer = melody(random.Random("deepquad:driving:answer"), prog, 4, rhythms, scale, 81, 0.05)
    for beat, length, pitch in answer:  # bars 28..35
        lead.note(112 + beat, length * 0.9, pitch, 92)
    return "driving_theme", bpm, bars * 4, [drums, bass, guitar, lead, strings, brass]


PIECES = [menu_theme, underwater_theme, driving_theme]


# ---- rendering ----

def read_frames(path):
    with wave.open(path, "rb") as w:
        assert w.getframerate() == RATE and w.getnchannels() == 2 and w.getsampwidth() == 2
        data = w.readframes(w.getnframes())
    return struct.unpack(f"<{len(data) // 2}h", data)


def samples_of(seconds):
    return int(round(seconds * RATE))


BLEND = 0.05  # seconds at the loop's start that fade from straight play into the loop


def write_loop(straight, loop, frames):
    """Cuts the second pass out of the straight render. Its first BLEND seconds fade in from what
    follows the pass's end in straight play, so the seam is continuous even where the synthesiser
    is not exactly periodic; returns the largest difference the fade had to cover."""
    raw = read_frames(straight)
    values = list(raw[2 * frames: 4 * frames])
    after = raw[4 * frames: 4 * frames + 2 * samples_of(BLEND)]
    n = len(after)
    error = 0
    for i in range(n):
        t = (i // 2) / (n // 2)
        error = max(error, abs(values[i] - after[i]))
        values[i] = int(round(after[i] * (1.0 - t) + values[i] * t))
    with wave.open(loop, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack(f"<{len(values)}h", *values))
    return error


def levels(loop, error):
    """Peak and RMS in dBFS, full-scale samples and the step across the seam of the loop."""
    values = read_frames(loop)
    count = len(values)
    peak = max(max(values), -min(values))
    rms = math.sqrt(sum(v * v for v in values) / count)
    clipped = sum(1 for v in values if v >= 32767 or v <= -32767)
    step = max(abs(values[0] - values[-2]), abs(values[1] - values[-1]))
    steps = sorted(abs(values[i + 2] - values[i]) for i in range(0, count - 2, 101))
    db = lambda v: 20 * math.log10(max(v, 1) / 32768)
    return (f"peak {db(peak):6.1f} dBFS  RMS {db(rms):6.1f} dBFS  clipped {clipped}  seam step {step} "
            f"(median step {steps[len(steps) // 2]}), straight play differed by up to {error}")


def render(piece, folder, work):
    name, bpm, beats, parts = piece()
    assert 60_000_000 % bpm == 0, f"{name}: {bpm} bpm is no whole number of microseconds a beat"
    seconds = beats * 60.0 / bpm
    frames = samples_of(seconds)
    assert frames % 64 == 0, f"{name}: {seconds} s does not fall on the synthesiser's blocks"
    mid = os.path.join(work, name + ".mid")
    raw = os.path.join(work, name + ".raw.wav")
    straight = os.path.join(work, name + ".straight.wav")
    loop = os.path.join(work, name + ".wav")
    write_midi(mid, parts, bpm, beats, passes=3)
    subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-O", "float", "-F", raw, "-r", str(RATE),
                    SOUNDFONT, mid], check=True, stdout=subprocess.DEVNULL)
    # 16-bit without dither, the peak of the three passes at -1 dBFS.
    subprocess.run(["sox", "-V1", raw, "-D", "-b", "16", "-e", "signed-integer", straight,
                    "gain", "-n", "-1"], check=True)
    error = write_loop(straight, loop, frames)
    out = os.path.join(folder, name + ".ogg")
    subprocess.run(["oggenc", "-Q", "-q", QUALITY, "-s", "20261225", "-o", out, loop], check=True)
    size = os.path.getsize(out)
    print(f"{name:18s} {seconds:5.1f} s {size / 1e6:5.2f} MB  {levels(loop, error)}")
    return size


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "music")
    os.makedirs(folder, exist_ok=True)
    for tool in ("fluidsynth", "sox", "oggenc"):
        if not shutil.which(tool):
            sys.exit(f"make_music: '{tool}' is missing (apt-get install fluidsynth sox vorbis-tools)")
    with tempfile.TemporaryDirectory() as work:
        total = sum(render(piece, folder, work) for piece in PIECES)
    print(f"{'total':18s}         {total / 1e6:5.2f} MB")


if __name__ == "__main__":
    main()
