#!/usr/bin/python3
"""Check the encoded sounds in tamsket/sounds/ against the catalogue and against our own rules.

    python3 tools/audio/check.py

Each file is decoded with oggdec (which, like libvorbisfile, ends the stream at its last granule
position) and must have the catalogue's channel count, rate and exact number of frames.  Then the
decoded audio must start and end at silence (no click), stay clear of full scale, and not be
silent; the music layers must loop without a level jump at the seam, and every way the game can
combine them (base, any of the five layers, the tick), even with the three loudest effects on
top, must stay below full scale.  Exits non-zero on any failure.
"""

import itertools
import os
import subprocess
import sys
import tempfile
import wave

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
import system_python  # noqa: E402,F401  (numpy from the system Python)
import numpy as np  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from catalogue import MUSIC, MUSIC_WITH_TICK, SOUNDS  # noqa: E402

SOUNDS_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "tamsket", "sounds"))

STEP_LIMIT = 0.003  # the first and last sample, the step from and into silence: below -50 dBFS
EDGE_SAMPLES = 32  # and the first and last 0.7 ms ...
EDGE_LIMIT = 0.01  # ... below -40 dBFS, where codec noise is all that is left of the fades
PEAK_LIMIT = 0.5  # no single sound above -6 dBFS
QUIET_LIMIT = -50.0  # RMS over the loudest tenth of a second, dBFS
MIX_LIMIT = 0.98  # music plus three effects at their peaks
SEAM_MS = 3  # around the loop seam the signal moves no faster than anywhere else in the loop


def decode(path):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "d.wav")
        subprocess.run(["oggdec", "-Q", "-o", out, path], check=True)
        with wave.open(out, "rb") as w:
            ch, rate, frames, width = w.getnchannels(), w.getframerate(), w.getnframes(), w.getsampwidth()
            data = np.frombuffer(w.readframes(frames), dtype="<i2").astype(float) / 32768.0
    return ch, rate, frames, width, data.reshape(-1, ch)


def dbfs(x):
    return 20 * np.log10(max(x, 1e-9))


def main():
    passed, failed = 0, 0

    def check(ok, what):
        nonlocal passed, failed
        if ok:
            passed += 1
        else:
            failed += 1
            print("  FAIL", what)

    names = {s.name for s in SOUNDS}
    extra = sorted(set(os.listdir(SOUNDS_DIR)) - names) if os.path.isdir(SOUNDS_DIR) else []
    check(not extra, f"files not in the catalogue: {extra}")
    audio = {}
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
        audio[s.name] = x
        peak = np.max(np.abs(x))
        win = max(1, rate // 10)
        power = np.convolve(np.mean(x * x, axis=1), np.ones(win) / win, mode="valid")
        loud = dbfs(np.sqrt(np.max(power)))
        print(f"{s.name:14} {ch:2d} {rate:6d} {frames:8d} {frames / rate:8.3f} {size:7d} {dbfs(peak):7.1f} {loud:7.1f}")
        check(ch == s.channels, f"{s.name}: {ch} channels, want {s.channels}")
        check(rate == s.rate, f"{s.name}: rate {rate}, want {s.rate}")
        check(frames == s.frames and len(x) == s.frames, f"{s.name}: {frames} frames, want {s.frames}")
        check(width == 2, f"{s.name}: decoded to {8 * width}-bit")
        check(peak < PEAK_LIMIT, f"{s.name}: peak {dbfs(peak):.1f} dBFS")
        check(loud > QUIET_LIMIT, f"{s.name}: too quiet, {loud:.1f} dBFS")
        step = max(np.max(np.abs(x[0])), np.max(np.abs(x[-1])))
        head = np.max(np.abs(x[:EDGE_SAMPLES]))
        tail = np.max(np.abs(x[-EDGE_SAMPLES:]))
        check(step < STEP_LIMIT and head < EDGE_LIMIT and tail < EDGE_LIMIT,
              f"{s.name}: clicks at the ends (step {dbfs(step):.1f}, head {dbfs(head):.1f},"
              f" tail {dbfs(tail):.1f} dBFS)")

    if all(n in audio for n in MUSIC_WITH_TICK):
        print("music")
        seam = int(SEAM_MS * 44100 / 1000)
        for n in MUSIC_WITH_TICK:
            x = audio[n]
            looped = np.concatenate([x[-seam:], x[:seam]])
            at_seam = np.max(np.abs(np.diff(looped, axis=0)))
            inside = np.max(np.abs(np.diff(x[seam:-seam], axis=0)))
            check(at_seam <= inside, f"{n}: a click at the loop seam ({dbfs(at_seam):.1f} dBFS"
                  f" against {dbfs(inside):.1f} inside)")
        layers = MUSIC[1:]
        worst = 0.0
        for picks in itertools.product((0, 1), repeat=len(layers) + 1):
            mix = audio[MUSIC[0]].copy()
            for on, n in zip(picks, layers + ["tick.ogg"]):
                if on:
                    mix += audio[n]
            worst = max(worst, np.max(np.abs(mix)))
        effects = sorted((np.max(np.abs(audio[s.name])) for s in SOUNDS
                          if s.name not in MUSIC_WITH_TICK and s.name in audio), reverse=True)
        print(f"  loudest combination of layers {dbfs(worst):.1f} dBFS; with the three loudest effects"
              f" at their peaks {dbfs(worst + sum(effects[:3])):.1f} dBFS")
        check(worst + sum(effects[:3]) < MIX_LIMIT, "music plus three effects can clip")
        rms = np.sqrt(np.mean(sum(audio[n] for n in MUSIC_WITH_TICK) ** 2))
        print(f"  all seven layers: rms {dbfs(rms):.1f} dBFS; base alone {dbfs(np.sqrt(np.mean(audio[MUSIC[0]] ** 2))):.1f} dBFS")
    print(f"total {total} bytes")
    print(f"check: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
