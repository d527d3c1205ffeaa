"""The layered music: one loop of four bars of 4/4 at 124 beats a minute in D minor
(Dm | Bbmaj7 | Gm9 | A7), rendered as six tracks that each sound right alone over the base and
with any mix of the others.  The clock's tick (effects.tick) rides on the same grid.

The game starts the next pass only when it sees the base track has ended, up to a frame later,
so every pass ends in a rest: in the last bar the notes are let go before its end, the echoes
that would fall past it are not played, and the room dies away over the last CLOSE seconds into
REST seconds of silence.  A late restart then only lengthens a rest that is already there.
"""

import numpy as np

from catalogue import BEAT
from dsp import (adsr, bp, fade, hp, loop_freq, loop_render, lowpass, lp, pan, periodic_noise,
                 place, rng, spectral, stereo, times)

SR = 44100
BEAT_S = BEAT / SR  # 0.48387... s
BAR_S = 4 * BEAT_S

# chord tones per bar, as MIDI notes
PAD = [[50, 57, 62, 65, 69], [46, 53, 62, 65, 69], [43, 50, 58, 62, 69], [45, 52, 61, 64, 69]]
ORGAN = [[65, 69, 74], [65, 70, 74], [67, 70, 74], [64, 69, 73]]
ORGAN_SEVENTH = 67  # G joins the A chord on its third beat
BASS = [(38, 45, 50), (34, 41, 46), (31, 38, 43), (33, 40, 45)]  # root, fifth, octave
VIBES = [[(0, 81), (1, 77), (1.5, 74), (2.5, 77), (3, 81)],
         [(0, 77), (1, 74), (1.5, 70), (2.5, 74), (3, 77)],
         [(0, 79), (1, 74), (1.5, 70), (2.5, 74), (3, 79)],
         [(0, 76), (1, 73), (1.5, 69), (2.5, 73), (3, 76), (3.5, 79)]]

EDGE = 0.006  # seconds of fade-in at the start of a pass, so nothing starts with a click
CLOSE = 0.3  # seconds over which what still rings at the end of a pass dies away ...
REST = 0.02  # ... into this much silence before the next pass
LAST = 3  # the last bar, whose notes are released before the end


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def render_loop(events, n, sr, wet=None, seed=0, bed=None):
    """One pass: what rings past its end is dropped, the room dies away into the closing rest."""
    y = fade(loop_render(n, sr, events, bed, wet, seed, fold=False), sr, EDGE, 0)
    return y * closing(n, sr)[:, None]


def closing(n, sr):
    """1 until CLOSE + REST seconds before the end, then a raised-cosine fall to 0, then 0."""
    t = times(n, sr)
    u = np.clip((n / sr - REST - t) / CLOSE, 0.0, 1.0)
    return 0.5 - 0.5 * np.cos(np.pi * u)


def at(bar, beat):
    return (bar * 4 + beat) * BEAT_S


# ---------------------------------------------------------------- instruments


def saw_voice(f, length, sr, r, cutoff=2000.0, voices=(-0.006, 0.0, 0.0065)):
    """Detuned, band-limited saws through a soft low-pass: a warm pad voice."""
    n = int(length * sr)
    t = times(n, sr)
    y = np.zeros(n)
    top = int(min(cutoff * 3, 0.45 * sr) / f)
    for d in voices:
        ph = r.uniform(0, 6.3)
        for k in range(1, max(top, 1) + 1):
            y += np.sin(2 * np.pi * k * f * (1 + d) * t + ph * k) / k * lp(k * f, cutoff, 2)
    return y / len(voices)


def pad_note(f, length, sr, r, release=0.7):
    y = saw_voice(f, length, sr, r, cutoff=1300.0)
    return y * adsr(len(y), sr, 0.45, 0.8, 0.8, release)


def organ_note(f, length, sr, r):
    """Pipe organ: 8', 4', 2 2/3', 2' and a quiet 16' flue, a slow wind tremulant."""
    n = int((length + 0.15) * sr)
    t = times(n, sr)
    y = np.zeros(n)
    for ratio, a in ((0.5, 0.35), (1, 1.0), (2, 0.55), (3, 0.3), (4, 0.25), (6, 0.08), (8, 0.05)):
        if f * ratio < 0.45 * sr:
            y += a * np.sin(2 * np.pi * f * ratio * t + r.uniform(0, 6.3))
    chiff = spectral(r.standard_normal(n), sr, lambda fr: bp(fr, 3 * f, 4)) * np.exp(-t / 0.03)
    trem = 1 + 0.08 * np.sin(2 * np.pi * 5.6 * t)
    env = adsr(n, sr, 0.025, 0.1, 0.9, 0.12, hold=length)
    return (y * trem + 0.15 * chiff) * env


def vibes_note(f, sr, r):
    """Vibraphone bar: fundamental and its tuned 4th and 10th partials, motor tremolo."""
    n = int(2.2 * sr)
    t = times(n, sr)
    y = (np.sin(2 * np.pi * f * t) * np.exp(-t / 0.9)
         + 0.25 * np.sin(2 * np.pi * 4 * f * t) * np.exp(-t / 0.15)
         + 0.06 * np.sin(2 * np.pi * 10 * f * t) * np.exp(-t / 0.04))
    y *= 1 - 0.28 * (0.5 - 0.5 * np.cos(2 * np.pi * 5.2 * t))
    mallet = lowpass(r.standard_normal(n), sr, 3000, 1) * np.exp(-t / 0.003)
    return fade(y + 0.08 * mallet, sr, 0.0008, 0.3)


def bass_note(f, length, sr, r):
    """Round plucked bass: sine body and a saw edge whose filter closes after the pluck."""
    n = int((length + 0.1) * sr)
    t = times(n, sr)
    edge = np.zeros(n)
    for k in range(1, 20):
        edge += np.sin(2 * np.pi * k * f * t) / k * lp(k * f, 1000.0, 2)
    filt = np.exp(-t / 0.12)
    y = np.sin(2 * np.pi * f * t) + 0.45 * edge * (0.35 + 0.65 * filt)
    return y * adsr(n, sr, 0.004, 0.25, 0.6, 0.06, hold=length)


def kick(sr, r):
    n = int(0.5 * sr)
    t = times(n, sr)
    f = 46 + 90 * np.exp(-t / 0.03)
    y = np.sin(2 * np.pi * np.cumsum(f) / sr) * np.exp(-t / 0.22)
    click = lowpass(r.standard_normal(n), sr, 2500, 1) * np.exp(-t / 0.002)
    return fade(y + 0.25 * click, sr, 0.0005, 0.05)


def snare(sr, r, level=1.0):
    """A dry, woody snare: drum body and rattling wires."""
    n = int(0.4 * sr)
    t = times(n, sr)
    body = (np.sin(2 * np.pi * 185 * t) + 0.5 * np.sin(2 * np.pi * 330 * t)) * np.exp(-t / 0.04)
    wires = spectral(r.standard_normal(n), sr, lambda f: bp(f, 4000, 0.7)) * np.exp(-t / 0.07)
    return level * fade(0.6 * body + 0.8 * wires, sr, 0.0005, 0.05)


def hat(sr, r, open_=False):
    """Hi-hat: metallic hiss, a jet of steam."""
    n = int((0.35 if open_ else 0.08) * sr)
    t = times(n, sr)
    noise = spectral(r.standard_normal(n), sr, lambda f: hp(f, 7000, 2) + 0.4 * bp(f, 10500, 3))
    return fade(noise * np.exp(-t / (0.09 if open_ else 0.018)), sr, 0.0005, 0.01)


def shaker(sr, r):
    n = int(0.07 * sr)
    t = times(n, sr)
    noise = spectral(r.standard_normal(n), sr, lambda f: bp(f, 6000, 1.2))
    return fade(noise * np.minimum(t / 0.012, 1) * np.exp(-t / 0.02), sr, 0.0005, 0.01)


def clink(sr, r, f):
    """A small anvil struck lightly: the steamworks' cowbell."""
    n = int(0.4 * sr)
    t = times(n, sr)
    y = sum(a * np.exp(-t / d) * np.sin(2 * np.pi * f * q * t) for q, a, d in
            ((1, 1, 0.12), (2.76, 0.5, 0.06), (5.4, 0.25, 0.03)))
    return fade(y, sr, 0.0005, 0.05)


def tom(sr, r, f):
    n = int(0.5 * sr)
    t = times(n, sr)
    fr = f * (1 + 0.3 * np.exp(-t / 0.02))
    y = np.sin(2 * np.pi * np.cumsum(fr) / sr) * np.exp(-t / 0.18)
    return fade(y + 0.15 * lowpass(r.standard_normal(n), sr, 1500, 1) * np.exp(-t / 0.01), sr, 0.0005, 0.05)


# ---------------------------------------------------------------- the tracks


def ambient(n, sr):
    """The base: a slow pad on the four chords, a held A on top, and steam breathing below."""
    r = rng(201)

    def events(buf, sr_):
        for bar, chord in enumerate(PAD):
            for i, m in enumerate(chord):
                # each chord overlaps the next; the last lets go over the last beat
                y = pad_note(hz(m), BAR_S + 0.55, sr_, r) if bar < LAST else pad_note(hz(m), BAR_S - 0.12, sr_, r, 0.45)
                place(buf, pan(y * (0.9 if m > 60 else 1.0), -0.5 + i * 0.25), at(bar, 0) * sr_)

    def bed(m, sr_):
        t = times(m, sr_)
        breath = 0.5 - 0.5 * np.cos(2 * np.pi * t * 2 / (m / sr_))  # swells over two bars
        # and both it and the high A come in with the first chord and go out with the last
        phrase = np.clip(t / 0.45, 0, 1) * np.clip((m / sr_ - CLOSE - REST - t) / BEAT_S, 0, 1) ** 2
        y = np.zeros((m, 2))
        for c in range(2):
            steam = periodic_noise(m, sr_, lambda f: bp(f, 900, 0.8) * lp(f, 3000, 2), r)
            y[:, c] = 0.08 * steam * (0.3 + 0.7 * breath) * phrase
        glow = 0.5 + 0.5 * np.sin(2 * np.pi * t * 4 / (m / sr_))  # a high A, brightening each bar
        return y + pan(0.04 * glow * phrase * np.sin(2 * np.pi * loop_freq(hz(81), m, sr_) * t), 0.3)

    return render_loop(events, n, sr, wet=dict(mix=0.35, seconds=3.0, decay=0.8, dark=1200), seed=301, bed=bed)


def organ(n, sr):
    """The organ: each chord held on one and pushed again on the fourth beat's offbeat, but for
    the last, which is let go before the rest."""
    r = rng(202)

    def events(buf, sr_):
        for bar, chord in enumerate(ORGAN):
            for i, m in enumerate(chord):
                p = -0.3 + 0.3 * i
                place(buf, pan(organ_note(hz(m), 3.2 * BEAT_S, sr_, r), p), at(bar, 0) * sr_)
                if bar < LAST:  # the push leads into the next chord; the last bar rests instead
                    place(buf, pan(0.7 * organ_note(hz(m), 0.4 * BEAT_S, sr_, r), p), at(bar, 3.5) * sr_)
            if bar == 3:
                place(buf, pan(0.7 * organ_note(hz(ORGAN_SEVENTH), 1.2 * BEAT_S, sr_, r), 0.1), at(bar, 2) * sr_)

    return render_loop(events, n, sr, wet=dict(mix=0.35, seconds=3.0, decay=0.8, dark=1500), seed=302)


def drums1(n, sr):
    """Kick and snare: kick on one and three, snare on two and four, a fill into the loop."""
    r = rng(203)

    def events(buf, sr_):
        for bar in range(4):
            for beat in (0, 2):
                place(buf, stereo(kick(sr_, r)), at(bar, beat) * sr_)
            if bar % 2 == 1:
                place(buf, stereo(0.7 * kick(sr_, r)), at(bar, 2.5) * sr_)
            for beat in (1, 3):
                place(buf, pan(snare(sr_, r), 0.05), at(bar, beat) * sr_)
            place(buf, pan(snare(sr_, r, 0.18), 0.1), at(bar, 1.75) * sr_)
        for k, beat in enumerate((3.25, 3.5)):  # the pickup, over before the closing rest
            place(buf, pan(snare(sr_, r, 0.35 + 0.15 * k), 0.1), at(LAST, beat) * sr_)

    return render_loop(events, n, sr, wet=dict(mix=0.18, seconds=1.5, decay=0.35), seed=303)


def drums2(n, sr):
    """Hats, shaker, anvil and toms: the steam and clockwork of the groove; the toms run down in
    the last bar's second half and the shaker stops with them."""
    r = rng(204)

    def events(buf, sr_):
        for bar in range(4):
            for e in range(8):
                beat = e / 2
                if bar == 3 and beat == 3.5:
                    continue
                open_ = e == 7
                place(buf, pan(hat(sr_, r, open_) * (0.9 if e % 2 else 0.55), 0.35), at(bar, beat) * sr_)
            for s in range(16):
                if s % 2 and not (bar == LAST and s > 13):
                    place(buf, pan(shaker(sr_, r) * (0.45 if s % 4 == 3 else 0.3), -0.4), at(bar, s / 4) * sr_)
            place(buf, pan(0.35 * clink(sr_, r, hz(81)), -0.2), at(bar, 1.5) * sr_)
            if bar % 2:
                place(buf, pan(0.25 * clink(sr_, r, hz(76)), -0.2), at(bar, 3.25) * sr_)
        for k, (beat, m) in enumerate(((2.5, 50), (2.75, 45), (3.0, 43), (3.25, 38))):
            place(buf, pan(0.5 * tom(sr_, r, hz(m)), 0.4 - 0.25 * k), at(LAST, beat) * sr_)

    return render_loop(events, n, sr, wet=dict(mix=0.22, seconds=1.5, decay=0.35), seed=304)


def bass(n, sr):
    """The bass: root, a push on the offbeat, the fifth and the octave, and back to the fifth,
    which the last bar leaves out."""
    r = rng(205)
    pattern = [(0, 1.4, 0), (1.5, 0.45, 0), (2, 0.9, 1), (3, 0.45, 2), (3.5, 0.45, 1)]

    def events(buf, sr_):
        for bar, tones in enumerate(BASS):
            for beat, length, which in pattern[:-1] if bar == LAST else pattern:
                y = bass_note(hz(tones[which]), length * BEAT_S, sr_, r)
                place(buf, stereo(y * (1.0 if beat == 0 else 0.8)), at(bar, beat) * sr_)

    return render_loop(events, n, sr, wet=dict(mix=0.1, seconds=1.0, decay=0.25), seed=305)


def vibes(n, sr):
    """The vibraphone tune over the chords, with a dotted-eighth echo across the stereo field."""
    r = rng(206)

    def events(buf, sr_):
        for bar, phrase in enumerate(VIBES):
            for beat, m in phrase:
                if bar == LAST and beat > 3:  # the last bar's tune ends on its fourth beat
                    continue
                y = vibes_note(hz(m), sr_, r)
                place(buf, pan(y, -0.15), at(bar, beat) * sr_)
                for k in range(1, 4):  # echoes a dotted eighth apart, none into the closing rest
                    if bar == LAST and beat + 0.75 * k >= 3.5:
                        break
                    place(buf, pan(y * 0.35 ** k, 0.6 if k % 2 else -0.6), (at(bar, beat) + 0.75 * k * BEAT_S) * sr_)

    return render_loop(events, n, sr, wet=dict(mix=0.3, seconds=2.5, decay=0.6), seed=306)
