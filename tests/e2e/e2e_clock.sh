#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real window's clock at scale 1 and 2, tick by tick and after the window was not
# drawn for a while (unmapped, as a minimised window is): the clock box always shows
# its number as a whole paint draws it. The reference is the moves box beside it, of
# the same size and font, which every move repaints whole: the clock box showing n
# seconds hashes as the moves box showing n moves.
source "$(dirname "$0")/e2e_lib.sh"

for scale in 1 2; do
    QT_SCALE_FACTOR=$scale "$tilvara" &
    game_pid=$!
    wid=$(find_window '^Tilvara$' 20) || fail "scale $scale: no window"
    # At scale 2 it is wider than the screen: its left part, with the boxes, on it.
    xdotool windowmove --sync "$wid" 0 0
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    top=$((HEIGHT - 323 * scale))  # the menu bar, in device pixels
    box() { echo $(($1 * scale)) $((top + 35 * scale)) $((84 * scale)) $((35 * scale)); }
    moves_box=$(box 13) clock_box=$(box 101)
    # The drawn frame's dark bottom row.
    drawn() { [ "$("$xprobe" pixel "$wid" $((10 * scale)) $((top + 323 * scale - 1)) 2>/dev/null)" = "64 64 64" ]; }
    wait_for drawn || fail "scale $scale: window not drawn"
    wait_for has_focus "$wid" || xdotool windowfocus --sync "$wid"

    # A game, and the moves box at 0 ... 14 moves: an arrow that moves a tile, then its
    # opposite, which moves it back, and so on, each counting one.
    xdotool key g
    declare -A shows=()
    # shellcheck disable=SC2086
    last=$("$xprobe" hash "$wid" $moves_box)
    shows[$last]=0
    keys=(Left Right)
    xdotool key Left
    # shellcheck disable=SC2086
    wait_for changed "$wid" $moves_box "$last" || keys=(Right Left)
    for n in $(seq 14); do
        [ "$n" -eq 1 ] && [ "${keys[0]}" = Left ] || xdotool key "${keys[$(( (n - 1) % 2 ))]}"
        # shellcheck disable=SC2086
        wait_for changed "$wid" $moves_box "$last" || fail "scale $scale: move $n not drawn"
        # shellcheck disable=SC2086
        last=$("$xprobe" hash "$wid" $moves_box)
        shows[$last]=$n
    done
    # A fresh game: the ordered board (F), then a deal (G), the clock from 0.
    xdotool key f g
    # The clock for 13 s, read every 0.1 s; from 4 s to 12 s the window is unmapped.
    start=$(date +%s%N)
    unmapped=0 seen=0
    while [ $(( ($(date +%s%N) - start) / 1000000 )) -lt 13000 ]; do
        ms=$(( ($(date +%s%N) - start) / 1000000 ))
        if [ $unmapped = 0 ] && [ "$ms" -ge 4000 ]; then xdotool windowunmap "$wid"; unmapped=1; fi
        if [ $unmapped = 1 ] && [ "$ms" -ge 12000 ]; then xdotool windowmap --sync "$wid"; unmapped=2; fi
        if [ $unmapped != 1 ]; then
            # shellcheck disable=SC2086
            h=$("$xprobe" hash "$wid" $clock_box 2>/dev/null) || h=
            if [ -n "$h" ]; then
                [ -n "${shows[$h]+x}" ] || fail "scale $scale: the clock box at $ms ms is not as a whole paint draws a number"
                seen=$((seen + 1))
            fi
        fi
        sleep 0.1
    done
    [ "$seen" -gt 20 ] || fail "scale $scale: the clock box was read only $seen times"
    "$xprobe" close "$wid"
    wait_game_end
    rm -rf GamesFiles
done
echo "e2e clock: ok"
