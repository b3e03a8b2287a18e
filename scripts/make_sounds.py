#!/usr/bin/env python3
"""Synthesises the game's sound effects into content/sounds/.

Every file is stored as the mixer plays it (44,100 Hz, 16-bit, stereo WAV: the device format the
engine opens), so loading a level converts nothing. Standard library only, fixed random seeds:
running it twice gives the same bytes. It prints each sound's peak, RMS and clipped samples, and
for loops the jump across the loop point next to the steps between neighbouring samples inside it.
Usage: python3 scripts/make_sounds.py [output folder]
Files whose name ends in "_loop" (and alarm.wav) end where they begin, so they loop without a click;
the engine loops are built on a ring (pulses and filters wrap around), so they are seamless by
construction and stay so when the engine raises their pitch.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 44100  # the mixer's rate
CHANNELS = 2  # the mixer's channel count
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


def svf(x, freq, q=0.7, mode="band"):
    """State-variable filter (band, low or high pass); freq may be a function of the sample index."""
    low = band = 0.0
    damp = 1.0 / q
    out = []
    for i, v in enumerate(x):
        fc = freq(i) if callable(freq) else freq
        f = 2.0 * math.sin(math.pi * min(fc, RATE / 6.5) / RATE)
        low += f * band
        high = v - low - damp * band
        band += f * high
        out.append(band if mode == "band" else low if mode == "low" else high)
    return out


def ring(filt, x, *args, **kwargs):
    """Runs a filter around a loop: two turns, keeping the second, so its state wraps seamlessly."""
    n = len(x)
    return filt(x + x, *args, **kwargs)[n:]


def place_ring(track, part, at):
    """Adds `part` into the loop `track` at `at` seconds, wrapping past the end to the start."""
    n = len(track)
    start = samples(at)
    for i, v in enumerate(part):
        track[(start + i) % n] += v
    return track


def decay(x, tau):
    """Exponential fall with time constant `tau` seconds from the first sample."""
    k = math.exp(-1.0 / (tau * RATE))
    g, out = 1.0, []
    for v in x:
        out.append(v * g)
        g *= k
    return out


def saturate(x, drive):
    """Soft clipping: more body and loudness for the same peak."""
    t = math.tanh(drive)
    return [math.tanh(drive * v) / t for v in x]


def scale(x, gain):
    return [v * gain for v in x]


def stereo(left, right):
    n = max(len(left), len(right))
    return (left + [0.0] * (n - len(left)), right + [0.0] * (n - len(right)))


def pan(x, position):
    """A mono part placed left (-1) to right (1) at constant power."""
    a = (position + 1.0) * math.pi / 4.0
    return (scale(x, math.cos(a) * math.sqrt(2.0)), scale(x, math.sin(a) * math.sqrt(2.0)))


def mix_stereo(*parts):
    """Mixes (stereo-or-mono part, gain, start seconds) into one stereo pair."""
    left, right = [], []
    for part, gain, at in parts:
        l, r = part if isinstance(part, tuple) else (part, part)
        place(left, scale(l, gain), at)
        place(right, scale(r, gain), at)
    return stereo(left, right)


def channels_of(sound):
    return sound if isinstance(sound, tuple) else (sound, sound)


def normalise(sound, peak=0.89):
    chans = channels_of(sound)
    m = max(1e-9, max(abs(v) for c in chans for v in c))
    out = tuple([v * peak / m for v in c] for c in chans)
    return out


def db(v):
    return 20.0 * math.log10(max(v, 1e-9))


def levels(chans, looped):
    """Peak and RMS in dBFS, samples at full scale, and for a loop the jump across its seam."""
    flat = [v for c in chans for v in c]
    peak = max(abs(v) for v in flat)
    rms = math.sqrt(sum(v * v for v in flat) / len(flat))
    clipped = sum(1 for v in flat if abs(v) >= 32767 / 32768)
    text = f"peak {db(peak):6.1f} dBFS  RMS {db(rms):6.1f} dBFS  clipped {clipped}"
    if looped:
        seam = max(abs(c[0] - c[-1]) for c in chans)
        steps = sorted(abs(c[i + 1] - c[i]) for c in chans for i in range(len(c) - 1))
        text += (f"  seam {seam:.3f} (steps inside: median {steps[len(steps) // 2]:.3f},"
                 f" 99th percentile {steps[len(steps) * 99 // 100]:.3f})")
    return text


def write(folder, name, sound):
    left, right = channels_of(sound)
    path = os.path.join(folder, name)
    data = bytearray()
    for a, b in zip(left, right):
        data += struct.pack("<hh", int(round(max(-1.0, min(1.0, a)) * 32767)),
                            int(round(max(-1.0, min(1.0, b)) * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(CHANNELS)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data))
    return len(data) + 44


# ---- the sounds ----

def click(rng, freq, seconds=0.03, body=400.0):
    """An interface click: a 1 ms bright edge, a short tone and a little body underneath."""
    edge = decay(highpass(noise(rng, 0.004), 4000), 0.0007)
    ping = decay(tone(freq, seconds), seconds / 6.0)
    thump = decay(tone(body, seconds), seconds / 8.0)
    return fade(mix((edge, 0.9), (ping, 0.5), (thump, 0.45)), 0.0, 0.003)


def typing(rng):
    # A key of the briefing's typewriter: a tick and a hollow knock.
    return click(rng, 1900, 0.035, 520)


def button_click(rng):
    # A button press: crisper and shorter than a key, with a soft second tick as it springs back.
    track = click(rng, 2600, 0.028, 380)
    return place(track, scale(click(rng, 3400, 0.015, 700), 0.35), 0.045)


def alarm(rng):
    # Two tones, a quarter second each, whole cycles so the loop is seamless: 880 Hz and 660 Hz.
    def beep(freq):
        b = [0.7 * s + 0.3 * math.copysign(1.0, s) * abs(s) ** 0.3 for s in tone(freq, 0.25)]
        return fade(b, 0.004, 0.004)
    return concat(beep(880), beep(660), beep(880), beep(660))


def gunshot(rng):
    # The bike's gun, fired many times a second: a hard transient, a cracking report, a punchy
    # body, the action's click and a short muffled tail (it is fired under water).
    length = 0.32
    spike = saturate(decay(noise(rng, 0.004), 0.0008), 3.0)
    crack = decay(highpass(noise(rng, 0.06), 2200), 0.008)
    body = decay(svf(noise(rng, 0.12), 260, 1.2), 0.025)
    thump = decay(sweep(170, 55, 0.09, 0.5), 0.03)
    action = decay(svf(noise(rng, 0.01), 3200, 4.0), 0.002)
    tail = envelope(lowpass(lowpass(noise(rng, length), 700), 500), 0.01, 0, curve=2.0)
    track = mix_stereo((spike, 0.9, 0.0), (crack, 0.8, 0.0), (body, 1.6, 0.0), (thump, 0.9, 0.0),
                       (action, 0.5, 0.055), (tail, 0.9, 0.0))
    return tuple(fade(saturate(c, 1.6), 0.0, 0.02) for c in track)


def launch(rng):
    # A rocket leaving the rack: an ignition pop, then a roaring whoosh whose band rises as the
    # motor catches and falls as it flies off, with the crackle of the burning motor.
    length = 1.3
    pop = mix((decay(sweep(120, 40, 0.18, 0.5), 0.05), 1.0),
              (decay(highpass(noise(rng, 0.02), 1500), 0.003), 0.6))

    def band(i):
        t = i / RATE
        return 350 + 2600 * math.sin(math.pi * min(1.0, t / 0.9)) ** 1.5 * math.exp(-0.6 * t)
    whoosh = svf(noise(rng, length), band, 1.6)
    whoosh = envelope(whoosh, 0.04, 0, curve=1.8)
    rumble = envelope(lowpass(lowpass(noise(rng, length), 160), 160), 0.03, 0, curve=2.5)
    crackle = [0.0] * samples(length)
    t = 0.04
    while t < 0.9:
        grain = decay(highpass(noise(rng, 0.004), 2500), 0.0008)
        place(crackle, scale(grain, rng.uniform(0.3, 1.0) * (1.0 - t / 0.9)), t)
        t += rng.expovariate(90.0)
    # The whoosh drifts across the stereo field a little as the rocket pulls away.
    wl = [v * (1.0 - 0.25 * i / len(whoosh)) for i, v in enumerate(whoosh)]
    wr = [v * (0.75 + 0.25 * i / len(whoosh)) for i, v in enumerate(whoosh)]
    track = mix_stereo((pop, 1.0, 0.0), ((wl, wr), 2.6, 0.02), (rumble, 7.0, 0.0), (crackle, 0.5, 0.0))
    return tuple(saturate(c, 1.3) for c in track)


def explosion(rng):
    # Four layers: a low thump you feel, the crack of the blast, debris raining down around the
    # listener, and a long rumbling tail.
    length = 2.4
    thump = saturate(decay(sweep(95, 30, 0.6, 0.4), 0.18), 2.0)
    sub = decay(tone(42, 0.9), 0.25)
    crack = saturate(decay(highpass(noise(rng, 0.08), 1800), 0.012), 2.5)
    roar = lowpass(lowpass(noise(rng, 1.4), lambda i: 3200 * math.exp(-4.0 * i / RATE) + 180), 900)
    roar = envelope(roar, 0.003, 0, curve=2.2)
    debris_l, debris_r = [0.0] * samples(length), [0.0] * samples(length)
    t = 0.09
    while t < 1.7:
        d = rng.uniform(0.005, 0.03)
        if rng.random() < 0.35:  # a metal shard pinging off something
            grain = decay(tone(rng.uniform(1800, 4200), d * 2), d / 2)
        else:  # grit and stones
            grain = decay(svf(noise(rng, d), rng.uniform(900, 5000), 2.5), d / 3)
        gl, gr = pan(scale(grain, rng.uniform(0.3, 1.0) * math.exp(-1.6 * t)), rng.uniform(-0.9, 0.9))
        place(debris_l, gl, t)
        place(debris_r, gr, t)
        t += rng.expovariate(45.0 * math.exp(-1.2 * t) + 6.0)
    tail_l = envelope(lowpass(lowpass(noise(rng, length), 220), 150), 0.25, 0, curve=2.0)
    tail_r = envelope(lowpass(lowpass(noise(rng, length), 220), 150), 0.25, 0, curve=2.0)
    track = mix_stereo((thump, 1.1, 0.0), (sub, 0.5, 0.0), (crack, 0.55, 0.0), (roar, 3.4, 0.0),
                       ((debris_l, debris_r), 0.45, 0.0), ((tail_l, tail_r), 9.0, 0.05))
    return tuple(fade(saturate(c, 1.2), 0.0, 0.1) for c in track)


def hit(rng):
    # The player's vehicle struck: a dull thud of the body and a clang of metal that rings briefly.
    length = 0.4
    thud = mix((decay(sweep(130, 60, 0.12, 0.5), 0.04), 1.0),
               (decay(lowpass(noise(rng, 0.08), 400), 0.02), 1.6))
    ring_ = mix(*[(decay(tone(f, length), tau), g)
                  for f, tau, g in ((487, 0.12, 0.5), (1291, 0.07, 0.4), (2215, 0.05, 0.3),
                                    (3602, 0.03, 0.2))])
    burst = decay(svf(noise(rng, 0.05), 2400, 1.0), 0.008)
    track = mix((thud, 1.0), (ring_, 0.8), (burst, 0.9))
    return fade(saturate(track, 1.5), 0.0, 0.01)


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
    # The quad bikes' and the cars' engine at idle; the engine component raises its pitch and
    # volume with speed. One second on a ring: 30 firing pulses a second, each a damped knock
    # through the exhaust, with a little jitter in timing and strength as a real engine has, a
    # harmonic body of the firing rate and intake noise breathing with the firing.
    length = 1.0
    n = samples(length)
    fire = 30
    pulses = [0.0] * n
    knock = mix((decay(tone(96, 0.06), 0.011), 1.0), (decay(tone(210, 0.03), 0.005), 0.4))
    for k in range(fire * int(length)):
        at = (k + rng.uniform(-0.05, 0.05)) / fire
        place_ring(pulses, scale(knock, rng.uniform(0.8, 1.1)), at % length)
    body = []
    for i in range(n):
        p = TAU * fire * i / RATE
        wobble = 1.0 + 0.12 * math.sin(TAU * 2.0 * i / RATE)  # whole cycles per loop
        body.append(wobble * (0.6 * math.sin(p) + 0.35 * math.sin(2 * p + 0.7)
                              + 0.2 * math.sin(3 * p + 1.9) + 0.1 * math.sin(5 * p)))
    breath = ring(lowpass, noise(rng, length), 900)
    breath = [v * (0.3 + 0.7 * math.sin(math.pi * fire * i / RATE) ** 2) for i, v in enumerate(breath)]
    rattle = ring(highpass, noise(rng, length), 2500)
    rattle = [v * math.sin(math.pi * 2 * fire * i / RATE) ** 8 for i, v in enumerate(rattle)]
    track = mix((pulses, 1.0), (body, 0.45), (breath, 1.4), (rattle, 0.12))
    return saturate(track, 1.4)


def thrust_loop(rng):
    # The flying bike's thrusters: a broad roar, a low rumble and a turbine whine; the engine
    # component raises pitch and volume with the thrust. Built on a ring, one second long.
    length = 1.0
    roar = ring(svf, noise(rng, length), 520, 0.6)
    rumble = ring(lowpass, ring(lowpass, noise(rng, length), 140), 140)
    hiss = ring(highpass, noise(rng, length), 3500)
    whine = []
    for i in range(samples(length)):
        t = i / RATE
        whine.append(math.sin(TAU * 1320 * t + 0.8 * math.sin(TAU * 6 * t)))
    left = mix((roar, 1.8), (rumble, 7.0), (hiss, 0.12), (whine, 0.06))
    right = mix((ring(svf, noise(rng, length), 560, 0.6), 1.8), (rumble, 7.0), (hiss, 0.12), (whine, 0.06))
    return (saturate(left, 1.2), saturate(right, 1.2))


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


def unlock(rng):
    # A garage bike unlocked: a sparkle of high notes over a rising fifth, then a held chord.
    g4, d5, g5, b5, d6 = 392.0, 587.33, 783.99, 987.77, 1174.66
    track = []
    place(track, note(g4, 0.3), 0.0)
    place(track, note(d5, 0.3), 0.1)
    for i, f in enumerate((g5, b5, d6, b5 * 2, d6 * 2)):
        place(track, [v * 0.35 for v in envelope(tone(f, 0.2), 0.002, 6)], 0.18 + 0.05 * i)
    for f, gain in ((g5, 0.7), (b5, 0.5), (d6, 0.45)):
        place(track, [v * gain for v in note(f, 0.9, 0.35)], 0.45)
    return fade(track, 0.0, 0.08)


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
    ("unlock.wav", unlock),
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
        looped = name.endswith("_loop.wav") or name == "alarm.wav"
        print(f"{name:22s} {len(data[0]) / RATE:5.2f} s {size // 1024:4d} KB  {levels(data, looped)}")
    print(f"{'total':22s}         {total // 1024:4d} KB")


if __name__ == "__main__":
    main()
