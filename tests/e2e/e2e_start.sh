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
# The first frame is painted before the window is mapped, and its first expose finds
# it in the buffer; a later expose paints it anew: both show the same pixels.
same_when_repainted() {
    # The part of the window on the 1024 x 768 screen.
    local x=$((X < 0 ? -X : 0)) y=$((Y < 0 ? -Y : 0)) first cover_pid
    local w=$(((X + WIDTH > 1024 ? 1024 - X : WIDTH) - x)) h=$(((Y + HEIGHT > 768 ? 768 - Y : HEIGHT) - y))
    first=$("$xprobe" hash "$wid" $x $y $w $h)
    "$xprobe" cover $((X + x)) $((Y + y)) $w $h >/dev/null &
    cover_pid=$!
    wait_for changed "$wid" $x $y $w $h "$first" || fail "$1: the cover window did not come over the game"
    kill "$cover_pid"
    wait "$cover_pid" 2>/dev/null || true
    wait_for hashes_to "$wid" $x $y $w $h "$first" || fail "$1: the first frame differs from a repaint"
}
same_when_repainted "scale 1"

# Every save writes a new file and renames it over the old one: a new inode.
before=$(stat -c %i GamesFiles/Results.RES)
"$xprobe" close "$wid"
wait_game_end
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(stat -c %i GamesFiles/Results.RES)" != "$before" ] || fail "close box did not save the tables"

# At scale 2 as well (the window is wider than the screen: what shows of it is compared).
QT_SCALE_FACTOR=2 "$tilvara" &
game_pid=$!
wid=$(find_window '^Tilvara$' 20) || fail "scale 2: no window"
eval "$(xdotool getwindowgeometry --shell "$wid")"
drawn2() { [ "$("$xprobe" pixel "$wid" $((X < 0 ? 2 - X : 2)) $((HEIGHT - 644)) 2>/dev/null)" = "255 255 255" ]; }
wait_for drawn2 || fail "scale 2: window not drawn"
same_when_repainted "scale 2"
"$xprobe" close "$wid"
wait_game_end

# Started where it may not make its data folder: one message, the real reason (the
# folder), and then the window; not first that another copy may be using the folder.
mkdir -m 755 locked
if [ "$(id -u)" -eq 0 ]; then
    chmod o+x "$work"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    chmod a-w locked
    as=()
fi
(cd locked && exec "${as[@]}" "$tilvara" 2>/dev/null) &
game_pid=$!
narrow() { [ "$(xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')" -lt 585 ]; }
box=$(find_window '^Tilvara$' 20) || fail "no message about the data folder"
narrow "$box" || fail "the window came without a message about the data folder"
xdotool windowfocus --sync "$box" key Return
wait_for window_gone "$box" || fail "the message box stayed"
for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name '^Tilvara$' 2>/dev/null | head -n 1) || true
    [ -n "$w" ] || { sleep 0.1; continue; }
    ! narrow "$w" || fail "a second message about the data folder"
    break
done
[ -n "$w" ] || fail "no game window after the message"
[ ! -e locked/GamesFiles ] || fail "a data folder where none may be made"
"$xprobe" close "$w"
wait_game_end
echo "e2e start: ok"
