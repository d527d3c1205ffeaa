#!/bin/bash
# The SDL window under Xvfb (Mesa's software OpenGL) draws the same scene as the headless back end,
# paces itself at 60 frames per second on a display that reports no refresh rate, has its title,
# and reads the keyboard and the mouse, taps shorter than a frame included.
probe="$(dirname "${TAMSKET_SIM:?}")/gfx_probe"
out="${TAMSKET_ARTIFACTS:-/tmp}/gfx_window"
mkdir -p "$out"
[ -x "$probe" ] || { echo "gfx_probe not built at $probe"; exit 1; }

source "$(dirname "$0")/lib.sh"
set +e
start_x 1024x640
export SDL_VIDEODRIVER=x11

failed=0
check() {  # name, then the command
    local name=$1; shift
    if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failed=1; fi
}

check "headless scene" "$probe" scene headless "$out/headless.png"
check "window scene" "$probe" scene window "$out/window.png"
check "the two scenes match" "$probe" compare "$out/window.png" "$out/headless.png"
check "60 frames per second without vsync" "$probe" pace

# The probe reports its input until it is closed; each check waits for the report it needs.
"$probe" input $((WAIT_LIMIT * 3)) >"$out/input.txt" &
probe_pid=$!
PIDS+=($probe_pid)
reported() {
    SEEN="the probe's last report: $(tail -1 "$out/input.txt")"
    grep -q "$1" "$out/input.txt"
}
(
    set -e
    wait_window "gfx probe input"
    wait_for "the probe's first frame" reported '^ready$'
    # A click and a tap of Left, each pressed and released at once; two presses of space; Right
    # held for a while.
    xdotool mousemove --window "$WID" 40 30 click 1
    xdotool key --window "$WID" space
    xdotool key --window "$WID" space
    xdotool key --window "$WID" Left
    xdotool keydown --window "$WID" Right
    sleep 0.3
    xdotool keyup --window "$WID" Right
    wait_for "the probe to see the input" reported \
        "^space=2 click=1 mouse_down_frames=1 left_down_frames=1 right_held=1 mouse=40,30$"
)
check "title, two space presses, a quick click and a tap each held one frame, right held" test $? -eq 0
kill "$probe_pid"
wait "$probe_pid"
cat "$out/input.txt"
exit $failed
