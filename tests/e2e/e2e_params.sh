#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The parameters dialog by real pointer and keys: a step button and the steps
# box under the "Перемешивание" group, the training warning followed by a key
# for the main window, and a held C that opens the dialog once, when let go.
source "$(dirname "$0")/e2e_lib.sh"
start_game
wait_drawn

# Closed by a click on its OK, the dialog leaves "В" unlit: the pointer that lit it
# now lies elsewhere over the main window, and does not move.
lit() { [ "$("$xprobe" pixel "$wid" 220 $((menubar + 40)))" = "235 235 255" ]; }
unlit() { ! lit; }
click "$wid" 227 $((menubar + 52))
params=$(find_window '^Параметры$') || fail "no parameters dialog"
click "$params" 206 155  # OK, with the 100 steps it came with: no warning
wait_for window_gone "$params" || fail "OK did not close the dialog"
wait_for unlit || fail "\"В\" stays lit after the dialog closed by a click"

# "В" opens the dialog on the release; the box shows 100.
click "$wid" 227 $((menubar + 52))
params=$(find_window '^Параметры$') || fail "no parameters dialog"
box="205 56 96 23"  # the steps box
wait_for has_dark "$params" $box || fail "the steps box shows nothing"
shows100=$("$xprobe" hash "$params" $box)
click "$params" 294 100  # "<" above "1": 99
wait_for changed "$params" $box "$shows100" || fail "\"<\" did not answer the click"
click "$params" 309 100  # ">" above "1": 100 again
wait_for hashes_to "$params" $box "$shows100" || fail "\">\" did not answer the click"
click "$params" 294 100
click "$params" 206 155  # OK
warning=$(find_window '^Предупреждение$') || fail "99 steps gave no training warning"
wait_for has_focus "$warning" || fail "the warning has no keyboard focus"
xdotool key Return
wait_for window_gone "$warning" || fail "Enter did not close the warning"

# The keyboard is the main window's again: C opens the dialog.
wait_for has_focus "$wid" || fail "the main window did not get the keyboard back"
xdotool key c
params=$(find_window '^Параметры$') || fail "C after the warning opened nothing"
wait_for has_focus "$params" || fail "the parameters dialog has no keyboard focus"
click "$params" 253 67  # into the steps box
xdotool key ctrl+a
xdotool type 50
xdotool key Return
warning=$(find_window '^Предупреждение$') || fail "50 typed into the steps box gave no training warning"
wait_for has_focus "$warning" || fail "the warning has no keyboard focus"
xdotool key Return
wait_for window_gone "$warning" || fail "Enter did not close the warning"

# A held C opens the dialog on the release only, once, however long it repeats.
wait_for has_focus "$wid" || fail "the main window did not get the keyboard back"
xdotool keydown c
for _ in $(seq 30); do  # 3 s: some 60 repeats
    xdotool search --onlyvisible --name '^Параметры$' >/dev/null 2>&1 && fail "the dialog opened while C was held"
    sleep 0.1
done
xdotool keyup c
params=$(find_window '^Параметры$') || fail "releasing C opened nothing"
wait_for has_focus "$params" || fail "the parameters dialog has no keyboard focus"
xdotool key Escape
wait_for window_gone "$params" || fail "Escape did not close the dialog"
[ "$(xdotool search --onlyvisible --name '^Параметры$' 2>/dev/null | wc -l)" -eq 0 ] || fail "a second dialog came up"

wait_for has_focus "$wid" || fail "the main window did not get the keyboard back"
xdotool key Escape
wait_game_end
echo "e2e params: ok"
