#!/usr/bin/python3
"""Listen to the game as a player hears it: the real game in a private X server, its mixer's own
output written to disk by SDL's disk audio driver, the built-in route played on the keyboard.

    python3 tools/audio/capture_play.py [--game build/tamsket] [--seconds 75] [--wav FILE]

The game starts on its menu (music only) and "Play Game" is clicked; then the key events of
tools/level/route.txt are sent at their frame's time (a sixtieth of a second a frame), so the
mouse walks, jumps and sets the machines going and their effects sound over the music. After
--seconds its window is closed. The capture is measured (see levels.py) and the figures
printed; with --wav it is kept as a WAV file. The minute measured is the first in which the player
has control (route frames 800 to 4400, after the opening scene); where its RMS sits against
PLAY_RMS_BAND is reported, and no sample of the capture may reach full scale.

The key events are timed by the wall clock, the game by its own frames, which under a software
X server now and then take longer than a sixtieth of a second: the first two minutes follow the
route, later the mouse drifts off it, so longer captures measure some other play.

Needs Xvfb, openbox, xdotool and wmctrl (the project's test packages) and numpy.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time
import wave

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
import system_python  # noqa: E402,F401  (numpy from the system Python)
import numpy as np  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import levels  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ROUTE = os.path.join(ROOT, "tools", "level", "route.txt")
KEYS = {"left": "Left", "right": "Right", "space": "space"}
FPS = 60
PLAY_BUTTON = (400, 220)
MINUTE = (800, 800 + 60 * FPS)  # route frames: the player's first minute in control
# Where play should sit (RMS, dBFS), and how far below full scale its loudest sample must stay.
PLAY_RMS_BAND = (-18.0, -14.0)
PLAY_PEAK_LIMIT = -0.1


def route_events():
    out = []
    with open(ROUTE) as f:
        for line in f:
            line = line.split("#", 1)[0].split()
            if line:
                out.append((int(line[0]), line[1], line[2] if len(line) > 2 else None))
    return sorted(out, key=lambda e: e[0])


class XServer:
    """A fresh Xvfb on a display it picks itself, with openbox so the game's window takes focus."""

    def __init__(self):
        self.procs = []

    def __enter__(self):
        r, w = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x640x24", "-nolisten", "tcp"],
                                pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        self.procs.append(xvfb)
        with os.fdopen(r) as f:
            display = f.readline().strip()
        if not display:
            raise SystemExit("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + display
        self.procs.append(subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(0.5)
        return self

    def __exit__(self, *exc):
        for p in reversed(self.procs):
            p.terminate()
            p.wait()


def xdo(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def wait_window(name, deadline=30.0):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        wid = xdo("search", "--onlyvisible", "--name", f"^{name}$").split()
        if wid:
            return wid[0]
        time.sleep(0.05)
    raise SystemExit(f"no window named {name}")


def click(wid, x, y):
    xdo("mousemove", "--window", wid, str(x), str(y))
    time.sleep(0.05)
    xdo("mousedown", "1")
    time.sleep(0.1)
    xdo("mouseup", "1")


def capture(game, seconds, raw):
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw, LIBGL_ALWAYS_SOFTWARE="1")
    proc = subprocess.Popen([game], env=env, stderr=subprocess.PIPE, text=True)
    try:
        wid = wait_window("Tamsket")
        opened = time.monotonic()  # the audio device opens with the window
        time.sleep(1.0)
        xdo("windowactivate", "--sync", wid)
        click(wid, *PLAY_BUTTON)
        start = time.monotonic()  # route frame 0
        held = set()
        for frame, what, key in route_events():
            if frame >= seconds * FPS:
                break
            delay = start + frame / FPS - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            k = KEYS[key]
            if what == "down":
                xdo("keydown", k)
                held.add(k)
            elif what == "up":
                xdo("keyup", k)
                held.discard(k)
            elif what == "press":  # down in its frame, up in the next
                xdo("keydown", k)
                time.sleep(1.5 / FPS)
                xdo("keyup", k)
        for k in held:
            xdo("keyup", k)
        rest = start + seconds - time.monotonic()
        if rest > 0:
            time.sleep(rest)
        # closed as a player closes the window; the game ends its frame loop and exits
        subprocess.run(["wmctrl", "-c", "Tamsket"], capture_output=True)
        proc.wait(timeout=30)
    finally:
        if proc.poll() is None:
            proc.terminate()
            proc.wait()
    if proc.returncode != 0:
        raise SystemExit(f"the game ended with {proc.returncode}: {proc.stderr.read()}")
    return start - opened


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "tamsket"))
    ap.add_argument("--seconds", type=float, default=75.0, help="seconds of play after Play Game")
    ap.add_argument("--wav", help="keep the capture here as 16-bit stereo WAV")
    args = ap.parse_args(argv)
    with tempfile.TemporaryDirectory() as tmp, XServer():
        raw = os.path.join(tmp, "play.raw")
        lead = capture(args.game, args.seconds, raw)
        x = np.fromfile(raw, dtype="<i2").astype(float).reshape(-1, 2) / 32768.0
    if args.wav:
        with wave.open(args.wav, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(levels.RATE)
            w.writeframes(np.round(x * 32768).clip(-32768, 32767).astype("<i2").tobytes())
    start = int(lead * levels.RATE)
    play = x[start:start + int(args.seconds * levels.RATE)]
    a, b = (start + int(f / FPS * levels.RATE) for f in MINUTE)
    minute = x[a:b]
    print(f"captured {len(x) / levels.RATE:.1f} s; the menu for the first {lead:.1f} s, then play")
    ok = True
    for what, part in ((f"all of play ({len(play) / levels.RATE:.0f} s)", play),
                       (f"the first minute in control (route frames {MINUTE[0]}-{MINUTE[1]})", minute)):
        print(f"  {what}: " + levels.describe(part))
    lo, hi = PLAY_RMS_BAND
    rms = levels.dbfs(levels.rms(minute))
    peak = levels.dbfs(levels.peak(x))
    clipped = levels.clipped(x)
    if len(minute) < 59 * levels.RATE:
        print("  FAIL: the capture holds no whole minute of play")
        ok = False
    where = "within" if lo <= rms <= hi else "below" if rms < lo else "above"
    print(f"  the minute of play sits at {rms:.1f} dBFS RMS: {where} the band of {lo:g} to {hi:g}")
    if clipped or peak > PLAY_PEAK_LIMIT:
        print(f"  FAIL: the capture peaks at {peak:.1f} dBFS with {clipped} samples at full scale")
        ok = False
    print("capture: ok" if ok else "capture: FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
