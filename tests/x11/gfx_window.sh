#!/bin/bash
# The SDL window under Xvfb (Mesa's software OpenGL) draws the same scene as the headless back end,
# paces itself at 60 frames per second on a display that reports no refresh rate, has its title,
# and reads the keyboard and the mouse.
probe="$(dirname "${TAMSKET_SIM:?}")/gfx_probe"
out="${TAMSKET_ARTIFACTS:-/tmp}/gfx_window"
mkdir -p "$out"
[ -x "$probe" ] || { echo "gfx_probe not built at $probe"; exit 1; }

source "$(dirname "$0")/lib.sh"
set +e
start_x 1024x640
export SDL_VIDEODRIVER=x11

fail=0
check() {  # name, then the command
    local name=$1; shift
    if "$@"; then echo "ok   $name"; else echo "FAIL $name"; fail=1; fi
}

check "headless scene" "$probe" scene headless "$out/headless.png"
check "window scene" "$probe" scene window "$out/window.png"
check "the two scenes match" "$probe" compare "$out/window.png" "$out/headless.png"
check "60 frames per second without vsync" "$probe" pace

"$probe" input 4 >"$out/input.txt" &
probe_pid=$!
win=$(xdotool search --sync --onlyvisible --name "^gfx probe input$" 2>/dev/null | head -1)
check "window title" test -n "$win"
if [ -n "$win" ]; then
    sleep 0.5
    xdotool mousemove --window "$win" 40 30 click 1
    sleep 0.2
    xdotool key --window "$win" space
    sleep 0.05
    xdotool key --window "$win" space
    xdotool keydown --window "$win" Right
    sleep 0.3
    xdotool keyup --window "$win" Right
fi
wait "$probe_pid"
cat "$out/input.txt"
check "two space presses, one click, right held" grep -q "^space=2 click=1 right_held=1 mouse=40,30 " "$out/input.txt"
exit $fail
