#!/usr/bin/env bash
# Resume a parked game one move from the end, make the move, type a Cyrillic
# name, confirm with Enter, and find the name in the results file.
source "$(dirname "$0")/e2e_lib.sh"
"$make_slot" 3
# A Russian layout, as a player typing a Cyrillic name would have: the letters then
# have keys of their own and are typed without remapping the keyboard on the fly.
setxkbmap -layout us,ru -option grp:alt_shift_toggle || fail "no keyboard layouts"
start_game
wait_drawn
xdotool mousemove --window "$wid" 137 $((menubar + 291)) click 1   # slot 3
wait_for test ! -f GamesFiles/Game3.GM || fail "slot file not taken"
sleep 0.3  # the resumed board's paint
xdotool mousemove --window "$wid" 528 $((menubar + 266)) click 1   # tile 15
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name 'Поздравление' | head -n 1) || fail "no congratulation dialog"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
wait_for has_focus "$dialog" || fail "the congratulation dialog has no keyboard focus"
sleep 0.5  # the name box takes the focus inside the dialog
# Under load the first keystrokes can arrive before the keyboard state has settled;
# typing the name again over the selected text leaves exactly the name.
xdotool type --delay 50 'Вася'
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 50 'Вася'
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
