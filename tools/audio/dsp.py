"""Small synthesis toolkit on numpy arrays: oscillators, envelopes, zero-phase and time-varying
filters, modal resonators, convolution reverb.  Signals are float arrays, mono (n,) or stereo (n, 2).
Everything is deterministic: each sound draws from its own seeded generator.
"""

import numpy as np

SR = 44100


def rng(seed):
    return np.random.default_rng(seed)


def times(n, sr=SR):
    return np.arange(n) / sr


def db(x):
    return 10.0 ** (x / 20.0)


# ---------------------------------------------------------------- envelopes


def fade(x, sr, fade_in=0.004, fade_out=0.004):
    """Raised-cosine fade at both ends, so a sound starts and stops at exactly zero."""
    y = np.array(x, dtype=float)
    for seconds, at_end in ((fade_in, False), (fade_out, True)):
        k = max(2, int(seconds * sr))
        k = min(k, len(y))
        ramp = 0.5 - 0.5 * np.cos(np.linspace(0.0, np.pi, k))
        ramp[0] = 0.0
        if at_end:
            ramp = ramp[::-1]
            y[-k:] = (y[-k:].T * ramp).T
        else:
            y[:k] = (y[:k].T * ramp).T
    return y


def adsr(n, sr, a, d, s, r, hold=None):
    """Attack/decay/sustain/release over n samples; the release starts at `hold` seconds
    (default: so that it ends with the buffer)."""
    t = times(n, sr)
    if hold is None:
        hold = n / sr - r
    env = np.where(t < a, t / max(a, 1e-9), s + (1 - s) * np.exp(-(t - a) / max(d, 1e-9)))
    rel = np.clip((t - hold) / max(r, 1e-9), 0.0, 1.0)
    env = env * (0.5 + 0.5 * np.cos(np.pi * rel))
    return env


def perc(n, sr, attack, decay):
    """Short linear attack then exponential decay (time constant `decay` seconds)."""
    t = times(n, sr)
    return np.minimum(t / max(attack, 1e-9), 1.0) * np.exp(-np.maximum(t - attack, 0) / decay)


def smooth_noise(n, sr, rate, r):
    """Random slow control signal in about [-1, 1], changing at roughly `rate` Hz."""
    k = int(n / sr * rate) + 4
    pts = r.uniform(-1, 1, k)
    xs = np.linspace(0, k - 3, n)
    i = xs.astype(int)
    f = xs - i
    # cosine interpolation between random points
    w = 0.5 - 0.5 * np.cos(np.pi * f)
    return pts[i] * (1 - w) + pts[i + 1] * w


# ---------------------------------------------------------------- oscillators


def osc(freq, sr=SR, phase=0.0):
    """Sine from an instantaneous frequency array (Hz)."""
    ph = 2 * np.pi * np.cumsum(freq) / sr + phase
    return np.sin(ph)


def phase_of(freq, sr=SR):
    return 2 * np.pi * np.cumsum(freq) / sr


def additive(t, f0, amps, detune=None, phases=None, sr=SR):
    """Sum of harmonics k*f0 with given amplitudes, dropping any above 0.45*sr."""
    y = np.zeros_like(t)
    for k, a in enumerate(amps, start=1):
        f = f0 * k * (1.0 if detune is None else detune[k - 1])
        if f >= 0.45 * sr or a == 0:
            continue
        p = 0.0 if phases is None else phases[k - 1]
        y += a * np.sin(2 * np.pi * f * t + p)
    return y


def modes(t, freqs, decays, amps, phases=None):
    """Struck modal resonator: decaying sinusoids (metal, bells, wood, glass)."""
    y = np.zeros_like(t)
    for i, (f, d, a) in enumerate(zip(freqs, decays, amps)):
        p = 0.0 if phases is None else phases[i]
        y += a * np.exp(-t / d) * np.sin(2 * np.pi * f * t + p)
    return y


# ---------------------------------------------------------------- filters


def _nfft(n):
    return 1 << int(np.ceil(np.log2(max(n, 2))))


def spectral(x, sr, gain):
    """Zero-phase filter: multiply the spectrum by gain(freqs).  Works on (n,) or (n, ch)."""
    x = np.asarray(x, dtype=float)
    n = x.shape[0]
    N = _nfft(n + 4096)
    f = np.fft.rfftfreq(N, 1.0 / sr)
    g = gain(f)
    X = np.fft.rfft(x, N, axis=0)
    if x.ndim == 2:
        g = g[:, None]
    return np.fft.irfft(X * g, N, axis=0)[:n]


def lp(f, fc, order=2):
    return 1.0 / np.sqrt(1.0 + (f / fc) ** (2 * order))


def hp(f, fc, order=2):
    with np.errstate(divide="ignore"):
        r = np.where(f > 0, fc / np.maximum(f, 1e-9), 1e9)
    return 1.0 / np.sqrt(1.0 + r ** (2 * order))


def bp(f, fc, q):
    """Resonant band-pass magnitude, unity at fc."""
    fr = np.maximum(f, 1e-6) / fc
    return 1.0 / np.sqrt(1.0 + (q * (fr - 1.0 / fr)) ** 2)


def lowpass(x, sr, fc, order=2):
    return spectral(x, sr, lambda f: lp(f, fc, order))


def highpass(x, sr, fc, order=2):
    return spectral(x, sr, lambda f: hp(f, fc, order))


def bandpass(x, sr, fc, q):
    return spectral(x, sr, lambda f: bp(f, fc, q))


def stft_filter(x, sr, gain, nfft=1024):
    """Time-varying zero-phase filter.  gain(t, f) gets column t (frames, 1) and row f (1, bins)
    and returns a (frames, bins) gain matrix.  Overlap-add with Hann windows at a quarter hop."""
    x = np.asarray(x, dtype=float)
    hop = nfft // 4
    n = len(x)
    pad = nfft
    xp = np.concatenate([np.zeros(pad), x, np.zeros(pad + nfft)])
    count = (len(xp) - nfft) // hop + 1
    win = np.hanning(nfft + 1)[:-1]
    idx = np.arange(nfft)[None, :] + hop * np.arange(count)[:, None]
    frames = xp[idx] * win
    X = np.fft.rfft(frames, axis=1)
    tc = ((np.arange(count) * hop + nfft / 2 - pad) / sr)[:, None]
    fr = np.fft.rfftfreq(nfft, 1.0 / sr)[None, :]
    Y = np.fft.irfft(X * gain(tc, fr), nfft, axis=1) * win
    out = np.zeros(len(xp))
    norm = np.zeros(len(xp))
    np.add.at(out, idx, Y)
    np.add.at(norm, idx, np.broadcast_to(win * win, Y.shape))
    out = out / np.maximum(norm, 1e-3)
    return out[pad:pad + n]


def convolve(x, h):
    """Linear convolution, truncated to len(x)."""
    n = len(x)
    N = _nfft(n + len(h))
    return np.fft.irfft(np.fft.rfft(x, N) * np.fft.rfft(h, N), N)[:n]


# ---------------------------------------------------------------- space


def reverb_ir(sr, seconds, decay, r, bright=6000.0, dark=1500.0, predelay=0.01):
    """Stereo impulse response: decaying noise that darkens as it decays (stone rooms)."""
    n = int(seconds * sr)
    t = times(n, sr)
    irs = []
    for ch in range(2):
        noise = r.standard_normal(n)
        hi = lowpass(noise, sr, bright, 1) * np.exp(-t / (decay * 0.45))
        lo = lowpass(noise, sr, dark, 1) * np.exp(-t / decay)
        ir = hi + lo
        ir[: int(predelay * sr)] = 0.0
        ir = fade(ir, sr, 0.002, 0.05)
        irs.append(ir / np.sqrt(np.sum(ir * ir)))
    return irs


def reverb(x, sr, r, mix=0.3, seconds=2.5, decay=0.6, bright=6000.0, dark=1500.0, predelay=0.012):
    """Mono or stereo in, stereo out: dry plus a wet convolution with a synthetic room."""
    irs = reverb_ir(sr, seconds, decay, r, bright, dark, predelay)
    x = np.asarray(x, dtype=float)
    if x.ndim == 1:
        x = np.stack([x, x], axis=1)
    wet = np.stack([convolve(x[:, c], irs[c]) for c in range(2)], axis=1)
    return x * (1 - mix) + wet * mix * 2.0


def pan(x, p):
    """Mono to stereo, p in [-1 (left), 1 (right)], constant power."""
    a = (p + 1) * np.pi / 4
    return np.stack([x * np.cos(a), x * np.sin(a)], axis=1)


def stereo(x):
    return np.stack([x, x], axis=1) if x.ndim == 1 else x


def place(buf, sig, start):
    """Add sig into buf at sample `start`, clipping to the buffer."""
    start = int(round(start))
    if start >= len(buf):
        return
    end = min(len(buf), start + len(sig))
    if start < 0:
        sig = sig[-start:]
        end = min(len(buf), len(sig))
        start = 0
    buf[start:end] += sig[: end - start]


def soft_clip(x, drive=1.0):
    return np.tanh(x * drive) / np.tanh(drive)


def running_min(g, k):
    """Minimum of g over the k samples centred on each sample (k odd), edges held."""
    h = k // 2
    padded = np.concatenate([np.full(h, g[0]), g, np.full(h, g[-1])])
    out = padded.copy()
    span = 1
    while span * 2 <= k:  # out[i] = min(padded[i : i + span]), span doubling
        out[:-span] = np.minimum(out[:-span], out[span:])
        span *= 2
    rest = k - span  # the two overlapping power-of-two windows cover k
    out = np.minimum(out[:len(padded) - rest], out[rest:]) if rest else out
    return out[:len(g)]


def limit(x, sr, reduce_db, window=0.006):
    """Take the loudest peaks down by up to `reduce_db` dB, smoothly: a look-ahead peak limiter
    whose gain is the running minimum of the gain each sample needs, averaged over the same
    window, so it never lets a peak through and never steps.  Returns the limited signal, its
    peak `reduce_db` below the original one."""
    x = np.asarray(x, dtype=float)
    a = np.abs(x) if x.ndim == 1 else np.max(np.abs(x), axis=1)
    ceiling = np.max(a) * db(-reduce_db)
    need = np.minimum(1.0, ceiling / np.maximum(a, 1e-12))
    return x * limiter_gain(need, sr, window) if x.ndim == 1 else x * limiter_gain(need, sr, window)[:, None]


def limiter_gain(need, sr, window):
    """A smooth gain that stays at or below `need` (the gain each sample needs) everywhere: the
    running minimum over `window` seconds, averaged by a Hann window of the same length."""
    k = max(3, int(window * sr) | 1)
    h = k // 2
    w = np.hanning(k + 2)[1:-1]
    m = running_min(need, k)
    m = np.concatenate([np.full(h, m[0]), m, np.full(h, m[-1])])
    return np.minimum(np.convolve(m, w / np.sum(w), mode="valid"), 1.0)


# ---------------------------------------------------------------- loops


def loop_freq(f, n, sr=SR):
    """The frequency nearest f that fits a whole number of cycles into n samples."""
    return max(1, round(f * n / sr)) * sr / n


def circular(x, sr, gain):
    """Zero-phase filter of one period of a periodic signal: the result stays periodic."""
    n = len(x)
    return np.fft.irfft(np.fft.rfft(x) * gain(np.fft.rfftfreq(n, 1.0 / sr)), n)


def periodic_noise(n, sr, gain, r):
    """Filtered noise that repeats seamlessly every n samples."""
    return circular(r.standard_normal(n), sr, gain)


def periodic_lfo(n, sr, rate, r):
    """Random slow control signal in about [-1, 1] that repeats every n samples."""
    k = max(2, int(round(n / sr * rate)))
    pts = r.uniform(-1, 1, k)
    xs = np.arange(n) * k / n
    i = xs.astype(int)
    w = 0.5 - 0.5 * np.cos(np.pi * (xs - i))
    return pts[i % k] * (1 - w) + pts[(i + 1) % k] * w


def loop_render(n, sr, events=None, bed=None, wet=None, seed=0, tail_s=4.0, fold=True):
    """A sound that repeats seamlessly every n samples.  events(buf, sr) adds sounds that start
    within the first n samples of a longer buffer and may ring on past it; bed(n, sr) returns a
    signal that is itself periodic in n (steady noise, whole-cycle tones).  The room is added,
    then everything past n is folded back onto the start: the result is exactly one period of
    the same thing played forever.  With fold=False what rings past n is dropped instead (for a
    sound that comes to rest before its end)."""
    tail = int(tail_s * sr)
    buf = np.zeros((n + tail, 2))
    if events:
        events(buf, sr)
    if bed:
        buf[:n] += stereo(bed(n, sr))
    if wet:
        buf = reverb(buf, sr, rng(seed), **wet)
    out = buf[:n].copy()
    rest = buf[n:] if fold else buf[:0]
    while len(rest):
        k = min(n, len(rest))
        out[:k] += rest[:k]
        rest = rest[k:]
    return out
