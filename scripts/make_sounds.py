#!/usr/bin/env python3
"""Synthesises the game's sound effects into content/sounds/ (mono, 16-bit, 22050 Hz WAV).

Standard library only, fixed random seed: running it twice gives the same bytes.
Usage: python3 scripts/make_sounds.py [output folder]
Files whose name ends in "_loop" (and alarm.wav) end where they begin, so they loop without a click.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


def samples(seconds):
    return int(round(seconds * RATE))


def tone(freq, seconds, phase=0.0):
    """A sine at freq Hz."""
    n = samples(seconds)
    return [math.sin(phase + TAU * freq * i / RATE) for i in range(n)]


def sweep(f0, f1, seconds, shape=1.0):
    """A sine gliding from f0 to f1 Hz (shape > 1 glides late, < 1 early)."""
    n = samples(seconds)
    out, phase = [], 0.0
    for i in range(n):
        t = (i / max(1, n - 1)) ** shape
        phase += TAU * (f0 + (f1 - f0) * t) / RATE
        out.append(math.sin(phase))
    return out


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(seconds))]


def lowpass(x, cutoff):
    """One-pole low-pass at cutoff Hz (cutoff may be a function of the sample index)."""
    out, y = [], 0.0
    for i, v in enumerate(x):
        c = cutoff(i) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-TAU * c / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def envelope(x, attack, decay, curve=1.0):
    """Linear attack over `attack` s, then an exponential-ish fall to 0 at the end."""
    n = len(x)
    na = max(1, samples(attack))
    out = []
    for i, v in enumerate(x):
        if i < na:
            g = i / na
        else:
            t = (i - na) / max(1, n - na)
            g = (1.0 - t) ** curve if decay <= 0 else math.exp(-t * decay) * (1.0 - t)
        out.append(v * g)
    return out


def fade(x, fade_in, fade_out):
    n = len(x)
    ni, no = samples(fade_in), samples(fade_out)
    out = list(x)
    for i in range(min(ni, n)):
        out[i] *= i / ni
    for i in range(min(no, n)):
        out[n - 1 - i] *= i / no
    return out


def mix(*tracks):
    n = max(len(t) for t, _ in tracks)
    out = [0.0] * n
    for t, gain in tracks:
        for i, v in enumerate(t):
            out[i] += v * gain
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def place(track, part, at):
    """Adds `part` into `track` starting at `at` seconds (grows the track if needed)."""
    start = samples(at)
    if start + len(part) > len(track):
        track.extend([0.0] * (start + len(part) - len(track)))
    for i, v in enumerate(part):
        track[start + i] += v
    return track


def loop_crossfade(x, overlap):
    """Folds the last `overlap` s over the start so the end runs into the beginning seamlessly."""
    no = samples(overlap)
    body, tail = x[:-no], x[-no:]
    for i in range(no):
        t = i / no
        body[i] = body[i] * t + tail[i] * (1.0 - t)
    return body


def normalise(x, peak=0.89):
    m = max(1e-9, max(abs(v) for v in x))
    return [v * peak / m for v in x]


def write(folder, name, x):
    path = os.path.join(folder, name)
    data = bytearray()
    for v in x:
        data += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data))
    return len(data) + 44


# ---- the sounds ----

def typing(rng):
    # A key click: a bright tick on a short hollow knock.
    tick = envelope(highpass(noise(rng, 0.012), 3000), 0.0005, 6)
    knock = envelope(tone(1900, 0.035), 0.0005, 9)
    return fade(mix((tick, 1.0), (knock, 0.35)), 0.0, 0.004)


def alarm(rng):
    # Two tones, a quarter second each, whole cycles so the loop is seamless: 880 Hz and 660 Hz.
    def beep(freq):
        b = [0.7 * s + 0.3 * math.copysign(1.0, s) * abs(s) ** 0.3 for s in tone(freq, 0.25)]
        return fade(b, 0.004, 0.004)
    return concat(beep(880), beep(660), beep(880), beep(660))


def gunshot(rng):
    crack = envelope(highpass(noise(rng, 0.25), 900), 0.0008, 14)
    body = envelope(lowpass(noise(rng, 0.25), 1200), 0.001, 8)
    thump = envelope(sweep(160, 50, 0.2, 0.5), 0.001, 6)
    return mix((crack, 0.8), (body, 1.2), (thump, 0.7))


def launch(rng):
    # Cannon or rocket launch: a deep thump, then a hissing whoosh that fades as it flies off.
    thump = envelope(sweep(120, 35, 0.35, 0.6), 0.002, 5)
    length = 0.9
    hiss = lowpass(noise(rng, length), lambda i: 600 + 3500 * math.sin(math.pi * min(1.0, i / (0.6 * RATE))))
    hiss = envelope(hiss, 0.06, 0, curve=1.6)
    return mix((thump, 1.0), (hiss, 1.4))


def explosion(rng):
    length = 1.3
    rumble = lowpass(lowpass(noise(rng, length), lambda i: 900 * math.exp(-3.0 * i / RATE) + 90), 400)
    rumble = envelope(rumble, 0.004, 4)
    crack = envelope(highpass(noise(rng, 0.3), 1500), 0.001, 10)
    boom = envelope(sweep(70, 28, length, 0.5), 0.003, 4)
    return mix((rumble, 3.0), (crack, 0.5), (boom, 0.9))


def hit(rng):
    # Metal on metal: inharmonic partials that ring briefly, over a short burst of noise.
    length = 0.2
    ring = mix(*[(envelope(tone(f, length), 0.0005, d), g)
                 for f, d, g in ((523, 9, 0.5), (1347, 12, 0.35), (2291, 16, 0.25), (3710, 22, 0.15))])
    burst = envelope(lowpass(noise(rng, 0.06), 2500), 0.0005, 8)
    return mix((ring, 1.0), (burst, 0.9))


def hit_confirm(rng):
    # The player's round striking an enemy: a short, bright double tick over a dull thud, so it
    # reads apart from the metal clang of the player's own vehicle being hit.
    track = []
    tick = envelope(mix((tone(2637, 0.05), 1.0), (tone(3951, 0.05), 0.4)), 0.0004, 14)
    place(track, tick, 0.0)
    place(track, [v * 0.6 for v in tick], 0.045)
    thud = envelope(lowpass(noise(rng, 0.08), 700), 0.001, 9)
    place(track, [v * 0.7 for v in thud], 0.0)
    return fade(track, 0.0, 0.005)


def engine_loop(rng):
    # An idling engine for the bikes: 55 Hz firing with a rough edge. Every partial fits a whole
    # number of cycles into the loop, and the roughness is folded over the start.
    length = 1.0
    n = samples(length)
    base = 55.0
    out = []
    for i in range(n):
        t = i / RATE
        p = TAU * base * t
        v = (math.sin(p) + 0.5 * math.sin(2 * p) + 0.33 * math.sin(3 * p + 0.4)
             + 0.2 * math.sin(4 * p + 1.1) + 0.12 * math.sin(6 * p))
        pulse = 0.65 + 0.35 * math.sin(TAU * 27.0 * t) ** 2  # firing rhythm, whole cycles per loop
        out.append(v * pulse)
    grit = lowpass(noise(rng, length + 0.1), 700)
    grit = loop_crossfade(grit, 0.1)
    return [a + 0.6 * b for a, b in zip(out, grit)]


def underwater_loop(rng):
    # Low, slowly moving noise with bubbles rising through it.
    length = 2.0
    overlap = 0.25
    total = length + overlap
    bed = lowpass(lowpass(noise(rng, total), lambda i: 220 + 120 * math.sin(TAU * 0.9 * i / RATE)), 300)
    track = [v * 6.0 for v in bed]
    t = 0.05
    while t < total - 0.1:
        d = rng.uniform(0.03, 0.08)
        f = rng.uniform(350, 900)
        bubble = envelope(sweep(f, f * rng.uniform(1.6, 2.4), d, 2.0), 0.004, 3)
        place(track, [v * rng.uniform(0.15, 0.45) for v in bubble], t)
        t += rng.uniform(0.05, 0.35)
    track = track[: samples(total)]
    return loop_crossfade(track, overlap)


def button_click(rng):
    click = envelope(tone(2600, 0.03), 0.0003, 10)
    body = envelope(lowpass(noise(rng, 0.02), 4000), 0.0003, 6)
    return fade(mix((click, 0.8), (body, 0.5)), 0.0, 0.003)


def note(freq, seconds, bright=0.3):
    t = tone(freq, seconds)
    o = tone(freq * 2, seconds)
    return envelope([a + bright * b for a, b in zip(t, o)], 0.006, 3)


def success(rng):
    # Rising major arpeggio, the last note held.
    c5, e5, g5, c6 = 523.25, 659.26, 783.99, 1046.5
    track = []
    place(track, note(c5, 0.18), 0.0)
    place(track, note(e5, 0.18), 0.12)
    place(track, note(g5, 0.18), 0.24)
    place(track, note(c6, 0.6, 0.4), 0.36)
    place(track, [v * 0.5 for v in note(g5, 0.6)], 0.36)
    return fade(track, 0.0, 0.05)


def failure(rng):
    # Falling minor line ending on a low buzz.
    track = []
    place(track, note(466.16, 0.25), 0.0)
    place(track, note(392.0, 0.25), 0.2)
    low = sweep(311.13, 290.0, 0.6, 1.0)
    low = [0.6 * s + 0.4 * math.copysign(1.0, s) * abs(s) ** 0.5 for s in low]
    place(track, envelope(low, 0.01, 2.5), 0.4)
    return fade(track, 0.0, 0.05)


def countdown_tick(rng):
    # The level timer's last seconds.
    return fade(envelope(tone(1320, 0.06), 0.001, 5), 0.0, 0.005)


def purchase(rng):
    # Buying a bike: two bright coin pings.
    track = []
    place(track, envelope(mix((tone(1568, 0.25), 1.0), (tone(3136, 0.25), 0.3)), 0.002, 5), 0.0)
    place(track, envelope(mix((tone(2093, 0.3), 1.0), (tone(4186, 0.3), 0.25)), 0.002, 5), 0.08)
    return fade(track, 0.0, 0.02)


def sonar_ping(rng):
    # A sonar ping with a soft echo, for the radar and the sea-floor mood.
    ping = envelope(tone(1150, 0.5), 0.003, 6)
    track = list(ping)
    place(track, [v * 0.3 for v in lowpass(ping, 2000)], 0.35)
    return fade(track, 0.0, 0.05)


def thrust_loop(rng):
    # The bike's thrusters in flying mode: a steady roar of filtered noise with a low hum.
    length = 0.8
    overlap = 0.15
    roar = lowpass(highpass(noise(rng, length + overlap), 150), 1400)
    hum = tone(82.5, length + overlap)  # 82.5 Hz: whole cycles in 0.8 s
    track = [2.5 * a for a in roar]
    track = loop_crossfade(track, overlap)
    hum = hum[: len(track)]
    return [a + 0.25 * b for a, b in zip(track, hum)]


SOUNDS = [
    ("typing.wav", typing),
    ("alarm.wav", alarm),
    ("gunshot.wav", gunshot),
    ("launch.wav", launch),
    ("explosion.wav", explosion),
    ("hit.wav", hit),
    ("hit_confirm.wav", hit_confirm),
    ("engine_loop.wav", engine_loop),
    ("underwater_loop.wav", underwater_loop),
    ("button_click.wav", button_click),
    ("success.wav", success),
    ("failure.wav", failure),
    ("countdown_tick.wav", countdown_tick),
    ("purchase.wav", purchase),
    ("sonar_ping.wav", sonar_ping),
    ("thrust_loop.wav", thrust_loop),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "sounds")
    os.makedirs(folder, exist_ok=True)
    total = 0
    for name, make in SOUNDS:
        rng = random.Random(f"deepquad:{name}")  # one fixed stream per sound: editing one keeps the rest
        data = normalise(make(rng))
        size = write(folder, name, data)
        total += size
        print(f"{name:22s} {len(data) / RATE:5.2f} s {size // 1024:4d} KB")
    print(f"{'total':22s}         {total // 1024:4d} KB")


if __name__ == "__main__":
    main()
