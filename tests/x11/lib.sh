# Shared by the real-window tests: a private X server, a window manager, screenshots, and waits
# that poll for the state they need. Not a test itself (CMake runs only the scripts that do not
# start with "lib").
set -euo pipefail

ART=${TAMSKET_ARTIFACTS:-/tmp/tamsket-artifacts}
mkdir -p "$ART"
# How long any one wait may take. The machine may be busy (CI, parallel builds): a wait ends as
# soon as its state is there, so a generous limit costs nothing on a quiet one.
WAIT_LIMIT=${TAMSKET_WAIT_LIMIT:-60}
# Every wait's duration goes here too, so the slowest can be looked up after a run.
WAITS_LOG=$ART/waits.log
TEST_NAME=$(basename "$0" .sh)
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

# The X server of the test, once started; a failure says whether it is still there.
XSERVER_PID=""
fail() {
    local server=""
    if [ -n "$XSERVER_PID" ]; then
        if kill -0 "$XSERVER_PID" 2>/dev/null; then server=" [X server $XSERVER_PID on $DISPLAY running]"; else server=" [X server $XSERVER_PID has ended]"; fi
    fi
    echo "FAIL: $*$server" >&2
    exit 1
}

# What the last check of a wait saw; a check sets it so that a wait that runs out can say.
SEEN=""

# wait_for WHAT CHECK [ARGS...]: runs CHECK every tenth of a second until it succeeds, then prints
# how long that took. Fails after $WAIT_LIMIT seconds, saying what the last check saw.
wait_for() {
    local what=$1 start=$EPOCHREALTIME took
    shift
    SEEN=""
    while :; do
        if "$@"; then
            took=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
            echo "waited ${took} s for $what" >&2
            echo "$TEST_NAME ${took} $what" >>"$WAITS_LOG"
            return 0
        fi
        if awk -v a="$start" -v b="$EPOCHREALTIME" -v l="$WAIT_LIMIT" 'BEGIN { exit !(b - a > l) }'; then
            fail "$what: not there after $WAIT_LIMIT s (last seen: ${SEEN:-nothing})"
        fi
        sleep 0.1
    done
}

# ---- X servers ----

display_ready() { [ -s "$1" ] && DISPLAY=":$(head -1 "$1")" xdpyinfo >/dev/null 2>&1; }
wm_ready() {
    kill -0 "$WM_PID" 2>/dev/null || fail "openbox ended while starting; it said: $(tail -5 "$ART/openbox.log" 2>/dev/null)"
    SEEN=$(wmctrl -m 2>&1 | head -1)
    wmctrl -m >/dev/null 2>&1
}

# use_display FD_FILE [wm]: takes the display a server wrote to FD_FILE once it answers; with
# "wm", starts openbox on it and waits until it manages the screen.
use_display() {
    local fd_file=$1
    wait_for "the X server to answer" display_ready "$fd_file"
    export DISPLAY=":$(head -1 "$fd_file")"
    rm -f "$fd_file"
    if [ "${2:-}" = wm ]; then
        openbox >"$ART/openbox.log" 2>&1 &
        WM_PID=$!
        PIDS+=($WM_PID)
        wait_for "the window manager" wm_ready
    fi
    export SDL_AUDIODRIVER=dummy
    export LIBGL_ALWAYS_SOFTWARE=1
}

# start_x WIDTHxHEIGHT [wm]: a fresh Xvfb on a free display; with "wm", openbox too.
start_x() {
    local fd_file
    # -displayfd lets the server pick a free display itself, so parallel runs never collide.
    # -noreset: a server resets when its last client leaves (the check that it answers, one probe
    # that ends before the next starts) and refuses connections while it does.
    fd_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$fd_file" >"$ART/xvfb_$TEST_NAME.log" 2>&1 &
    XSERVER_PID=$!
    PIDS+=($XSERVER_PID)
    use_display "$fd_file" "${2:-}"
}

# xorg_dummy_available: Xorg and its dummy video driver are installed (Debian's xserver-xorg-core
# and xserver-xorg-video-dummy). Unlike Xvfb it takes its screen modes from its configuration.
xorg_dummy_available() {
    command -v Xorg >/dev/null 2>&1 || return 1
    [ -e "$(Xorg -showDefaultModulePath 2>&1)/drivers/dummy_drv.so" ]
}

xorg_alive() {
    kill -0 "$XORG_PID" 2>/dev/null || fail "Xorg ended while starting; its log: $(tail -5 "$XORG_LOG" 2>/dev/null)"
    display_ready "$1"
}

# start_xorg NAME MODELINE...: an Xorg with the dummy driver on a free display, offering the given
# modes besides the driver's standard ones, the first of them current; openbox on it.
start_xorg() {
    local name=$1 conf fd_file modes="" lines="" m
    shift
    for m in "$@"; do
        lines+="    Modeline $m"$'\n'
        modes+=" $(echo "$m" | awk '{ print $1 }')"
    done
    conf=$(mktemp --suffix=.conf)
    cat >"$conf" <<CONF
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Monitor"
    Identifier "Monitor0"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
$lines
EndSection
Section "Device"
    Identifier "Card0"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Screen"
    Identifier "Screen0"
    Device "Card0"
    Monitor "Monitor0"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes$modes
    EndSubSection
EndSection
CONF
    fd_file=$(mktemp)
    XORG_LOG=$ART/xorg_$name.log
    Xorg -noreset -nolisten tcp -config "$conf" -logfile "$XORG_LOG" -displayfd 3 3>"$fd_file" </dev/null >/dev/null 2>&1 &
    XORG_PID=$!
    XSERVER_PID=$XORG_PID
    PIDS+=($XORG_PID)
    wait_for "Xorg ($name) to answer" xorg_alive "$fd_file"
    rm -f "$conf"
    use_display "$fd_file" wm
}

# screen_mode: the mode the screen's connected output shows now, as WIDTHxHEIGHT.
screen_mode() { xrandr --current 2>/dev/null | awk '/^[^ ]/ { on = / connected/ } on && /\*/ { print $1; exit }'; }
# offers WxH: the screen lists that mode.
offers() { xrandr --current 2>/dev/null | awk -v m="$1" '/^ / && $1 == m { found = 1 } END { exit !found }'; }
mode_is() {
    SEEN="the screen's mode is $(screen_mode)"
    [ "$(screen_mode)" = "$1" ]
}

# ---- windows ----

window_mapped() {
    WID=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
    [ -n "$WID" ]
}
# wait_window NAME: sets WID to the window titled NAME once it is mapped.
wait_window() { wait_for "a window named $1" window_mapped "$1"; }

# geometry WID: prints WIDTHxHEIGHT of the window.
geometry() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: *//p'; }

# has_geometry NAME WxH: the window titled NAME is mapped with that size (WID is set to it).
has_geometry() {
    window_mapped "$1" || { SEEN="no window named $1"; return 1; }
    SEEN="$1 is $(geometry "$WID")"
    [ "$(geometry "$WID")" = "$2" ]
}

# shot WID FILE: a screenshot of the window's contents.
shot() { import -window "$1" "$2" 2>/dev/null; }

# region_rmse A B WxH+X+Y [REGION_B]: the normalised RMSE between one region of A and the same
# region of B, or REGION_B of B (0 = same).
region_rmse() {
    convert "$1" -crop "$3" +repage /tmp/tamsket_a_$$.png
    convert "$2" -crop "${4:-$3}" +repage /tmp/tamsket_b_$$.png
    compare -metric RMSE /tmp/tamsket_a_$$.png /tmp/tamsket_b_$$.png null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
    rm -f /tmp/tamsket_a_$$.png /tmp/tamsket_b_$$.png
}

# below A B: true when the number A is below B.
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# likeness WID SHOT REFERENCE REGION [REF_REGION]: takes SHOT of the window and sets DIST to how
# far REGION of it is from REGION (or REF_REGION) of REFERENCE; SEEN tells it too.
likeness() {
    DIST=""
    shot "$1" "$2" || { SEEN="no screenshot"; return 1; }
    DIST=$(region_rmse "$2" "$3" "$4" "${5:-}")
    SEEN="rmse ${DIST:-none} against $(basename "$3")"
    [ -n "$DIST" ]
}
# shows WID SHOT REFERENCE REGION [REF_REGION]: true when the window's region matches.
shows() { likeness "$@" && below "$DIST" 0.08; }
# lacks WID SHOT REFERENCE REGION [REF_REGION]: true when it no longer matches.
lacks() { likeness "$@" && ! below "$DIST" 0.08; }
# night_world WID SHOT: true when the window shows the world at night: mostly dark, with stars and
# models on it (a frame of one flat colour, such as a renderer that lost its textures, is not).
night_world() {
    shot "$1" "$2" || { SEEN="no screenshot"; return 1; }
    local stats
    stats=$(convert "$2" -colorspace Gray -format "%[fx:mean] %[fx:standard_deviation]" info: 2>/dev/null)
    SEEN="grey mean and deviation ${stats:-none}"
    set -- $stats
    [ $# -eq 2 ] && below "$1" 0.4 && below 0.02 "$2"
}

# ---- processes ----

ended() {
    SEEN="process $1 still running"
    ! kill -0 "$1" 2>/dev/null
}
# wait_exit PID WHAT: waits for the game to end and fails unless its exit code is 0.
wait_exit() {
    wait_for "$2 to end the game" ended "$1"
    local rc=0
    wait "$1" || rc=$?
    [ "$rc" -eq 0 ] || fail "$2 ended the game with exit code $rc"
}

# ---- input ----

# click WID X Y: a press and a release a tenth of a second apart, as a person clicks.
click() {
    xdotool mousemove --window "$1" "$2" "$3"
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
}
# tap WID X Y: a press and release sent back to back, as a touchpad's tap or a fast click: both
# reach the game between two of its frames.
tap() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
