#!/usr/bin/env bash
# Full screen and back: 1024x640 on a screen that has it, the letterboxed 1024x768 on one that has
# only that. Screenshots are kept in $TAMSKET_ARTIFACTS.
source "$(dirname "$0")/lib.sh"
GAME=${TAMSKET_GAME:?}
SIM=${TAMSKET_SIM:?}

"$SIM" --frames 2 --shot 2:"$ART/headless_menu.png" >/dev/null

# brightest PICTURE WxH+X+Y: the brightest channel sum in one region (0 = black).
brightest() { convert "$1" -crop "$2" +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info: 2>/dev/null; }

# letterboxed WID SHOT: the frame shows two black bars of 64 pixels with the picture between them.
# The message lines and the version are drawn over the bottom bar, so only its upper part counts.
letterboxed() {
    shot "$1" "$2" || { SEEN="no screenshot"; return 1; }
    local top bottom inside
    top=$(brightest "$2" 1024x64+0+0)
    bottom=$(brightest "$2" 1024x36+0+704)
    inside=$(brightest "$2" 1024x4+0+64)
    SEEN="brightest top bar ${top:-?}, bottom bar ${bottom:-?}, first rows below the top bar ${inside:-?}"
    [ -n "$top" ] && [ -n "$bottom" ] && [ -n "$inside" ] && below "$top" 0.01 && below "$bottom" 0.01 && below 0.01 "$inside"
}

# run_switch SCREEN EXPECTED: opens the game, switches to full screen, checks, switches back.
run_switch() {
    local screen=$1 expected=$2
    start_x "$screen" wm
    "$GAME" 2>"$ART/fullscreen_$screen.err" &
    local gpid=$!
    PIDS+=($gpid)
    wait_window Tamsket
    wait_for "$screen: the menu" shows "$WID" "$ART/window_$screen.png" "$ART/headless_menu.png" 100x15+350+213
    click "$WID" 400 295  # "Full Screen"
    wait_for "$screen: full screen at $expected" has_geometry Tamsket "$expected"
    # The menu is centred on x 512 in the 1024-wide modes: the Play button moves 112 pixels right.
    wait_for "$screen: the menu in full screen" shows "$WID" "$ART/fullscreen_$screen.png" "$ART/headless_menu.png" \
        100x15+462+213 100x15+350+213
    if [ "$expected" = 1024x768 ]; then
        wait_for "$screen: the two black bars" letterboxed "$WID" "$ART/fullscreen_$screen.png"
    fi
    click "$WID" 512 295  # now "Window"
    wait_for "$screen: back in the 800x500 window" has_geometry Tamsket 800x500
    wait_for "$screen: the menu in the window again" shows "$WID" "$ART/window_after_$screen.png" \
        "$ART/headless_menu.png" 100x15+350+213
    click "$WID" 400 320  # Quit
    wait_exit "$gpid" "$screen: Quit Game"
    cleanup
    PIDS=()
}

run_switch 1024x640 1024x640
run_switch 1024x768 1024x768
echo "full screen: ok"
