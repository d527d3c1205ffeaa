#!/usr/bin/env bash
# Leaving the game from full screen gives the desktop its own screen mode back. The screen is
# larger than the game's full-screen modes and offers them as well, as a real monitor does; Xvfb
# has only the one mode of its screen, so this runs on Xorg with the dummy video driver. Both ways
# out are tried from both full-screen modes: "Quit Game", and closing the window.
source "$(dirname "$0")/lib.sh"
GAME=${TAMSKET_GAME:?}
SIM=${TAMSKET_SIM:?}
SKIPPED=77  # CMake counts this exit code as a skipped test

if ! xorg_dummy_available; then
    echo "SKIP: Xorg with the dummy video driver is not installed (Debian's xserver-xorg-core and" \
        "xserver-xorg-video-dummy, which ./run installs)"
    exit $SKIPPED
fi

"$SIM" --frames 2 --shot 2:"$ART/headless_menu.png" >/dev/null
PLAY_WINDOW=100x15+350+213
PLAY_FULL=100x15+462+213  # the menu is centred on x 512 in full screen

DESKTOP=1280x800
MODE_DESKTOP='"1280x800" 83.46 1280 1344 1480 1680 800 801 804 828 -HSync +Vsync'
MODE_1024x640='"1024x640" 52.83 1024 1072 1176 1328 640 641 644 663 -HSync +Vsync'

# leave NAME FULL WAY: starts the game, switches to full screen, which must give the screen the
# mode FULL, leaves the game by WAY (quit or close) and checks the screen's mode afterwards.
leave() {
    local name=$1 full=$2 way=$3 gpid
    "$GAME" 2>"$ART/desktop_${name}_$way.err" &
    gpid=$!
    PIDS+=($gpid)
    wait_window Tamsket
    wait_for "$name: the menu in the window" shows "$WID" "$ART/desktop_${name}_window.png" "$ART/headless_menu.png" "$PLAY_WINDOW"
    click "$WID" 400 295  # "Full Screen"
    wait_for "$name: the screen in the game's mode $full" mode_is "$full"
    wait_for "$name: the game's window at $full" has_geometry Tamsket "$full"
    wait_for "$name: the menu in full screen" shows "$WID" "$ART/desktop_${name}_full.png" "$ART/headless_menu.png" \
        "$PLAY_FULL" "$PLAY_WINDOW"
    case $way in
        quit) click "$WID" 512 320 ;;  # "Quit Game"
        close) wmctrl -c Tamsket ;;
    esac
    wait_exit "$gpid" "$name: leaving by $way"
    # The game has ended: whatever mode the screen shows now, it keeps.
    mode_is "$DESKTOP" || fail "$name: after leaving full screen by $way the screen stays at $(screen_mode), not $DESKTOP"
    echo "$name, $way: the screen is back at $DESKTOP"
}

# screen NAME FULL MODELINE...: one X server whose modes are the desktop's and MODELINE...
screen() {
    local name=$1 full=$2
    shift 2
    start_xorg "$name" "$@"
    mode_is "$DESKTOP" || fail "$name: the screen starts at $(screen_mode), not $DESKTOP"
    offers "$full" || fail "$name: the screen does not offer $full"
    if [ "$full" = 1024x768 ]; then offers 1024x640 && fail "$name: the screen offers 1024x640 as well"; fi
    leave "$name" "$full" quit
    leave "$name" "$full" close
    cleanup
    PIDS=()
}

screen with_1024x640 1024x640 "$MODE_DESKTOP" "$MODE_1024x640"
# The dummy driver offers the standard 1024x768 by itself.
screen only_1024x768 1024x768 "$MODE_DESKTOP"
echo "desktop mode: ok"
