"""The 24 sound effects.  Each function takes the length in frames and the rate from the
catalogue and returns float samples, (n,) for mono or (n, 2) for stereo; make_sounds.py sets the
level and fades the ends.  The world is a night of steam, iron and old stone, so most effects run
through a touch of stony room.
"""

import numpy as np

from dsp import (bandpass, bp, circular, fade, highpass, hp, loop_freq, loop_render, lowpass, lp, modes, osc,
                 pan, perc, periodic_lfo, periodic_noise, place, reverb, rng, smooth_noise, soft_clip,
                 spectral, stft_filter, stereo, times)


# ---------------------------------------------------------------- shared pieces


def impact(sr, r, freqs, decays, amps, length, noise=0.3, noise_fc=3000.0, noise_decay=0.004):
    """A struck object: its ringing modes plus the short noisy smack of the hit."""
    n = int(length * sr)
    t = times(n, sr)
    ph = r.uniform(0, 2 * np.pi, len(freqs))
    y = modes(t, freqs, decays, amps, ph)
    smack = r.standard_normal(n) * np.exp(-t / noise_decay)
    y += noise * lowpass(smack, sr, noise_fc, 1)
    return fade(y, sr, 0.0004, 0.003)


def grain(sr, f, dur, decay, r, q=1.0):
    """A short decaying tone burst, one pulse of a creak or a scrape."""
    n = int(dur * sr)
    t = times(n, sr)
    return np.exp(-t / decay) * np.sin(2 * np.pi * f * t + r.uniform(0, 6.3)) * np.minimum(t / 0.0015, 1)


def room(x, sr, r, mix=0.25, seconds=1.5, decay=0.35, **kw):
    return reverb(x, sr, r, mix=mix, seconds=seconds, decay=decay, **kw)


# ---------------------------------------------------------------- the effects


def door(n, sr):
    """An iron-bound door: the latch, a long groaning slide with creaking hinges, the slam."""
    r = rng(101)
    out = np.zeros(n)
    t = times(n, sr)
    # latch: a bolt drawn back
    place(out, 0.7 * impact(sr, r, [210, 455, 820, 1370, 2300], [0.08, 0.06, 0.04, 0.03, 0.02],
                            [1, 0.8, 0.6, 0.4, 0.3], 0.4, noise=0.5), 0.05 * sr)
    place(out, 0.5 * impact(sr, r, [260, 590, 1100, 1900], [0.05, 0.04, 0.03, 0.02],
                            [1, 0.7, 0.5, 0.3], 0.3, noise=0.4), 0.22 * sr)
    # the slide: deep grinding rumble under the weight of the door
    move = np.clip((t - 0.45) / 0.6, 0, 1) * np.clip((6.05 - t) / 0.25, 0, 1)
    rumble = lowpass(r.standard_normal(n), sr, 140, 2) * (0.7 + 0.3 * smooth_noise(n, sr, 6, r))
    grit = bandpass(r.standard_normal(n), sr, 900, 1.2) * (0.5 + 0.5 * smooth_noise(n, sr, 18, r)) ** 2
    out += move * (2.2 * rumble + 0.25 * grit)
    # hinge creaks: stick-slip pulses exciting the hinge pin, in a few groans
    for start, length, f_lo, f_hi, rate in [(0.6, 1.5, 520, 760, 38), (2.3, 1.2, 610, 880, 30),
                                            (3.7, 1.6, 480, 700, 44), (5.0, 0.9, 700, 560, 26)]:
        tt = 0.0
        while tt < length:
            u = tt / length
            f = f_lo + (f_hi - f_lo) * u + 40 * np.sin(7 * u)
            level = np.sin(np.pi * u) ** 0.7 * (0.7 + 0.3 * r.random())
            g = grain(sr, f, 0.05, 0.009, r) + 0.5 * grain(sr, 2.02 * f, 0.05, 0.006, r) \
                + 0.25 * grain(sr, 3.1 * f, 0.05, 0.004, r)
            place(out, 0.6 * level * g, (start + tt) * sr)
            tt += (1.0 / rate) * (1 + 0.25 * r.standard_normal()) * (1 + 0.4 * np.sin(3 * u))
    # the slam: a heavy body hitting its frame, then its ironwork rattling
    slam_at = 6.1
    m = int(1.5 * sr)
    ts = times(m, sr)
    boom = np.sin(2 * np.pi * (48 * ts + 30 * 0.05 * (1 - np.exp(-ts / 0.05)))) * np.exp(-ts / 0.35)
    body = impact(sr, r, [95, 170, 260, 410, 640, 980], [0.3, 0.22, 0.15, 0.1, 0.07, 0.05],
                  [1, 0.8, 0.6, 0.45, 0.3, 0.2], 1.5, noise=1.2, noise_fc=1500, noise_decay=0.01)
    place(out, 2.2 * boom + 1.4 * body, slam_at * sr)
    for k, dt in enumerate([0.09, 0.16, 0.21]):
        place(out, 0.35 / (k + 1) * impact(sr, r, [700 + 90 * k, 1650, 2900], [0.04, 0.03, 0.02],
                                           [1, 0.6, 0.3], 0.2, noise=0.3), (slam_at + dt) * sr)
    y = room(out, sr, r, mix=0.33, seconds=2.5, decay=0.55, dark=900)
    return y


def lever(n, sr):
    """A long iron lever thrown over: a short swing, a heavy clunk home, the latch dropping."""
    r = rng(102)
    out = np.zeros(n)
    t = times(n, sr)
    swing = bandpass(r.standard_normal(n), sr, 1800, 1.5) * np.exp(-((t - 0.07) / 0.04) ** 2)
    out += 0.12 * swing
    clunk = impact(sr, r, [140, 305, 520, 880, 1460, 2350], [0.12, 0.08, 0.06, 0.04, 0.025, 0.015],
                   [1, 0.9, 0.7, 0.5, 0.35, 0.2], 0.8, noise=0.9, noise_fc=2500, noise_decay=0.004)
    m = int(0.5 * sr)
    tm = times(m, sr)
    thump = np.sin(2 * np.pi * 75 * tm) * np.exp(-tm / 0.06)
    place(out, clunk, 0.14 * sr)
    place(out, 0.8 * thump, 0.14 * sr)
    latch = impact(sr, r, [1250, 2780, 4300], [0.03, 0.02, 0.012], [1, 0.6, 0.4], 0.2, noise=0.4)
    place(out, 0.35 * latch, 0.235 * sr)
    return room(out, sr, r, mix=0.22, seconds=0.9, decay=0.22)


def crank(n, sr):
    """A ratchet crank: a pawl clicking over the teeth of a turning wheel."""
    r = rng(103)
    out = np.zeros(n)
    at = 0.01
    k = 0
    while at < 0.44:
        f = 2300 * (1 + 0.04 * r.standard_normal())
        click = impact(sr, r, [f, 1.62 * f, 2.37 * f, 3.2 * f, 460], [0.014, 0.01, 0.007, 0.005, 0.02],
                       [1, 0.7, 0.5, 0.3, 0.5], 0.08, noise=0.6, noise_fc=6000, noise_decay=0.0008)
        place(out, (0.8 + 0.2 * r.random()) * click, at * sr)
        k += 1
        at += 0.058 + 0.006 * np.sin(k) + 0.004 * r.standard_normal()
    # the shaft groaning faintly under the turn
    t = times(n, sr)
    out += 0.03 * bandpass(r.standard_normal(n), sr, 420, 3) * np.sin(np.pi * np.clip(t / 0.48, 0, 1))
    return room(out, sr, r, mix=0.18, seconds=0.5, decay=0.12)


def clank(n, sr):
    """Iron on iron: a sinker block striking its stop and bouncing once."""
    r = rng(104)
    out = np.zeros(n)
    ratios = [1.0, 1.59, 2.14, 2.76, 3.65, 5.40, 6.1, 8.93]
    f0 = 330
    hit = impact(sr, r, [f0 * q for q in ratios], [0.22, 0.16, 0.12, 0.1, 0.07, 0.05, 0.04, 0.03],
                 [1, 0.8, 0.7, 0.6, 0.5, 0.35, 0.3, 0.2], 0.36, noise=1.0, noise_fc=5000, noise_decay=0.003)
    place(out, hit, 0.003 * sr)
    bounce = impact(sr, r, [f0 * q * 1.003 for q in ratios], [0.1, 0.08, 0.06, 0.05, 0.04, 0.03, 0.02, 0.02],
                    [1, 0.8, 0.7, 0.6, 0.5, 0.35, 0.3, 0.2], 0.3, noise=0.7, noise_fc=5000)
    place(out, 0.35 * bounce, 0.075 * sr)
    m = int(0.3 * sr)
    tm = times(m, sr)
    place(out, 0.6 * np.sin(2 * np.pi * 110 * tm) * np.exp(-tm / 0.03), 0.003 * sr)
    return room(out, sr, r, mix=0.2, seconds=0.4, decay=0.1)


def spring(n, sr):
    """Boing: a coil spring released, its wobbling twang dying away (mono)."""
    t = times(n, sr)
    wob = np.exp(-t / 0.22) * np.sin(2 * np.pi * 12.5 * t)
    f = 190 * (1 + 0.18 * (1 - np.exp(-t / 0.03))) * (1 + 0.16 * wob)
    ph = np.cumsum(f) / sr * 2 * np.pi
    centre = 900 * (1 + 0.7 * wob) + 300
    y = np.zeros(n)
    for k in range(1, 16):
        fk = k * f
        y += np.sin(k * ph) / k ** 0.7 * bp(fk, centre, 2.2)
    env = np.minimum(t / 0.004, 1) * np.exp(-t / 0.2)
    # the coil's own dispersive "ping" on release
    chirp = np.sin(2 * np.pi * np.cumsum(3500 * np.exp(-t / 0.02) + 900) / sr) * np.exp(-t / 0.025)
    y = y * env + 0.15 * chirp
    return y


def collapse(n, sr):
    """Masonry giving way: cracks, the fall and its deep impact, rubble tumbling and settling."""
    r = rng(106)
    out = np.zeros((n, 2))
    t = times(n, sr)
    # cracks running through the stone
    for k in range(14):
        at = 0.02 + 0.42 * (k / 14) ** 0.7 + 0.02 * r.random()
        c = bandpass(r.standard_normal(int(0.03 * sr)), sr, 1500 + 2500 * r.random(), 1.0)
        c *= np.exp(-times(len(c), sr) / 0.004) * (0.3 + 0.7 * r.random())
        place(out, pan(c, r.uniform(-0.5, 0.5)), at * sr)
    crack = impact(sr, r, [380, 950, 1800, 3100], [0.05, 0.04, 0.03, 0.02], [1, 0.8, 0.6, 0.4], 0.3,
                   noise=2.0, noise_fc=6000, noise_decay=0.008)
    place(out, pan(1.2 * crack, 0.1), 0.42 * sr)
    # the fall: a deep thud and a burst of grinding noise
    fall = 0.75
    m = int(3 * sr)
    tm = times(m, sr)
    boom = np.sin(2 * np.pi * (38 * tm + 25 * 0.08 * (1 - np.exp(-tm / 0.08)))) * np.exp(-tm / 0.6)
    burst = lowpass(r.standard_normal(m), sr, 700, 2) * np.exp(-tm / 0.35)
    place(out, pan(3.0 * boom + 2.0 * burst, 0.0), fall * sr)
    # rumble of the heap settling
    env = np.clip((t - fall) / 0.05, 0, 1) * np.exp(-np.maximum(t - fall, 0) / 1.8)
    rum = np.stack([lowpass(r.standard_normal(n), sr, 160, 2) for _ in range(2)], axis=1)
    out += 2.0 * (rum.T * env * (0.75 + 0.25 * smooth_noise(n, sr, 5, r))).T
    # rubble: stones and chunks, thick at first and thinning out
    at = fall
    while at < 7.2:
        since = at - fall
        density = 70 * np.exp(-since / 0.9) + 3
        at += r.exponential(1.0 / density)
        size = r.random() ** 2
        fc = 2800 - 2200 * size + 500 * r.standard_normal()
        length = 0.01 + 0.06 * size
        stone = bandpass(r.standard_normal(int(length * sr) + 64), sr, max(fc, 200), 1.5)
        stone *= perc(len(stone), sr, 0.0005, length / 3)
        level = (0.25 + 1.2 * size) * np.exp(-since / 2.2) + 0.05
        place(out, pan(fade(stone, sr, 0.0005, 0.002) * level, r.uniform(-0.8, 0.8)), at * sr)
    # dust and grit trickling down
    trickle = highpass(r.standard_normal(n), sr, 2500, 2) * np.clip((t - 1) / 1.0, 0, 1) \
        * np.exp(-np.maximum(t - 2, 0) / 2.0) * (0.5 + 0.5 * smooth_noise(n, sr, 12, r)) ** 3
    out += 0.08 * pan(trickle, -0.2)
    y = reverb(out, sr, r, mix=0.32, seconds=3.0, decay=0.7, dark=800)
    return y


def button(n, sr):
    """A brass push button: the press clicking home, and its spring letting it back."""
    r = rng(107)
    out = np.zeros(n)
    press = impact(sr, r, [2600, 4150, 6300, 880], [0.012, 0.008, 0.005, 0.015], [1, 0.7, 0.4, 0.4],
                   0.08, noise=1.0, noise_fc=8000, noise_decay=0.0006)
    place(out, press, 0.004 * sr)
    place(out, 0.45 * press[::1], 0.012 * sr)
    release = impact(sr, r, [2900, 4600, 7000], [0.008, 0.005, 0.004], [1, 0.6, 0.3], 0.06,
                     noise=0.7, noise_fc=8000, noise_decay=0.0005)
    place(out, 0.5 * release, 0.16 * sr)
    return room(out, sr, r, mix=0.15, seconds=0.4, decay=0.08)


def coins(n, sr):
    """A handful of coins dropping into the collector and chinking together."""
    r = rng(108)
    out = np.zeros((n, 2))
    disc = [1.0, 1.47, 2.09, 2.56, 3.22, 3.9]

    def coin(f, level, p):
        c = impact(sr, r, [f * q for q in disc], [0.25, 0.18, 0.14, 0.1, 0.08, 0.06],
                   [1, 0.6, 0.5, 0.35, 0.25, 0.15], 0.5, noise=0.5, noise_fc=9000, noise_decay=0.0008)
        return pan(level * c, p)

    at = 0.01
    for k in range(9):  # a few coins each bouncing a little
        f = 2100 + 1800 * r.random()
        p = r.uniform(-0.6, 0.6)
        gap = 0.09 + 0.05 * r.random()
        level = 0.8 + 0.2 * r.random()
        when = at
        for b in range(3):
            place(out, coin(f * (1 + 0.002 * b), level, p), when * sr)
            when += gap
            gap *= 0.55
            level *= 0.5
        at += 0.04 + 0.12 * r.random() * (1 + k / 5)
    for _ in range(14):  # coins settling against each other
        at = 0.1 + 1.1 * r.random() ** 1.5
        place(out, coin(2600 + 2400 * r.random(), 0.15 + 0.25 * r.random(), r.uniform(-0.7, 0.7)), at * sr)
    return reverb(out, sr, r, mix=0.2, seconds=0.8, decay=0.2)


def _bell(sr, r, prime, length, size):
    """A cast bronze bell: hum, prime, minor tierce, quint and nominal with their decays,
    each partial a slightly split pair so the tone warbles as real bells do."""
    n = int(length * sr)
    t = times(n, sr)
    parts = [(0.5, 1.0, 1.0), (1.0, 0.8, 0.75), (1.2, 0.6, 0.55), (1.5, 0.35, 0.4), (2.0, 0.7, 0.45),
             (2.5, 0.3, 0.25), (2.67, 0.25, 0.2), (3.0, 0.25, 0.16), (4.0, 0.15, 0.1), (5.3, 0.08, 0.06)]
    y = np.zeros(n)
    for ratio, amp, life in parts:
        f = prime * ratio
        if f > 15000:
            continue
        d = size * life
        split = 0.4 + 0.6 * r.random()
        y += amp * np.exp(-t / d) * (np.sin(2 * np.pi * f * t + r.uniform(0, 6.3))
                                     + 0.6 * np.sin(2 * np.pi * (f + split) * t + r.uniform(0, 6.3)))
    clang = bandpass(r.standard_normal(n), sr, prime * 4, 2.0) * np.exp(-t / 0.02)
    return fade(y + 0.8 * clang, sr, 0.001, 0.2)


def bells(n, sr):
    """The clock tower: four bells chime two phrases, then the great bell strikes three times."""
    r = rng(109)
    out = np.zeros((n, 2))
    # bells of a D minor peal: F5, E5, D5, A4
    peal = {"F": 698.46, "E": 659.26, "D": 587.33, "A": 440.0}
    phrase = "FEDA DFEA"
    at = 0.05
    for note in phrase:
        if note == " ":
            at += 0.35
            continue
        f = peal[note]
        p = {"F": -0.5, "E": -0.15, "D": 0.2, "A": 0.5}[note]
        place(out, pan(0.55 * _bell(sr, r, f, 6.0, 2.2), p), at * sr)
        at += 0.52
    for k in range(3):
        place(out, pan(2.0 * _bell(sr, r, 146.83, 7.0, 4.5), 0.0), (at + 0.5 + 2.3 * k) * sr)
    y = reverb(out, sr, r, mix=0.3, seconds=3.5, decay=0.9, dark=1200)
    t = times(n, sr)
    return (y.T * np.clip((n / sr - t) / 2.5, 0, 1) ** 1.5).T


def turbo(n, sr):
    """A steam turbine spinning up: a rising rotor whine inside a swelling rush of air."""
    r = rng(110)
    t = times(n, sr)
    L = n / sr
    spin = np.clip(t / 1.6, 0, 1) ** 0.6 * np.clip((L - t) / 1.8, 0, 1) ** 0.5
    spin = 0.5 - 0.5 * np.cos(np.pi * spin)
    whoosh = []
    for c in range(2):
        noise = r.standard_normal(n)
        centre = lambda tt: 250 + 2600 * np.interp(tt, t, spin)

        whoosh.append(stft_filter(noise, sr, lambda tt, f: bp(f, centre(tt), 1.3) + 0.3 * lp(f, 300, 1)))
    whoosh = np.stack(whoosh, axis=1)
    blade = 90 + 520 * spin
    ph = np.cumsum(blade) / sr * 2 * np.pi
    whine = (np.sin(ph) + 0.4 * np.sin(2 * ph + 1) + 0.25 * np.sin(3.01 * ph)) * (0.4 * spin)
    rotor = 0.5 + 0.5 * np.sin(ph / 8)
    y = (whoosh.T * (spin * (0.7 + 0.3 * rotor))).T + 0.12 * pan(whine, 0.1)
    sweep = np.sin(2 * np.pi * t / L) * 0.5
    y[:, 0] *= 1 - 0.3 * sweep
    y[:, 1] *= 1 + 0.3 * sweep
    return reverb(y, sr, r, mix=0.2, seconds=1.2, decay=0.3)


def water(n, sr):
    """Water running from a pipe: a churning stream full of small bubbles; loops end to end."""
    r = rng(111)

    def bed(m, sr_):
        out = np.zeros((m, 2))
        for c in range(2):
            stream = periodic_noise(m, sr_, lambda f: lp(f, 1400, 2) * hp(f, 180, 1), r)
            out[:, c] = 0.9 * stream * (0.7 + 0.3 * periodic_lfo(m, sr_, 3, r))
            out[:, c] += 0.12 * periodic_noise(m, sr_, lambda f: hp(f, 3000, 2) * lp(f, 9000, 2), r)
        return out

    def events(buf, sr_):
        for _ in range(int(n / sr_ * 260)):
            f0 = np.exp(r.uniform(np.log(700), np.log(3800)))
            dur = min(0.04, 3.0 / f0 * 8 + 0.004)
            k = int(dur * sr_)
            tb = times(k, sr_)
            f = f0 * (1 + 1.5 * tb / dur * r.uniform(0.3, 1.0))
            b = np.sin(2 * np.pi * np.cumsum(f) / sr_) * np.exp(-tb / (dur / 3)) * np.minimum(tb * sr_ / 16, 1)
            place(buf, pan(b * r.uniform(0.15, 0.5) * (1200 / f0) ** 0.4, r.uniform(-0.8, 0.8)), r.uniform(0, n))

    return loop_render(n, sr, events, bed, wet=dict(mix=0.15, seconds=0.8, decay=0.2), seed=311)


def machine(n, sr):

    """Clockwork machinery at work: a motor hum, gear teeth clattering, a cam knocking."""
    r = rng(112)
    out = np.zeros((n, 2))
    t = times(n, sr)
    hum = 0.35 * (np.sin(2 * np.pi * 55 * t) + 0.5 * np.sin(2 * np.pi * 110 * t + 1)
                  + 0.3 * np.sin(2 * np.pi * 165 * t + 2))
    out += stereo(hum * (0.85 + 0.15 * np.sin(2 * np.pi * 1.6 * t)))
    teeth = 11.0
    at = 0.02
    k = 0
    while at < n / sr - 0.05:
        f = 1700 * (1 + 0.03 * r.standard_normal())
        tooth = impact(sr, r, [f, 2.3 * f, 3.9 * f], [0.012, 0.008, 0.005], [1, 0.6, 0.3], 0.05,
                       noise=0.5, noise_fc=7000, noise_decay=0.0006)
        place(out, pan(0.25 * (1 + 0.3 * (k % 2)) * tooth, -0.3), at * sr)
        k += 1
        at += 1 / teeth * (1 + 0.02 * r.standard_normal())
    at = 0.1
    while at < n / sr - 0.1:
        cam = impact(sr, r, [180, 390, 640, 1020], [0.09, 0.06, 0.04, 0.03], [1, 0.7, 0.5, 0.3], 0.4,
                     noise=0.6, noise_fc=2000, noise_decay=0.004)
        place(out, pan(0.9 * cam, 0.25), at * sr)
        place(out, pan(0.3 * cam, 0.25), (at + 0.09) * sr)
        at += 0.6
    chain = highpass(r.standard_normal(n), sr, 3000, 2) * (0.5 + 0.5 * smooth_noise(n, sr, 30, r)) ** 4
    out += 0.08 * pan(chain, 0.4)
    return room(out, sr, r, mix=0.22, seconds=1.0, decay=0.25)


def machine2(n, sr):
    """A steam piston engine: each stroke a clank of the crosshead and a chuff of steam; loops."""
    r = rng(113)
    period = n / sr / 8  # eight strokes

    def events(buf, sr_):
        m = int(0.3 * sr_)
        tm = times(m, sr_)
        for k in range(8):
            at = k * period
            chuff = bandpass(r.standard_normal(int(0.45 * sr_)), sr_, 1400, 0.8)
            chuff *= perc(len(chuff), sr_, 0.015, 0.09)
            place(buf, pan(0.8 * chuff, 0.2), (at + 0.42 * period) * sr_)
            clank_ = impact(sr_, r, [240, 530, 910, 1480, 2380], [0.1, 0.07, 0.05, 0.035, 0.02],
                            [1, 0.8, 0.55, 0.4, 0.25], 0.5, noise=0.7, noise_fc=3000, noise_decay=0.003)
            place(buf, pan(0.9 * clank_, -0.2), at * sr_)
            place(buf, stereo(0.9 * np.sin(2 * np.pi * 62 * tm) * np.exp(-tm / 0.06)), at * sr_)
            hiss = highpass(r.standard_normal(m), sr_, 3000, 2) * perc(m, sr_, 0.05, 0.06)
            place(buf, pan(0.2 * hiss, 0.5), (at + 0.75 * period) * sr_)

    def bed(m, sr_):
        t = times(m, sr_)
        leak = 0.04 * periodic_noise(m, sr_, lambda f: hp(f, 5000, 2), r)
        hum = 0.15 * np.sin(2 * np.pi * loop_freq(48, m, sr_) * t) * (0.7 + 0.3 * np.cos(2 * np.pi * t / period))
        return stereo(leak + hum)

    return loop_render(n, sr, events, bed, wet=dict(mix=0.25, seconds=1.4, decay=0.35), seed=313)


def owl(n, sr):

    """An owl: a short "hu" and a long quavering "hoooo" (mono, at the file's low rate)."""
    r = rng(114)
    y = np.zeros(n)
    for start, length, f0, amp in [(0.02, 0.11, 395, 0.6), (0.19, 0.39, 415, 1.0)]:
        m = int(length * sr)
        tt = times(m, sr)
        u = tt / length
        f = f0 * (1 + 0.05 * np.sin(np.pi * u) - 0.04 * u) * (1 + 0.006 * np.sin(2 * np.pi * 22 * tt))
        ph = np.cumsum(f) / sr * 2 * np.pi
        voice = np.sin(ph) + 0.12 * np.sin(2 * ph + 0.5) + 0.04 * np.sin(3 * ph)
        env = np.sin(np.pi * np.clip(u, 0, 1)) ** 1.2 * (1 - 0.1 * np.sin(2 * np.pi * 22 * tt))
        breath = bandpass(r.standard_normal(m), sr, f0 * 2, 2) * 0.08
        place(y, amp * env * (voice + breath), start * sr)
    return y


def mouse(n, sr):
    """The mouse: one tiny squeak, rising and falling."""
    r = rng(115)
    t = times(n, sr)
    u = t / t[-1]
    f = 3300 + 1300 * np.sin(np.pi * u ** 0.7) - 500 * u
    f *= 1 + 0.01 * np.sin(2 * np.pi * 90 * t)
    ph = np.cumsum(f) / sr * 2 * np.pi
    voice = np.sin(ph) + 0.25 * np.sin(2 * ph + 0.7) + 0.05 * np.sin(3 * ph)
    env = np.sin(np.pi * np.clip(u * 1.15, 0, 1)) ** 1.5
    y = voice * env + 0.03 * highpass(r.standard_normal(n), sr, 5000, 1) * env
    return pan(y, 0.0)


def roll(n, sr):
    """A little iron-wheeled cart rolling over rails: rumble, rail joints, body rattle; loops."""
    r = rng(116)
    turn = n / sr / 6  # six turns of the wheel per sound

    def bed(m, sr_):
        t = times(m, sr_)
        rot = 0.75 + 0.25 * np.sin(2 * np.pi * t / turn) ** 2
        out = np.zeros((m, 2))
        for c in range(2):
            out[:, c] = 1.3 * periodic_noise(m, sr_, lambda f: lp(f, 220, 2), r) * rot
            out[:, c] += 0.15 * periodic_noise(m, sr_, lambda f: bp(f, 1800, 3), r) * rot ** 3
        rattle = periodic_noise(m, sr_, lambda f: bp(f, 700, 2), r) * (0.5 + 0.5 * periodic_lfo(m, sr_, 25, r)) ** 6
        return out + 0.5 * stereo(rattle)

    def events(buf, sr_):
        for k in range(3):
            for dt, p in ((0.0, -0.3), (0.11, 0.3)):  # front then back wheels over a joint
                joint = impact(sr_, r, [160, 420, 900, 1700], [0.05, 0.035, 0.02, 0.012],
                               [1, 0.6, 0.4, 0.2], 0.2, noise=0.8, noise_fc=2500, noise_decay=0.002)
                place(buf, pan(0.9 * joint, p), (k * 2 * turn + 0.05 + dt) * sr_)

    return loop_render(n, sr, events, bed, wet=dict(mix=0.15, seconds=0.8, decay=0.2), seed=316)


def buzz(n, sr):
    """An electric lift motor: mains buzz, a motor whine and arcing crackles; loops."""
    r = rng(117)

    def bed(m, sr_):
        t = times(m, sr_)
        mains = np.abs(np.sin(2 * np.pi * loop_freq(50, m, sr_) * t))  # rectified: a hard 100 Hz buzz
        mains = circular(mains - mains.mean(), sr_, lambda f: lp(f, 2500, 1))
        wobble = 0.85 + 0.15 * periodic_lfo(m, sr_, 4, r)
        whine = 0.12 * np.sin(2 * np.pi * loop_freq(600, m, sr_) * t) \
            + 0.06 * np.sin(2 * np.pi * loop_freq(1200, m, sr_) * t + 1)
        return stereo((1.5 * mains + whine) * wobble)

    def events(buf, sr_):
        for _ in range(int(n / sr_ * 9)):
            k = int(r.uniform(0.002, 0.02) * sr_)
            crackle = highpass(r.standard_normal(k), sr_, 2500, 1) * perc(k, sr_, 0.0003, k / sr_ / 4)
            place(buf, pan(fade(crackle, sr_, 0.0003, 0.001) * r.uniform(0.1, 0.5), r.uniform(-0.5, 0.5)),
                  r.uniform(0, n))

    return loop_render(n, sr, events, bed)


def flap(n, sr):
    """Two beats of an owl's wings: soft, feathery pushes of air."""
    r = rng(118)
    out = np.zeros((n, 2))
    for at, level in ((0.015, 1.0), (0.24, 0.8)):
        m = int(0.22 * sr)
        tm = times(m, sr)
        for c in range(2):
            noise = r.standard_normal(m)
            beat = stft_filter(noise, sr, lambda tt, f: lp(f, 1800 * np.exp(-np.maximum(tt, 0) / 0.07) + 250, 2),
                               nfft=512)
            env = np.minimum(tm / 0.035, 1) ** 2 * np.exp(-np.maximum(tm - 0.035, 0) / 0.05)
            whump = np.sin(2 * np.pi * 90 * tm) * env
            place(out[:, c], level * fade(beat * env + 0.6 * whump, sr, 0.001, 0.01), at * sr)
    return room(out, sr, r, mix=0.15, seconds=0.4, decay=0.1)


def tap(n, sr):
    """A light tap: a foot on a pressure plate, a knock of metal over wood."""
    r = rng(119)
    out = np.zeros(n)
    hit = impact(sr, r, [1250, 2720, 4400, 6100], [0.03, 0.02, 0.012, 0.008], [1, 0.6, 0.4, 0.25], 0.2,
                 noise=0.7, noise_fc=6000, noise_decay=0.001)
    m = int(0.2 * sr)
    tm = times(m, sr)
    knock = np.sin(2 * np.pi * 420 * tm) * np.exp(-tm / 0.018) + 0.5 * np.sin(2 * np.pi * 190 * tm) * np.exp(-tm / 0.03)
    place(out, 0.8 * hit + knock, 0.004 * sr)
    return room(out, sr, r, mix=0.18, seconds=0.45, decay=0.1)


def clock_tick(sr, r, tock):
    """One beat of a clock's escapement; the tock lower than the tick.  The case resonates
    on D and A so the ticking sits in the key of the music."""
    f = 2150 if tock else 2900
    esc = impact(sr, r, [f, 1.71 * f, 2.6 * f, 3.4 * f], [0.01, 0.007, 0.005, 0.003], [1, 0.6, 0.4, 0.25],
                 0.15, noise=0.6, noise_fc=9000, noise_decay=0.0005)
    m = len(esc)
    tm = times(m, sr)
    case = (np.sin(2 * np.pi * (293.66 if tock else 440.0) * tm) * np.exp(-tm / 0.04)
            + 0.5 * np.sin(2 * np.pi * 587.33 * tm) * np.exp(-tm / 0.025))
    return 0.8 * esc + 0.35 * case


def shovel(n, sr):
    """A steel shovel scraping across stone and grit, then lifting clear."""
    r = rng(121)
    out = np.zeros((n, 2))
    t = times(n, sr)
    stroke = np.clip(t / 0.12, 0, 1) * np.clip((1.45 - t) / 0.15, 0, 1) * (0.8 + 0.2 * np.sin(np.pi * t / 1.45))
    stick = (0.5 + 0.5 * smooth_noise(n, sr, 40, r)) ** 2 * 0.7 + 0.3
    for c in range(2):
        noise = r.standard_normal(n)
        blade = spectral(noise, sr, lambda f: 0.9 * bp(f, 1850, 6) + 0.6 * bp(f, 3300, 7)
                         + 0.5 * bp(f, 5200, 5) + 0.35 * bp(f, 900, 2) + 0.12 * bp(f, 7500, 1.5))
        out[:, c] += blade * stroke * stick
    at = 0.05
    while at < 1.5:  # grit under the blade
        at += r.exponential(1 / 90)
        k = int(0.004 * sr)
        g = bandpass(r.standard_normal(k), sr, 2000 + 3000 * r.random(), 2) * perc(k, sr, 0.0002, 0.001)
        place(out, pan(fade(g, sr, 0.0002, 0.0005) * r.uniform(0.2, 1.0) * np.interp(at, t, stroke),
                       r.uniform(-0.4, 0.4)), at * sr)
    for _ in range(12):  # stones falling off the blade
        at = 1.45 + 0.35 * r.random()
        s = impact(sr, r, [900 + 1500 * r.random(), 2600 + 2000 * r.random()], [0.01, 0.006], [1, 0.5],
                   0.05, noise=0.8, noise_fc=5000, noise_decay=0.001)
        place(out, pan(s * r.uniform(0.2, 0.6), r.uniform(-0.6, 0.6)), at * sr)
    return room(out, sr, r, mix=0.2, seconds=0.8, decay=0.2)


def fan(n, sr):
    """A big fan turning: moving air chopped by the blades, and the motor beneath; loops."""
    r = rng(122)

    def bed(m, sr_):
        t = times(m, sr_)
        blade = loop_freq(22, m, sr_)  # blade passes a second
        chop = 1 + 0.35 * np.sin(2 * np.pi * blade * t) ** 2
        y = np.zeros((m, 2))
        for c in range(2):
            air = periodic_noise(m, sr_, lambda f: lp(f, 1600, 1) * hp(f, 60, 1) / (1 + f / 800) ** 0.3, r)
            y[:, c] = air * chop
        tone = 0.12 * (np.sin(2 * np.pi * blade * 4 * t) + 0.5 * np.sin(2 * np.pi * blade * 8 * t + 1))
        motor = 0.1 * np.sin(2 * np.pi * loop_freq(100, m, sr_) * t) + 0.05 * np.sin(2 * np.pi * loop_freq(300, m, sr_) * t)
        return y + stereo(tone + motor)

    return loop_render(n, sr, bed=bed)


def furnace(n, sr):

    """The furnace lit: a whoomp of igniting fuel, then a deep roar with crackling coals."""
    r = rng(123)
    out = np.zeros((n, 2))
    t = times(n, sr)
    L = n / sr
    ignite = np.clip(t / 0.5, 0, 1) ** 2
    level = ignite * (1 + 0.6 * np.exp(-np.maximum(t - 0.5, 0) / 0.6)) * np.clip((L - t) / 2.5, 0, 1) ** 1.3
    for c in range(2):
        flick = 0.7 + 0.3 * smooth_noise(n, sr, 4, r) + 0.15 * smooth_noise(n, sr, 11, r)
        roar = spectral(r.standard_normal(n), sr, lambda f: lp(f, 350, 2) + 0.35 * bp(f, 500, 1.5) + 0.05 * lp(f, 3000, 1))
        out[:, c] = 1.6 * roar * flick * level
    whoomp = stft_filter(r.standard_normal(int(1.2 * sr)), sr,
                         lambda tt, f: lp(f, 200 + 2500 * np.clip(tt / 0.35, 0, 1), 2))
    whoomp *= perc(len(whoomp), sr, 0.3, 0.25)
    place(out, stereo(1.2 * whoomp), 0.02 * sr)
    for _ in range(int(L * 14)):
        at = r.uniform(0.6, L - 0.3)
        k = int(0.006 * sr)
        c = bandpass(r.standard_normal(k), sr, 2500 + 4000 * r.random(), 1.5) * perc(k, sr, 0.0002, 0.0012)
        place(out, pan(fade(c, sr, 0.0002, 0.0005) * r.uniform(0.1, 0.6) * np.interp(at, t, level), r.uniform(-0.7, 0.7)), at * sr)
    return reverb(out, sr, r, mix=0.2, seconds=1.5, decay=0.4, dark=700)


def evil(n, sr):
    """The evil sting: a low drum rolled in a swell, a dissonant brass cluster swelling with it out
    of the dark, and a falling moan.  D, A flat and E flat grate against the music's D minor.
    Nothing strikes: it comes in from silence and takes a second to reach its full weight."""
    r = rng(124)
    out = np.zeros((n, 2))
    t = times(n, sr)
    m = int(1.2 * sr)
    tm = times(m, sr)
    at_ = 0.0
    while at_ < 1.3:  # the roll: soft strokes ever harder, to the crest of the swell, then gone
        level = (0.5 - 0.5 * np.cos(np.pi * min(at_ / 1.1, 1.0))) ** 1.5
        stroke = (np.sin(2 * np.pi * 73.42 * tm + r.uniform(0, 6.3)) * np.exp(-tm / 0.45)
                  + 0.4 * np.sin(2 * np.pi * 110.1 * tm + r.uniform(0, 6.3)) * np.exp(-tm / 0.25)
                  + 0.3 * lowpass(r.standard_normal(m), sr, 350, 2) * np.exp(-tm / 0.012))
        place(out, pan(fade(stroke, sr, 0.004, 0.1) * level * (0.85 + 0.15 * r.random()), r.uniform(-0.2, 0.2)),
              at_ * sr)
        at_ += 0.048 * (1 + 0.15 * r.standard_normal())
    env = np.clip(t / 0.9, 0, 1) ** 2 * np.clip((3.5 - t) / 1.8, 0, 1) ** 1.5
    bright = lambda tt, f: lp(f, 300 + 2200 * np.clip(tt / 1.1, 0, 1) * np.clip((3.2 - tt) / 2.0, 0.1, 1), 2)
    for f0, p in [(73.42, 0.0), (103.83, -0.4), (146.83, 0.4), (207.65, -0.2), (311.13, 0.3), (155.56, -0.5)]:
        voice = np.zeros(n)
        for d in (-0.004, 0.0, 0.005):  # three detuned saws a note
            voice += sum(np.sin(2 * np.pi * k * f0 * (1 + d) * t + r.uniform(0, 6.3)) / k
                         for k in range(1, int(6000 / f0)))
        out += pan(stft_filter(voice, sr, bright) * env * 0.25, p)
    moan_f = 622.25 * 2 ** (-np.clip((t - 0.8) / 2.4, 0, 1) * 14 / 12)
    moan = osc(moan_f * (1 + 0.01 * np.sin(2 * np.pi * 5.5 * t)), sr)
    moan_env = np.clip((t - 0.6) / 0.5, 0, 1) * np.clip((3.6 - t) / 1.2, 0, 1)
    out += pan(0.3 * (moan + 0.3 * np.sin(2 * np.arcsin(np.clip(moan, -1, 1)))) * moan_env, 0.2)
    y = reverb(out, sr, r, mix=0.35, seconds=3.0, decay=0.8, dark=900)
    return soft_clip(y / np.max(np.abs(y)), 1.2)


def tick(n, sr):
    """The clock's ticking, one tick a beat of the music's grid; loops as a seventh layer."""
    from music import render_loop, BEAT_S

    r = rng(120)

    def events(buf, sr_):
        for b in range(16):
            place(buf, pan(clock_tick(sr_, r, b % 2 == 1), -0.15 if b % 2 else 0.15), b * BEAT_S * sr_)

    return render_loop(events, n, sr, wet=dict(mix=0.2, seconds=1.0, decay=0.22), seed=220)
