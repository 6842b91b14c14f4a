#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started in an empty folder: the window shows a 585 x 323 client area under its
# menu bar, the data files appear, and a close request ends the program.
source "$(dirname "$0")/e2e_lib.sh"
start_game
[ "$WIDTH" -eq 585 ] || fail "width $WIDTH"
[ "$menubar" -gt 10 ] && [ "$menubar" -lt 60 ] || fail "height $HEIGHT leaves no room for the menu bar"
wait_drawn  # the drawn outer frame: dark shadow at the client's bottom-right pixel
[ -f GamesFiles/Results.RES ] || fail "no GamesFiles/Results.RES"
[ "$("$xprobe" pixel "$wid" 1 $((menubar + 1)))" = "255 255 255" ] || fail "client frame highlight missing"
# Every save writes a new file and renames it over the old one: a new inode.
before=$(stat -c %i GamesFiles/Results.RES)
"$xprobe" close "$wid"
wait_game_end
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(stat -c %i GamesFiles/Results.RES)" != "$before" ] || fail "close box did not save the tables"
echo "e2e start: ok"
