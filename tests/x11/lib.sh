# Shared by the real-window tests: a private X server, a window manager, screenshots.
# Not a test itself (CMake runs only the scripts that do not start with "lib").
set -euo pipefail

ART=${TAMSKET_ARTIFACTS:-/tmp/tamsket-artifacts}
mkdir -p "$ART"
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_x WIDTHxHEIGHT [wm]: a fresh Xvfb on a free display; with "wm", openbox too.
start_x() {
    local size=$1 fd_file
    # -displayfd lets the server pick a free display itself, so parallel runs never collide.
    fd_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    PIDS+=($!)
    for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.05; done
    export DISPLAY=":$(head -1 "$fd_file")"
    rm -f "$fd_file"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
    if [ "${2:-}" = wm ]; then
        openbox >/dev/null 2>&1 &
        PIDS+=($!)
        sleep 0.5
    fi
    export SDL_AUDIODRIVER=dummy
    export LIBGL_ALWAYS_SOFTWARE=1
}

# wait_window NAME: prints the id of the window titled NAME once it is mapped.
wait_window() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || fail "no window named $1"
    echo "$id"
}

# geometry WID: prints WIDTHxHEIGHT of the window.
geometry() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: *//p'; }

# shot WID FILE: a screenshot of the window's contents.
shot() { import -window "$1" "$2" 2>/dev/null; }

# region_rmse A B WxH+X+Y: the normalised RMSE between one region of two pictures (0 = same).
region_rmse() {
    convert "$1" -crop "$3" +repage /tmp/tamsket_a_$$.png
    convert "$2" -crop "$3" +repage /tmp/tamsket_b_$$.png
    compare -metric RMSE /tmp/tamsket_a_$$.png /tmp/tamsket_b_$$.png null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
    rm -f /tmp/tamsket_a_$$.png /tmp/tamsket_b_$$.png
}

# below A B: true when the number A is below B.
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# click WID X Y: a press and release a tenth of a second apart, as a person clicks (the game reads
# the button once a frame, so a press and release within one frame would not be a click).
click() {
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.05
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
}
