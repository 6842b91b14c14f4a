#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Resume a parked game one move from the end, make the move, paste a Cyrillic
# name, confirm with Enter, and find the name in the results file.
source "$(dirname "$0")/e2e_lib.sh"
win_and_paste_name
xdotool key Return
name=$vasya
has_name() { LC_ALL=C grep -q "$name" GamesFiles/Results.RES 2>/dev/null; }
if ! wait_for has_name; then
    shown=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | xargs -r -n1 xdotool getwindowname | paste -sd ',')
    fail "name not in Results.RES (windows shown: $shown)"
fi
xdotool key Escape
wait_game_end
echo "e2e play: ok"
