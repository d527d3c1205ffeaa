"""How loud a sound is, measured the same way everywhere (the generator, check.py, the capture of
play, docs/sounds.md): signals are float arrays in [-1, 1), (frames,) or (frames, channels).

- peak: the largest absolute sample, over every channel;
- RMS: the root of the mean square over every sample of every channel (a full-scale sine is
  -3 dBFS);
- loud RMS: the RMS of the loudest `LOUD_S` seconds (the whole sound when shorter), which is how
  loud an effect is while it sounds, whatever silence follows it.
"""

import os
import subprocess
import tempfile
import wave

import numpy as np

from dsp import db  # noqa: F401  (levels.db: dB to a factor, as everywhere in these tools)

RATE = 44100
LOUD_S = 0.4
REST_S = 0.02  # the last 20 ms of a music track: its rest before the next pass
SWELL_S = 0.4  # the sting takes at least this long to come within 6 dB of its loudest 50 ms


def decode(path):
    """An Ogg Vorbis file decoded with oggdec (which, like libvorbisfile, ends the stream at its
    last granule position): channels, rate, frames, sample width and the (frames, channels)
    float samples."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "d.wav")
        subprocess.run(["oggdec", "-Q", "-o", out, path], check=True)
        with wave.open(out, "rb") as w:
            ch, rate, frames, width = w.getnchannels(), w.getframerate(), w.getnframes(), w.getsampwidth()
            data = np.frombuffer(w.readframes(frames), dtype="<i2").astype(float) / 32768.0
    return ch, rate, frames, width, data.reshape(-1, ch)


def minus(v):
    """A level as docs/sounds.md writes it, with a true minus sign."""
    return f"{v:.1f}".replace("-", "\u2212")


def read_bands(path):
    """The level bands of docs/sounds.md: every table row whose cells run
    name | peak | peak band | RMS | RMS band, a band written "-8.0 to -6.5" (either minus sign).
    Returns {name: (peak low, peak high, RMS low, RMS high)}."""
    def band(cell):
        lo, sep, hi = cell.replace("\u2212", "-").partition(" to ")
        return (float(lo), float(hi)) if sep else None

    out = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) >= 5:
                try:
                    p, r = band(cells[2]), band(cells[4])
                except ValueError:
                    continue
                if p and r:
                    out[cells[0].strip("`\"")] = p + r
    return out


def dbfs(v):
    return 20 * np.log10(max(float(v), 1e-10))


def peak(x):
    return float(np.max(np.abs(x))) if len(x) else 0.0


def rms(x):
    return float(np.sqrt(np.mean(np.square(x)))) if len(x) else 0.0


def power(x):
    """Mean square per frame, over the channels."""
    x = np.asarray(x, dtype=float)
    return x * x if x.ndim == 1 else np.mean(x * x, axis=1)


def windowed_rms(x, rate, seconds, hop=None):
    """RMS of consecutive windows of `seconds` (hop: the step, default half a window)."""
    p = power(x)
    win = max(1, int(seconds * rate))
    if len(p) <= win:
        return np.array([np.sqrt(np.mean(p))])
    hop = hop or max(1, win // 2)
    c = np.concatenate([[0.0], np.cumsum(p)])
    starts = np.arange(0, len(p) - win + 1, hop)
    return np.sqrt((c[starts + win] - c[starts]) / win)


def loud_rms(x, rate=RATE):
    return float(np.max(windowed_rms(x, rate, LOUD_S, hop=max(1, rate // 100))))


def clipped(x):
    """Samples at 16-bit full scale: where a summing mixer has saturated."""
    return int(np.count_nonzero(np.abs(x) >= 32767 / 32768))


def describe(x, rate=RATE):
    short = windowed_rms(x, rate, LOUD_S)
    q = np.percentile(short, [10, 50, 90])
    return (f"RMS {dbfs(rms(x)):.1f} dBFS, peak {dbfs(peak(x)):.1f} dBFS, {clipped(x)} samples at full scale; "
            f"{LOUD_S * 1000:.0f} ms RMS: 10% {dbfs(q[0]):.1f}, median {dbfs(q[1]):.1f}, 90% {dbfs(q[2]):.1f},"
            f" loudest {dbfs(np.max(short)):.1f} dBFS")
