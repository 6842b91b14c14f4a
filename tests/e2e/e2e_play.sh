#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Resume a parked game one move from the end, make the move, paste a Cyrillic
# name, confirm with Enter, and find the name in the results file.
source "$(dirname "$0")/e2e_lib.sh"
start_resumed
click "$wid" 528 $((menubar + 266))  # tile 15
dialog=$(find_window 'Поздравление') || fail "no congratulation dialog"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
# The name box has the focus from the dialog's start.
wait_for has_focus "$dialog" || fail "the congratulation dialog has no keyboard focus"
# The name arrives by the clipboard: this Xvfb takes no keymap with Cyrillic
# letters, and xdotool's way around that, binding a spare key for each letter and
# unbinding it at once, races the program's reading of the keymap and drops letters.
printf '%s' 'Вася' | xclip -selection clipboard -i
xdotool key ctrl+a ctrl+v
xdotool key Return
name=$(printf '\004\302\340\361\377')
has_name() { LC_ALL=C grep -q "$name" GamesFiles/Results.RES 2>/dev/null; }
if ! wait_for has_name; then
    shown=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | xargs -r -n1 xdotool getwindowname | paste -sd ',')
    fail "name not in Results.RES (windows shown: $shown)"
fi
xdotool key Escape
wait_game_end
echo "e2e play: ok"
