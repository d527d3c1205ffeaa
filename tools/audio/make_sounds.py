#!/usr/bin/python3
"""Regenerate every sound of the game into tamsket/sounds/.

    python3 tools/audio/make_sounds.py            # all 30 files
    python3 tools/audio/make_sounds.py door owl   # only these (names without .ogg)
    python3 tools/audio/make_sounds.py --wav DIR  # also keep the 16-bit WAV masters in DIR

Each sound is synthesised from scratch (numpy), set to its level, written as 16-bit PCM and
encoded with oggenc at a fixed quality and a fixed stream serial, so the same sources give the
same files.  oggenc records the exact length in the last granule position, so the decoded sound
has exactly the catalogue's number of frames; check.py verifies that.
"""

import os
import subprocess
import sys
import tempfile
import wave
from multiprocessing import Pool

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
import system_python  # noqa: E402,F401  (numpy from the system Python)
import numpy as np  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import effects  # noqa: E402
import music  # noqa: E402
from catalogue import MUSIC_WITH_TICK, SOUNDS, BY_NAME  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "tamsket", "sounds")
QUALITY = "3"

# Effects: peak level, and the fades at start and end (seconds).  The peaks leave room for the
# whole music plus three effects at once; quiet, small things are set lower.
EFFECTS = {
    "door": (0.24, 0.003, 0.3), "lever": (0.22, 0.002, 0.1), "crank": (0.18, 0.002, 0.03),
    "clank": (0.22, 0.001, 0.04), "spring": (0.2, 0.002, 0.05), "collapse": (0.24, 0.003, 0.5),
    "button": (0.15, 0.002, 0.05), "coins": (0.18, 0.002, 0.1), "bells": (0.24, 0.003, 0.2),
    "turbo": (0.2, 0.01, 0.1), "water": (0.15, 0.01, 0.01), "machine": (0.2, 0.01, 0.1),
    "machine2": (0.2, 0.01, 0.01), "owl": (0.14, 0.005, 0.02), "mouse": (0.13, 0.002, 0.006),
    "roll": (0.18, 0.01, 0.01), "buzz": (0.11, 0.01, 0.01), "flap": (0.17, 0.002, 0.05),
    "tap": (0.16, 0.001, 0.05), "shovel": (0.18, 0.005, 0.1), "fan": (0.13, 0.01, 0.01),
    "furnace": (0.22, 0.005, 0.3), "evil": (0.18, 0.003, 0.2),
}

# Music: the loudness of each layer relative to the base (by RMS); the seven together peak at
# MUSIC_PEAK.
BALANCE = {"ambient": 1.0, "organ": 0.75, "drums1": 0.95, "drums2": 0.5, "bass": 0.85,
           "vibes": 0.6, "tick": 0.35}
MUSIC_PEAK = 0.24


def stem(name):
    return name[:-4]


def synth(name):
    s = BY_NAME[name]
    key = stem(name)
    fn = getattr(music, key, None) if name in MUSIC_WITH_TICK and key != "tick" else getattr(effects, key)
    y = np.asarray(fn(s.frames, s.rate), dtype=float)
    want = (s.frames,) if s.channels == 1 else (s.frames, 2)
    if y.shape != want:
        raise SystemExit(f"{name}: rendered {y.shape}, catalogue wants {want}")
    if not np.all(np.isfinite(y)):
        raise SystemExit(f"{name}: rendered non-finite samples")
    return name, y


def level_effect(name, y):
    from dsp import fade, normalize

    peak, fin, fout = EFFECTS[stem(name)]
    return normalize(fade(y, BY_NAME[name].rate, fin, fout), peak)


def level_music(tracks):
    def rms(y):
        return np.sqrt(np.mean(y * y))

    base = rms(tracks["ambient.ogg"])
    scaled = {n: y * (BALANCE[stem(n)] * base / rms(y)) for n, y in tracks.items()}
    total = np.max(np.abs(sum(scaled.values())))
    return {n: y * (MUSIC_PEAK / total) for n, y in scaled.items()}


def write_wav(path, y, rate):
    pcm = np.clip(np.round(y * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1 if pcm.ndim == 1 else pcm.shape[1])
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def encode(name, y, wav_dir):
    s = BY_NAME[name]
    serial = str(1000 + [x.name for x in SOUNDS].index(name))
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(wav_dir or tmp, stem(name) + ".wav")
        write_wav(wav, y, s.rate)
        subprocess.run(["oggenc", "-Q", "-q", QUALITY, "-s", serial, "-o", os.path.join(OUT, name), wav],
                       check=True)


def main(argv):
    wav_dir = None
    if "--wav" in argv:
        i = argv.index("--wav")
        wav_dir = argv[i + 1]
        del argv[i:i + 2]
        os.makedirs(wav_dir, exist_ok=True)
    wanted = [a if a.endswith(".ogg") else a + ".ogg" for a in argv] or [s.name for s in SOUNDS]
    for w in wanted:
        if w not in BY_NAME:
            raise SystemExit(f"unknown sound {w}")
    # the music layers are levelled together, so any of them means all of them
    if any(w in MUSIC_WITH_TICK for w in wanted):
        wanted = list(dict.fromkeys(wanted + MUSIC_WITH_TICK))
    os.makedirs(OUT, exist_ok=True)
    with Pool(min(len(wanted), os.cpu_count() or 1)) as pool:
        rendered = dict(pool.map(synth, wanted))
    tracks = {n: y for n, y in rendered.items() if n in MUSIC_WITH_TICK}
    if tracks:
        rendered.update(level_music(tracks))
    for name, y in rendered.items():
        if name not in MUSIC_WITH_TICK:
            rendered[name] = level_effect(name, y)
    with Pool(min(len(wanted), os.cpu_count() or 1)) as pool:
        pool.starmap(encode, [(n, rendered[n], wav_dir) for n in wanted])
    for n in wanted:
        print(f"{n:14} {os.path.getsize(os.path.join(OUT, n)):8d} bytes")


if __name__ == "__main__":
    main(sys.argv[1:])
