#!/usr/bin/python3
"""Check the encoded sounds in tamsket/sounds/ against the catalogue and against our own rules.

    python3 tools/audio/check.py            # check, and print every file's levels
    python3 tools/audio/check.py --table    # also print the level rows of docs/sounds.md

Each file is decoded with oggdec and must have the catalogue's channel count, rate and exact
number of frames, start and end at silence (no click) and not be silent.  Its levels (levels.py)
must lie in the bands that docs/sounds.md gives for it; every music track must end in a rest, its
last 20 ms below -50 dBFS, and a full pass must play at its documented RMS.  The sting must stay
within 3 dB of the music's loud passages and swell in; the bells must not be the loudest sound.
Finally the whole music with the three loudest effects started together, at every frame of a
pass, must stay below full scale.  Exits non-zero on any failure.
"""

import itertools
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
import system_python  # noqa: E402,F401  (numpy from the system Python)
import numpy as np  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import levels  # noqa: E402
from catalogue import MUSIC, MUSIC_WITH_TICK, SOUNDS  # noqa: E402
from levels import dbfs, decode  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SOUNDS_DIR = os.path.join(ROOT, "tamsket", "sounds")
DOCS = os.path.join(ROOT, "docs", "sounds.md")

STEP_LIMIT = 0.003  # the first and last sample, the step from and into silence: below -50 dBFS
EDGE_SAMPLES = 32  # and the first and last 0.7 ms ...
EDGE_LIMIT = 0.01  # ... below -40 dBFS, where codec noise is all that is left of the fades
QUIET_LIMIT = -50.0  # RMS over the loudest tenth of a second, dBFS
SEAM_MS = 3  # around the loop seam the signal moves no faster than anywhere else in the loop
FRAME = levels.RATE // 60  # the game starts sounds once a frame


def stereo_at_mix_rate(x, rate):
    """As the game's mixer plays it: stereo at 44,100 Hz (the owl is mono at a quarter rate)."""
    if x.shape[1] == 1:
        x = np.repeat(x, 2, axis=1)
    return np.repeat(x, levels.RATE // rate, axis=0) if rate != levels.RATE else x


def worst_start(music, fx):
    """The loudest sample of the looping music with `fx` added, over every frame of a pass at which
    `fx` can start: (peak, start frame)."""
    reps = int(np.ceil((len(fx) + len(music)) / len(music)))
    looped = np.tile(music, (reps, 1))
    return max((np.max(np.abs(looped[k:k + len(fx)] + fx)), k // FRAME) for k in range(0, len(music), FRAME))


def main(argv):
    passed, failed = 0, 0

    def check(ok, what):
        nonlocal passed, failed
        if ok:
            passed += 1
        else:
            failed += 1
            print("  FAIL", what)

    bands = levels.read_bands(DOCS)
    names = {s.name for s in SOUNDS}
    extra = sorted(set(os.listdir(SOUNDS_DIR)) - names) if os.path.isdir(SOUNDS_DIR) else []
    check(not extra, f"files not in the catalogue: {extra}")
    audio, rates, measured = {}, {}, {}
    total = 0
    print(f"{'file':14} {'ch':>2} {'rate':>6} {'frames':>8} {'seconds':>8} {'bytes':>7} {'peak':>7} {'rms':>7}")
    for s in SOUNDS:
        path = os.path.join(SOUNDS_DIR, s.name)
        if not os.path.exists(path):
            check(False, f"{s.name}: missing")
            continue
        info = subprocess.run(["ogginfo", path], capture_output=True, text=True)
        check(info.returncode == 0 and "WARNING" not in info.stdout, f"{s.name}: ogginfo complains")
        ch, rate, frames, width, x = decode(path)
        size = os.path.getsize(path)
        total += size
        audio[s.name], rates[s.name] = x, rate
        music = s.name in MUSIC_WITH_TICK
        peak = levels.peak(x)
        rms = levels.rms(x) if music else levels.loud_rms(x, rate)
        measured[s.name] = (dbfs(peak), dbfs(rms))
        print(f"{s.name:14} {ch:2d} {rate:6d} {frames:8d} {frames / rate:8.3f} {size:7d} {dbfs(peak):7.1f} {dbfs(rms):7.1f}")
        check(ch == s.channels, f"{s.name}: {ch} channels, want {s.channels}")
        check(rate == s.rate, f"{s.name}: rate {rate}, want {s.rate}")
        check(frames == s.frames and len(x) == s.frames, f"{s.name}: {frames} frames, want {s.frames}")
        check(width == 2, f"{s.name}: decoded to {8 * width}-bit")
        loud = dbfs(np.max(levels.windowed_rms(x, rate, 0.1)))
        check(loud > QUIET_LIMIT, f"{s.name}: too quiet, {loud:.1f} dBFS")
        step = max(np.max(np.abs(x[0])), np.max(np.abs(x[-1])))
        head = np.max(np.abs(x[:EDGE_SAMPLES]))
        tail = np.max(np.abs(x[-EDGE_SAMPLES:]))
        check(step < STEP_LIMIT and head < EDGE_LIMIT and tail < EDGE_LIMIT,
              f"{s.name}: clicks at the ends (step {dbfs(step):.1f}, head {dbfs(head):.1f},"
              f" tail {dbfs(tail):.1f} dBFS)")
        if music:
            rest = levels.peak(x[-int(levels.REST_S * rate):])
            check(dbfs(rest) < -50, f"{s.name}: its last 20 ms reach {dbfs(rest):.1f} dBFS")
        band = bands.get(s.name)
        check(band is not None, f"{s.name}: no levels in docs/sounds.md")
        if band:
            check(band[0] <= dbfs(peak) <= band[1], f"{s.name}: peak {dbfs(peak):.1f} dBFS outside {band[:2]}")
            check(band[2] <= dbfs(rms) <= band[3], f"{s.name}: RMS {dbfs(rms):.1f} dBFS outside {band[2:]}")

    if all(n in audio for n in MUSIC_WITH_TICK):
        print("music")
        seam = int(SEAM_MS * levels.RATE / 1000)
        for n in MUSIC_WITH_TICK:
            x = audio[n]
            looped = np.concatenate([x[-seam:], x[:seam]])
            at_seam = np.max(np.abs(np.diff(looped, axis=0)))
            inside = np.max(np.abs(np.diff(x[seam:-seam], axis=0)))
            check(at_seam <= inside, f"{n}: a click at the loop seam ({dbfs(at_seam):.1f} dBFS"
                  f" against {dbfs(inside):.1f} inside)")
        layers = MUSIC[1:] + ["tick.ogg"]
        worst = max(levels.peak(audio[MUSIC[0]] + sum((audio[n] for on, n in zip(picks, layers) if on), 0))
                    for picks in itertools.product((0, 1), repeat=len(layers)))
        print(f"  loudest combination of layers: peak {dbfs(worst):.1f} dBFS")
        for label, tracks in (("a full pass", MUSIC), ("a full pass with the tick", MUSIC_WITH_TICK)):
            mix = sum(audio[n] for n in tracks)
            measured[label] = (dbfs(levels.peak(mix)), dbfs(levels.rms(mix)))
            print(f"  {label}: peak {measured[label][0]:.1f} dBFS, RMS {measured[label][1]:.1f} dBFS,"
                  f" loudest 0.4 s {dbfs(levels.loud_rms(mix)):.1f} dBFS")
            band = bands.get(label)
            check(band is not None and band[2] <= measured[label][1] <= band[3],
                  f"{label}: RMS {measured[label][1]:.1f} dBFS outside {band and band[2:]}")
        full = sum(audio[n] for n in MUSIC)
        print(f"  the base alone: RMS {dbfs(levels.rms(audio[MUSIC[0]])):.1f} dBFS")

        effects = [s.name for s in SOUNDS if s.name not in MUSIC_WITH_TICK and s.name in audio]
        loudness = {n: levels.loud_rms(audio[n], rates[n]) for n in effects}
        music_loud = levels.loud_rms(full)
        sting = audio["evil.ogg"]
        check(dbfs(loudness["evil.ogg"]) <= dbfs(music_loud) + 3,
              f"the sting at {dbfs(loudness['evil.ogg']):.1f} dBFS, over 3 dB above the music's {dbfs(music_loud):.1f}")
        env = levels.windowed_rms(sting, levels.RATE, 0.05, hop=levels.RATE // 100)
        swell = np.argmax(env >= np.max(env) * levels.db(-6)) / 100
        check(swell >= levels.SWELL_S, f"the sting is within 6 dB of its loudest after {swell:.2f} s: it strikes")
        print(f"  the sting: {dbfs(loudness['evil.ogg']):.1f} dBFS against the music's loud passages"
              f" {dbfs(music_loud):.1f}; within 6 dB of its loudest after {swell:.2f} s")
        others = [v for n, v in loudness.items() if n != "bells.ogg"] + [music_loud]
        check(loudness["bells.ogg"] < max(others), "the bells are the loudest sound of the game")
        top = sorted(effects, key=loudness.get, reverse=True)[:3]
        fx = np.zeros((max(len(stereo_at_mix_rate(audio[n], rates[n])) for n in top), 2))
        for n in top:
            y = stereo_at_mix_rate(audio[n], rates[n])
            fx[:len(y)] += y
        peak, frame = worst_start(sum(audio[n] for n in MUSIC_WITH_TICK), fx)
        print(f"  the whole music with {', '.join(top)} started together: at worst (frame {frame} of a pass)"
              f" peak {dbfs(peak):.1f} dBFS")
        check(peak < 32767 / 32768, "the music with the three loudest effects reaches full scale")
    if "--table" in argv:
        print("levels for docs/sounds.md (peak, RMS):")
        for n, (p, r) in measured.items():
            print(f"| {n} | {levels.minus(p)} | {levels.minus(r)} |")
    print(f"total {total} bytes")
    print(f"check: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
