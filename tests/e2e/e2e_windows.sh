#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The drawn and the standard buttons of the other secondary windows by real
# pointer: the title panel's "(C)" and "OK", the About box's OK, the help
# window's page buttons.
source "$(dirname "$0")/e2e_lib.sh"
start_game
wait_drawn

# Title panel: a right press on the credits strip, while the title card shows.
open_title_panel
band="0 24 262 24"  # the first text line
wait_for has_dark "$panel" 0 147 262 18 || fail "the title panel is not drawn"
credits=$("$xprobe" hash "$panel" $band)
click "$panel" 212 156  # "(C)": the product view
wait_for changed "$panel" $band "$credits" || fail "\"(C)\" did not switch the view"
click "$panel" 212 156  # and back
wait_for hashes_to "$panel" $band "$credits" || fail "a second \"(C)\" did not switch back"
click "$panel" 243 156  # "OK"
wait_for window_gone "$panel" || fail "\"OK\" did not close the title panel"

# About box: from the system menu at the left end of the menu bar, its last item.
open_about
click "$about" 264 104  # OK
wait_for window_gone "$about" || fail "OK did not close the About box"

# Help window, on the controls page (whose first line is its heading; the rules page
# begins with an empty line).
open_help
line0="7 5 300 16"
wait_for has_dark "$help" $line0 || fail "the help window does not open on the controls page"
click "$help" 501 440  # "П": rules
wait_for no_dark "$help" $line0 || fail "\"П\" did not show the rules page"
click "$help" 477 440  # "У": controls
wait_for has_dark "$help" $line0 || fail "\"У\" did not show the controls page"
xdotool key Escape
wait_for window_gone "$help" || fail "Escape did not close the help window"

wait_for has_focus "$wid" || fail "the main window did not get the keyboard back"
xdotool key Escape
wait_game_end
echo "e2e windows: ok"
