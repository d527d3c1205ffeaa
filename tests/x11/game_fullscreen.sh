#!/usr/bin/env bash
# Full screen and back: 1024x640 on a screen that has it, the letterboxed 1024x768 on one that has
# only that. Screenshots are kept in $TAMSKET_ARTIFACTS.
source "$(dirname "$0")/lib.sh"
GAME=${TAMSKET_GAME:?}

# run_switch SCREEN EXPECTED: opens the game, switches to full screen, checks, switches back.
run_switch() {
    local screen=$1 expected=$2
    start_x "$screen" wm
    "$GAME" 2>"$ART/fullscreen_$screen.err" &
    local gpid=$!
    PIDS+=($gpid)
    local wid
    wid=$(wait_window Tamsket)
    sleep 1
    click "$wid" 400 295  # "Full Screen"
    sleep 1.5
    wid=$(wait_window Tamsket)
    [ "$(geometry "$wid")" = "$expected" ] || fail "$screen: full screen is $(geometry "$wid"), not $expected"
    shot "$wid" "$ART/fullscreen_$screen.png"
    if [ "$expected" = 1024x768 ]; then
        # Two black bars of 64 pixels. The message lines and the version are drawn over the bottom
        # bar, so only its upper part is checked.
        local top bottom
        top=$(convert "$ART/fullscreen_$screen.png" -crop 1024x64+0+0 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
        bottom=$(convert "$ART/fullscreen_$screen.png" -crop 1024x36+0+704 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
        below "$top" 0.01 || fail "top bar not black"
        below "$bottom" 0.01 || fail "bottom bar not black"
        local above_bar
        above_bar=$(convert "$ART/fullscreen_$screen.png" -crop 1024x4+0+64 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
        below 0.01 "$above_bar" || fail "the picture does not start right below the top bar"
    fi
    click "$wid" 512 295  # now "Window"
    sleep 1.5
    wid=$(wait_window Tamsket)
    [ "$(geometry "$wid")" = 800x500 ] || fail "$screen: back in the window it is $(geometry "$wid")"
    shot "$wid" "$ART/window_after_$screen.png"
    click "$wid" 400 320  # Quit
    wait "$gpid" || fail "$screen: the game did not quit cleanly"
    cleanup
    PIDS=()
}

run_switch 1024x640 1024x640
run_switch 1024x768 1024x768
echo "full screen: ok"
