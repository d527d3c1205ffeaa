#!/usr/bin/env bash
# The real game in a real window: the menu over the still world, Play, Esc, Quit, and closing the
# window. Screenshots are kept in $TAMSKET_ARTIFACTS.
source "$(dirname "$0")/lib.sh"
GAME=${TAMSKET_GAME:?}
SIM=${TAMSKET_SIM:?}

start_x 1024x640 wm
# What the first frame looks like, drawn by the headless back end: the reference for the menu.
"$SIM" --frames 2 --shot 2:"$ART/headless_menu.png" >/dev/null

# Play, Esc, Quit.
"$GAME" 2>"$ART/game_window.err" &
GPID=$!
PIDS+=($GPID)
WID=$(wait_window Tamsket)
sleep 1
[ "$(geometry "$WID")" = "800x500" ] || fail "window is $(geometry "$WID"), not 800x500"
shot "$WID" "$ART/window_menu.png"
PLAY_BUTTON=100x15+350+213
d=$(region_rmse "$ART/window_menu.png" "$ART/headless_menu.png" "$PLAY_BUTTON")
below "$d" 0.08 || fail "the menu's Play button does not match the headless picture (rmse $d)"

click "$WID" 400 220
sleep 0.7
shot "$WID" "$ART/window_playing.png"
d=$(region_rmse "$ART/window_playing.png" "$ART/headless_menu.png" "$PLAY_BUTTON")
below 0.08 "$d" || fail "the menu still shows after Play Game (rmse $d)"

xdotool windowactivate --sync "$WID" 2>/dev/null || true
xdotool key --window "$WID" Escape
sleep 0.7
shot "$WID" "$ART/window_menu_again.png"
d=$(region_rmse "$ART/window_menu_again.png" "$ART/headless_menu.png" "$PLAY_BUTTON")
below "$d" 0.08 || fail "Esc did not bring the menu back (rmse $d)"

click "$WID" 400 320
for _ in $(seq 30); do kill -0 "$GPID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$GPID" 2>/dev/null && fail "Quit Game did not end the game"
wait "$GPID" && rc=0 || rc=$?
[ "$rc" -eq 0 ] || fail "Quit Game ended the game with exit code $rc"

# Closing the window.
"$GAME" 2>>"$ART/game_window.err" &
GPID=$!
PIDS+=($GPID)
WID=$(wait_window Tamsket)
sleep 0.5
wmctrl -c Tamsket
for _ in $(seq 30); do kill -0 "$GPID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$GPID" 2>/dev/null && fail "closing the window did not end the game"
wait "$GPID" && rc=0 || rc=$?
[ "$rc" -eq 0 ] || fail "closing the window ended the game with exit code $rc"

# No display at all: one clear line and a non-zero exit.
if DISPLAY=:9999 "$GAME" >/dev/null 2>"$ART/nodisplay.err"; then fail "the game ran without a display"; fi
[ "$(wc -l <"$ART/nodisplay.err")" -ge 1 ] || fail "nothing said when the window cannot open"
echo "game window: ok"
