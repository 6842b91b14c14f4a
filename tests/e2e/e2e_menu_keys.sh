#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Real keys after the menu bar had its turn, without a window manager and then
# under openbox: a menu opened by the pointer and closed by Escape, a lone Alt
# then a click in the window, F10 then Escape: each time the next arrow slides a
# tile (the gap is watched by its green), and the program still runs. Alt+F4
# then ends it through the close handling, which rewrites the results file.
source "$(dirname "$0")/e2e_lib.sh"
export HOME=$work XDG_CONFIG_HOME=$work/.config

# The menu bar's first item, "Игра", lit in the style's highlight colour (its keyboard mode).
first_item_lit() {
    local x
    for x in $(seq 28 4 68); do
        [ "$("$xprobe" pixel "$wid" "$x" $((menubar / 2)) 2>/dev/null)" = "10 36 106" ] && return 0
    done
    return 1
}
still_running() { kill -0 "$game_pid" 2>/dev/null || fail "the program ended $1"; }

round() {
    local how=$1
    start_resumed
    wait_for has_focus "$wid" || fail "$how: the main window has no keyboard focus"

    click "$wid" 40 $((menubar / 2))  # "Игра", by the pointer
    wait_for shows_windows 2 || fail "$how: the pointer opened no menu"
    xdotool key Escape
    wait_for shows_windows 1 || fail "$how: Escape left the menu open"
    xdotool key Right
    wait_for gap_at 1 || fail "$how: after a menu closed by Escape, Right moved no tile"

    xdotool key alt
    wait_for first_item_lit || fail "$how: a lone Alt lit no menu item"
    click "$wid" 3 $((menubar + 3))  # the window's frame: empty ground
    ! first_item_lit || fail "$how: a click in the window left the menu bar lit"
    xdotool key Left
    wait_for gap_at 2 || fail "$how: after Alt and a click, Left moved no tile"

    xdotool key F10
    wait_for first_item_lit || fail "$how: F10 lit no menu item"
    xdotool key Escape
    sleep 0.5
    still_running "$how: on the Escape that left the menu bar"
    xdotool key Right
    wait_for gap_at 1 || fail "$how: after F10 and Escape, Right moved no tile"

    local written
    written=$(stat -c %.9Y GamesFiles/Results.RES)
    xdotool key alt+F4
    wait_game_end
    [ "$(stat -c %.9Y GamesFiles/Results.RES)" != "$written" ] || fail "$how: Alt+F4 did not end through the close handling"
}

round "without a window manager"
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
trap 'kill $xvfb_pid $game_pid $wm_pid 2>/dev/null || true; rm -rf "$work"' EXIT
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for wm_up || fail "openbox did not start"
round "under openbox"
echo "e2e menu keys: ok"
