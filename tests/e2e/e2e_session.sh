#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Nothing from outside costs a game, a result or the clock: SIGTERM, SIGHUP, SIGINT and
# SIGQUIT, in play or with the congratulation dialog open, and a broken X connection
# end the program as its close box does (the tables written, the result stored under
# the name typed so far); a stopped process and a flood of silent connections on the
# running copy's socket do not stop its clock; a pipe in a data file's place is
# reported at once and left as it is.
source "$(dirname "$0")/e2e_lib.sh"

inode() { stat -c %i GamesFiles/Results.RES; }
snapshot() { (cd GamesFiles && find . -printf '%p %y %s %T@ %i\n' | sort); }
name=$vasya
has_name() { LC_ALL=C grep -q "$name" GamesFiles/Results.RES 2>/dev/null; }
no_temp() { ! ls GamesFiles | grep -q '\.tmp'; }
# A message box, not the game window: narrower.
is_box() {
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    [ "$WIDTH" -lt 585 ]
}
# Wins the parked game and types the name into the congratulation dialog, without OK.
win_and_type_name() {
    win_and_paste_name
    sleep 0.5
}

for sig in TERM HUP INT QUIT; do
    # In play: the tables are written anew, as at the close box.
    rm -rf GamesFiles
    start_game
    wait_drawn
    before=$(inode)
    # A second signal right behind the first changes nothing.
    kill -"$sig" "$game_pid"
    kill -"$sig" "$game_pid" 2>/dev/null || true
    wait_game_end
    [ "$status" -eq 0 ] || fail "SIG$sig in play: exit status $status"
    [ "$(inode)" != "$before" ] || fail "SIG$sig in play: the tables were not written"
    no_temp || fail "SIG$sig in play: a temporary file left"

    # The congratulation dialog open: the result goes in under the name typed so far.
    rm -rf GamesFiles
    win_and_type_name
    kill -"$sig" "$game_pid"
    wait_game_end
    [ "$status" -eq 0 ] || fail "SIG$sig in the congratulation dialog: exit status $status"
    has_name || fail "SIG$sig in the congratulation dialog: the result was not stored"
    [ ! -e GamesFiles/Game3.GM ] || fail "the won game is parked again"
done

# The process stopped (Ctrl+Z in its terminal) with a press on a slot queued, for 5 s:
# the game parked after it goes on has those seconds on its clock.
rm -rf GamesFiles
start_resumed
kill -STOP "$game_pid"
click "$wid" 89 $((menubar + 291))  # slot 1: park the game
sleep 5
kill -CONT "$game_pid"
wait_for test -f GamesFiles/Game1.GM || fail "the game was not parked after a stop"
seconds=$(od -An -t d4 -j 20 -N 4 GamesFiles/Game1.GM | tr -d ' ')
[ "$seconds" -ge 62 ] || fail "the clock stood still while the process was stopped: $seconds s parked, at least 62 expected"
"$xprobe" close "$wid"
wait_game_end

# Silent connections to the running copy's socket, kept up for 6 s: the clock of the
# resumed game (57 s) goes on counting real seconds meanwhile.
rm -rf GamesFiles
start_resumed
read -r dev ino < <(stat -c '%d %i' GamesFiles)
python3 - "$(id -u)" "$dev" "$ino" <<'PY'
import socket, sys, time
name = "\0tilvara-%s-%s-%s" % tuple(sys.argv[1:4])
open_ = []
end = time.time() + 6
while time.time() < end:
    # Up to 32 at a time; those the game closes are opened again at once.
    open_ = [s for s in open_ if s.fileno() >= 0]
    alive = []
    for s in open_:
        try:
            if s.recv(1, socket.MSG_DONTWAIT) == b"":
                s.close()
                continue
        except BlockingIOError:
            pass
        except OSError:
            s.close()
            continue
        alive.append(s)
    open_ = alive
    while len(open_) < 32:
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.settimeout(0.05)
        try:
            s.connect(name)
        except OSError:
            s.close()
            break
        open_.append(s)
    time.sleep(0.01)
PY
click "$wid" 89 $((menubar + 291))  # slot 1: park the game
wait_for test -f GamesFiles/Game1.GM || fail "the game was not parked"
seconds=$(od -An -t d4 -j 20 -N 4 GamesFiles/Game1.GM | tr -d ' ')
[ "$seconds" -ge 62 ] || fail "the clock lost time under the connections: $seconds s parked, at least 62 expected"
"$xprobe" close "$wid"
wait_game_end

# A pipe as the results file, then as a slot file: a message at once, the window goes
# on, the pipe is left as it is.
rm -rf GamesFiles
mkdir GamesFiles
mkfifo GamesFiles/Results.RES
"$tilvara" &
game_pid=$!
box=$(find_window '^Tilvara$' 10) || fail "no message for a pipe as Results.RES"
is_box "$box" || fail "no message box for a pipe as Results.RES"
xdotool windowfocus --sync "$box" key Return
wait_for window_gone "$box" || fail "the message box stayed"
wid=$(find_window '^Tilvara$' 10) || fail "no game window after the message"
[ -p GamesFiles/Results.RES ] || fail "the pipe as Results.RES was replaced"
"$xprobe" close "$wid"
wait_game_end
[ -p GamesFiles/Results.RES ] || fail "the pipe as Results.RES was replaced at close"

rm -rf GamesFiles
mkdir GamesFiles
mkfifo GamesFiles/Game3.GM
start_game
wait_drawn
click "$wid" 137 $((menubar + 291))  # slot 3
box=
for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --name '^Tilvara$' 2>/dev/null); do
        [ "$w" != "$wid" ] && box=$w
    done
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no message for a pipe as a slot file"
xdotool windowfocus --sync "$box" key Return
wait_for window_gone "$box" || fail "the message box stayed"
[ -p GamesFiles/Game3.GM ] || fail "the pipe as a slot file was touched"
"$xprobe" close "$wid"
wait_game_end

# The data folder replaced while the game runs: another copy may own the new one, so
# the ending writes nothing into it, and says why.
rm -rf GamesFiles GamesFiles.old
"$tilvara" 2>stderr.txt &
game_pid=$!
wid=$(find_window '^Tilvara$' 20) || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$wid")"
menubar=$((HEIGHT - 323))
wait_drawn
mv GamesFiles GamesFiles.old
cp -a GamesFiles.old GamesFiles
before=$(snapshot)
kill -TERM "$game_pid"
wait_game_end
[ "$(snapshot)" = "$before" ] || fail "written into a folder made in place of the locked one"
grep -q 'подменена' stderr.txt || fail "the refused write was not reported: $(cat stderr.txt)"

# Another user holds a lock on the folder: the game runs all the same, and its first
# write says once that another copy may use the folder.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    rm -rf GamesFiles GamesFiles.old
    mkdir -m 755 GamesFiles
    chmod o+x .
    setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/python3 -c \
        'import fcntl, os, time; fcntl.flock(os.open("GamesFiles", os.O_RDONLY), fcntl.LOCK_EX); time.sleep(60)' \
        >/dev/null 2>&1 &
    holder=$!
    wait_for sh -c "! flock -n GamesFiles true" || fail "no lock for the other user"
    # The first write is that of the default tables, at the start.
    "$tilvara" &
    game_pid=$!
    box=$(find_window '^Tilvara$' 20) || fail "no message about the folder"
    is_box "$box" || fail "no message box about the folder"
    [ ! -e GamesFiles/Results.RES ] || fail "written before the message"
    xdotool windowfocus --sync "$box" key Return
    wait_for window_gone "$box" || fail "the message box stayed"
    wait_for test -f GamesFiles/Results.RES || fail "the tables were not written after the message"
    wid=$(find_window '^Tilvara$' 10) || fail "no game window"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    menubar=$((HEIGHT - 323))
    wait_drawn
    before=$(inode)
    "$xprobe" close "$wid"
    wait_game_end
    [ "$status" -eq 0 ] || fail "exit status $status beside another user's lock"
    [ "$(inode)" != "$before" ] || fail "the tables were not written at close"
    kill "$holder" 2>/dev/null || true
    wait "$holder" 2>/dev/null || true
fi

# The X connection breaks with the congratulation dialog open: the result is stored
# before the program ends.
rm -rf GamesFiles
win_and_type_name
kill "$xvfb_pid"
wait_for has_name || fail "X connection lost in the congratulation dialog: the result was not stored"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the program outlived its display"
no_temp || fail "a temporary file left"
echo "e2e session: ok"
