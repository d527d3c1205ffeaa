#!/usr/bin/env bash
# The real game in a real window: the menu over the still world, Play (with a tap, the press and
# release inside one frame), Esc, Quit (with a held click), and closing the window. Screenshots are
# kept in $TAMSKET_ARTIFACTS.
source "$(dirname "$0")/lib.sh"
GAME=${TAMSKET_GAME:?}
SIM=${TAMSKET_SIM:?}

start_x 1024x640 wm
# What the first frame looks like, drawn by the headless back end: the reference for the menu.
"$SIM" --frames 2 --shot 2:"$ART/headless_menu.png" >/dev/null
PLAY_BUTTON=100x15+350+213
MENU=("$ART/window_menu.png" "$ART/headless_menu.png" "$PLAY_BUTTON")

# Play, Esc, Quit.
"$GAME" 2>"$ART/game_window.err" &
GPID=$!
PIDS+=($GPID)
wait_window Tamsket
wait_for "the 800x500 window" has_geometry Tamsket 800x500
wait_for "the menu's Play button as the headless picture has it" shows "$WID" "${MENU[@]}"

tap "$WID" 400 220
wait_for "the menu to go after a tap on Play Game" lacks "$WID" "${MENU[@]}"
wait_for "the world drawn in the window" night_world "$WID" "$ART/window_play.png"

timeout "$WAIT_LIMIT" xdotool windowactivate --sync "$WID" 2>/dev/null || true
xdotool key --window "$WID" Escape
wait_for "Esc to bring the menu back" shows "$WID" "${MENU[@]}"

click "$WID" 400 320
wait_exit "$GPID" "Quit Game"

# Closing the window.
"$GAME" 2>>"$ART/game_window.err" &
GPID=$!
PIDS+=($GPID)
wait_window Tamsket
wait_for "the menu before closing" shows "$WID" "${MENU[@]}"
wmctrl -c Tamsket
wait_exit "$GPID" "closing the window"

# No display at all: one clear line and a non-zero exit.
if DISPLAY=:9999 "$GAME" >/dev/null 2>"$ART/nodisplay.err"; then fail "the game ran without a display"; fi
[ "$(wc -l <"$ART/nodisplay.err")" -ge 1 ] || fail "nothing said when the window cannot open"
echo "game window: ok"
