#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One copy per data folder, with real processes: a second start brings the running
# copy to the front, handing over its startup-notification id, and ends with
# status 0 without touching a file; a folder locked
# by a program that does not answer gets a message box instead; a killed copy leaves
# nothing in the way, and the next start clears its interrupted writes.
source "$(dirname "$0")/e2e_lib.sh"

# Everything in the folder that a write would change.
snapshot() { (cd "$1" && find . -printf '%p %y %s %T@ %C@ %i\n' | sort); }
top_at() { [ "$("$xprobe" top $((X + 10)) $((Y + 10)))" = "$1" ]; }
not_top_at() { ! top_at "$1"; }

start_game
wait_drawn
first=$game_pid
# The folder itself is locked: no lock file, and none that could be taken away.
[ ! -e GamesFiles/Tilvara.lock ] || fail "a lock file left in the folder"
# What used to let a second copy run beside the first: a folder in the lock file's place.
mkdir GamesFiles/Tilvara.lock

# Another window over the first copy's; the second start must bring it back up.
"$xprobe" cover "$X" "$Y" "$WIDTH" "$HEIGHT" >/dev/null &
cover_pid=$!
trap 'kill $xvfb_pid $game_pid $cover_pid 2>/dev/null || true; rm -rf "$work"' EXIT
wait_for not_top_at "$wid" || fail "the cover window did not come over the game"
before=$(snapshot GamesFiles)
status=0
DESKTOP_STARTUP_ID=e2e-second-start_TIME1000 timeout 30 "$tilvara" || status=$?
[ "$status" -eq 0 ] || fail "second start: exit status $status"
wait_for top_at "$wid" || fail "the running copy was not brought to the front"
startup_id() { [ "$(xprop -id "$wid" _NET_STARTUP_ID)" = '_NET_STARTUP_ID(UTF8_STRING) = "e2e-second-start_TIME1000"' ]; }
wait_for startup_id || fail "the window does not carry the second start's id: $(xprop -id "$wid" _NET_STARTUP_ID)"
[ "$(snapshot GamesFiles)" = "$before" ] || fail "the second start touched the data folder"
[ "$(xdotool search --onlyvisible --name '^Tilvara$' | wc -l)" -eq 1 ] || fail "a second window"
kill -0 "$first" || fail "the running copy ended"

# A copy that dies holds nothing; what its cut-off writes left is cleared next time,
# and only that.
kill -KILL "$first"
wait "$first" 2>/dev/null || true  # bash reports the kill; that is the point here
dead=$(sh -c 'echo $$')
touch "GamesFiles/Results.RES.tmp${dead}_0_0" "GamesFiles/Game3.GM.tmp${dead}_1_0" "GamesFiles/notes.tmp${dead}_0_0"
start_game
wait_drawn
wait_for [ ! -e "GamesFiles/Results.RES.tmp${dead}_0_0" ] || fail "stale temporary file left"
[ ! -e "GamesFiles/Game3.GM.tmp${dead}_1_0" ] || fail "stale temporary slot file left"
[ -e "GamesFiles/notes.tmp${dead}_0_0" ] || fail "a file of someone else was removed"
"$xprobe" close "$wid"
wait_game_end
[ "$status" -eq 0 ] || fail "exit status $status"

# A folder whose lock another program holds: nobody answers, so one box says so.
mkdir -p other/GamesFiles
cd other
exec 9<GamesFiles
flock -n 9 || fail "no lock for the other program"
before=$(snapshot GamesFiles)
"$tilvara" 9>&- &
game_pid=$!
box=$(find_window '^Tilvara$' 20) || fail "no message box"
eval "$(xdotool getwindowgeometry --shell "$box")"
[ "$WIDTH" -lt 585 ] || fail "a game window instead of the message box"
[ "$(snapshot GamesFiles)" = "$before" ] || fail "the refused start touched the data folder"
xdotool windowfocus --sync "$box" key Return
wait_game_end
[ "$status" -eq 1 ] || fail "refused start: exit status $status"
[ "$(snapshot GamesFiles)" = "$before" ] || fail "the refused start touched the data folder"
echo "e2e single copy: ok"
