#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Under a real window manager (openbox): each window's Motif hints and what the
# manager offers for it (_NET_WM_ALLOWED_ACTIONS), against the window's template:
# main window caption, system menu, close and minimise boxes; parameters, help
# and About caption and close box; congratulation dialog caption only; title
# panel no caption. Nothing resizes or maximises. Openbox gives every window a
# close and a minimise button whatever the hints say; where the template has
# none, pressing them must do nothing.
source "$(dirname "$0")/e2e_lib.sh"
export HOME=$work XDG_CONFIG_HOME=$work/.config
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
trap 'kill $xvfb_pid $game_pid $wm_pid 2>/dev/null || true; rm -rf "$work"' EXIT
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for wm_up || fail "openbox did not start"

# Flags, functions, decorations: move 0x4, minimise 0x8, close 0x20; border 0x2,
# title 0x8, menu 0x10, minimise 0x20.
motif_is() {
    local got
    got=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= //p')
    [ "$got" = "$2" ] || fail "$3: _MOTIF_WM_HINTS is '$got', not '$2'"
}
actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ' | tr ',' '\n'; }
offers() { actions "$1" | grep -qx "_NET_WM_ACTION_$2"; }
# window, name, then the actions it must offer and, after "--", those it must not.
check_actions() {
    local w=$1 name=$2 want=1 a
    shift 2
    wait_for test -n "$(actions "$w")" || fail "$name: openbox lists no allowed actions"
    for a in "$@"; do
        if [ "$a" = "--" ]; then want=0; continue; fi
        if [ $want = 1 ]; then offers "$w" "$a" || fail "$name: openbox does not offer $a ($(actions "$w" | paste -sd ' '))"
        else ! offers "$w" "$a" || fail "$name: openbox offers $a"; fi
    done
}
never="-- RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT"

# The centre of openbox's close button: the right end of the title bar.
close_box() {
    local x y w l r t
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "x=" $NF} /Absolute upper-left Y/ {print "y=" $NF} /Width:/ {print "w=" $NF}')"
    IFS=', ' read -r l r t _ <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')"
    [ "${t:-0}" -gt 0 ] || fail "no title bar"
    echo $((x + w + r - t / 2 - 1)) $((y - t / 2))
}
press_close_box() { local p; p=$(close_box "$1"); xdotool mousemove $p click 1; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

start_resumed
motif_is "$wid" "0x3, 0x2c, 0x3a, 0x0, 0x0" "main window"
check_actions "$wid" "main window" CLOSE MINIMIZE MOVE $never

# Congratulation dialog: the parked game won by its last move. The close box
# openbox draws anyway, its Alt+F4 and its minimising change nothing: the
# dialog stays, and the name typed afterwards is stored.
click "$wid" 528 $((menubar + 266))  # tile 15
dialog=$(find_window 'Поздравление') || fail "no congratulation dialog"
motif_is "$dialog" "0x3, 0x4, 0xa, 0x0, 0x0" "congratulation dialog"
check_actions "$dialog" "congratulation dialog" MOVE $never
press_close_box "$dialog"
sleep 1
viewable "$dialog" || fail "the congratulation dialog's close box ended it"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key alt+F4
sleep 1
viewable "$dialog" || fail "Alt+F4 ended the congratulation dialog"
xdotool windowminimize "$dialog" 2>/dev/null || true
sleep 1
wait_for viewable "$dialog" || fail "the congratulation dialog stayed minimised"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
wait_for has_focus "$dialog" || fail "the congratulation dialog has no keyboard focus"
xdotool type Ann
xdotool key Return
has_name() { LC_ALL=C grep -q Ann GamesFiles/Results.RES 2>/dev/null; }
wait_for has_name || fail "the name typed after the close box is not stored"

wait_for has_focus "$wid" || fail "the main window did not get the keyboard back"

# Parameters: C; its close box, found where openbox draws it, cancels it.
xdotool key c
params=$(find_window '^Параметры$') || fail "no parameters dialog"
motif_is "$params" "0x3, 0x24, 0x1a, 0x0, 0x0" "parameters dialog"
check_actions "$params" "parameters dialog" CLOSE MOVE $never
press_close_box "$params"
wait_for window_gone "$params" || fail "the parameters dialog's close box did not close it"

# About box, from the system menu at the left end of the menu bar.
open_about
motif_is "$about" "0x3, 0x24, 0x1a, 0x0, 0x0" "About box"
check_actions "$about" "About box" CLOSE MOVE $never
xdotool key Escape
wait_for window_gone "$about" || fail "Escape did not close the About box"

# Help window, from "Справка".
open_help
motif_is "$help" "0x3, 0x24, 0x1a, 0x0, 0x0" "help window"
check_actions "$help" "help window" CLOSE MOVE $never
xdotool key Escape
wait_for window_gone "$help" || fail "Escape did not close the help window"

# Title panel: a fresh start, a right press on the credits strip.
wait_for has_focus "$wid" || fail "the main window did not get the keyboard back"
xdotool key Escape
wait_game_end
start_game
wait_drawn
open_title_panel
motif_is "$panel" "0x3, 0x0, 0x0, 0x0, 0x0" "title panel"
check_actions "$panel" "title panel" -- MOVE RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT
[ "$(xprop -id "$panel" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')" = "0, 0, 0, 0" ] || fail "the title panel has a frame"
click "$panel" 243 156  # "OK"
wait_for window_gone "$panel" || fail "\"OK\" did not close the title panel"
wait_for has_focus "$wid" || fail "the main window did not get the keyboard back"
xdotool key Escape
wait_game_end
echo "e2e decorations: ok"
