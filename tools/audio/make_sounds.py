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
from catalogue import MUSIC, MUSIC_WITH_TICK, SOUNDS, BY_NAME  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "tamsket", "sounds")
QUALITY = "3"

# Effects: how loud each one is while it sounds (the RMS of its loudest 0.4 s, dBFS), how many dB
# the limiter takes off its loudest peaks first, the highest its decoded peak may be (dBFS), and
# the fades at start and end (seconds).  The limiter is for struck, tonal and swelling sounds,
# where it gives more body for the same peak; noise (water, steam, air, grit) gets none, since
# the codec gives noise back its peaks anyway, so a noisy effect plays below its loudness where
# its peak would pass the ceiling.  The music's full pass plays at PASS_RMS, and the effects sit
# around it.  Some effects are set for how the built-in level plays them: two plates tapped in the
# same frame, a lever the player stands on thrown again every few frames, and machine and
# machine2 started from several chains and pistons at once add up in phase (eight machines are
# 18 dB louder than one), so those have lower peaks.
EFFECTS = {
    "door": (-16.5, 3, -7, 0.003, 0.3), "lever": (-18, 4, -10, 0.002, 0.1),
    "crank": (-22, 8, -12, 0.002, 0.05), "clank": (-17.5, 3, -7, 0.001, 0.04),
    "spring": (-19, 6, -7, 0.005, 0.05), "collapse": (-16, 3, -7, 0.003, 0.5),
    "button": (-24, 7, -8, 0.002, 0.05), "coins": (-19, 3, -7, 0.002, 0.1),
    "bells": (-18, 2, -7, 0.003, 0.2), "turbo": (-19.5, 0, -7, 0.01, 0.1),
    "water": (-19, 0, -7, 0.01, 0.01), "machine": (-34.5, 3, -24, 0.01, 0.1),
    "machine2": (-35, 3, -23, 0.01, 0.01), "owl": (-18, 1, -7, 0.005, 0.02),
    "mouse": (-19, 4, -11, 0.002, 0.006), "roll": (-19, 2, -7, 0.01, 0.01),
    "buzz": (-20, 2, -7, 0.02, 0.02), "flap": (-20, 3, -7, 0.002, 0.05),
    "tap": (-23, 8, -12, 0.001, 0.05), "shovel": (-19.5, 0, -7, 0.005, 0.1),
    "fan": (-20, 0, -7, 0.01, 0.01), "furnace": (-17, 2, -7, 0.005, 0.3),
    "evil": (-19, 1, -7, 0.003, 0.2),
}

# Music: each layer's loudness relative to the base (dB, by RMS), how many dB the limiter takes
# off its loudest peaks first and over what window (seconds; longer for held tones, so the
# limiter never roughens them); the base with all five random layers then plays at PASS_RMS.
BALANCE = {"ambient": (0, 4, 0.02), "organ": (-6.5, 3, 0.02), "drums1": (-4.5, 8, 0.006),
           "drums2": (-12, 10, 0.006), "bass": (-5.5, 1, 0.01), "vibes": (-8.5, 3, 0.01), "tick": (-17, 12, 0.006)}
PASS_RMS = -19.0
# ... and all seven together peak no higher than MUSIC_PEAK: one gentle limiter over the seven
# takes the few moments where the drums, the bass and a swelling chord coincide down a few dB,
# with the same gain on every layer, so that no layer moves against another.
MUSIC_PEAK = -8.5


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
    from dsp import db, fade, limit
    from levels import loud_rms, peak

    loud, reduce_db, ceiling, fin, fout = EFFECTS[stem(name)]
    rate = BY_NAME[name].rate
    y = fade(y, rate, fin, fout)
    if reduce_db:
        y = limit(y, rate, reduce_db)
    return y * min(db(loud) / loud_rms(y, rate), db(ceiling) / peak(y))


def level_music(tracks):
    from dsp import db, limit, limiter_gain

    def rms(y):
        return np.sqrt(np.mean(y * y))

    limited = {n: limit(y, BY_NAME[n].rate, *BALANCE[stem(n)][1:]) for n, y in tracks.items()}
    base = rms(limited["ambient.ogg"])
    out = {n: y * (db(BALANCE[stem(n)][0]) * base / rms(y)) for n, y in limited.items()}
    for _ in range(3):  # the level and the limiter over all seven settle together in a few rounds
        k = db(PASS_RMS) / rms(sum(out[n] for n in MUSIC))
        mix = np.max(np.abs(sum(out.values()) * k), axis=1)
        g = k * limiter_gain(np.minimum(1.0, db(MUSIC_PEAK) / np.maximum(mix, 1e-12)), 44100, 0.01)
        out = {n: y * g[:, None] for n, y in out.items()}
    return out


def render(wanted):
    """The levelled float signals of the wanted sounds; the music tracks are levelled together,
    so any of them brings all seven."""
    if any(w in MUSIC_WITH_TICK for w in wanted):
        wanted = list(dict.fromkeys(wanted + MUSIC_WITH_TICK))
    with Pool(min(len(wanted), os.cpu_count() or 1)) as pool:
        rendered = dict(pool.map(synth, wanted))
    tracks = {n: y for n, y in rendered.items() if n in MUSIC_WITH_TICK}
    if tracks:
        rendered.update(level_music(tracks))
    for name, y in rendered.items():
        if name not in MUSIC_WITH_TICK:
            rendered[name] = level_effect(name, y)
    return rendered


def write_wav(path, y, rate):
    pcm = np.clip(np.round(y * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1 if pcm.ndim == 1 else pcm.shape[1])
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def encode(name, y, wav_dir):
    """Writes the file; an effect whose decoded peak comes out above its ceiling (the codec moves
    peaks a little, noise most) is scaled down by the difference and written again."""
    from levels import decode, peak

    s = BY_NAME[name]
    serial = str(1000 + [x.name for x in SOUNDS].index(name))
    path = os.path.join(OUT, name)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(wav_dir or tmp, stem(name) + ".wav")
        for _ in range(3):
            write_wav(wav, y, s.rate)
            subprocess.run(["oggenc", "-Q", "-q", QUALITY, "-s", serial, "-o", path, wav], check=True)
            if name in MUSIC_WITH_TICK:
                break
            over = peak(decode(path)[4]) / 10 ** (EFFECTS[stem(name)][2] / 20)
            if over <= 1.0:
                break
            y = y / (over * 1.003)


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
    os.makedirs(OUT, exist_ok=True)
    rendered = render(wanted)
    with Pool(min(len(rendered), os.cpu_count() or 1)) as pool:
        pool.starmap(encode, [(n, y, wav_dir) for n, y in rendered.items()])
    for n in rendered:
        print(f"{n:14} {os.path.getsize(os.path.join(OUT, n)):8d} bytes")


if __name__ == "__main__":
    main(sys.argv[1:])
