#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Real arrow keys: a parked game one move from the end is resumed, a held Right
# moves a tile at every repeat, the keypad's Left and the Left arrow bring the gap
# back, and a last Left wins on its release. The gap is watched by its green.
source "$(dirname "$0")/e2e_lib.sh"
start_resumed
wait_for has_focus "$wid" || fail "the main window has no keyboard focus"
xdotool keydown Right
wait_for gap_at 0 || { xdotool keyup Right; fail "a held Right did not move a tile at each repeat"; }
xdotool keyup Right
xdotool key KP_Left
wait_for gap_at 1 || fail "the keypad's Left moved nothing"
xdotool key Left
wait_for gap_at 2 || fail "Left moved nothing"
xdotool search --onlyvisible --name 'Поздравление' >/dev/null 2>&1 && fail "a win before the last move"
xdotool key Left
dialog=$(find_window 'Поздравление') || fail "the last Left did not win"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
wait_for has_focus "$dialog" || fail "the congratulation dialog has no keyboard focus"
xdotool key Escape
wait_for window_gone "$dialog" || fail "Escape did not close the congratulation dialog"
wait_for has_focus "$wid" || fail "the main window did not get the keyboard back"
xdotool key Escape
wait_game_end
echo "e2e keys: ok"
