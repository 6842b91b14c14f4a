#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A logout from a real X session manager (xsm) ends the game as its close box does, in
# play and with the congratulation dialog open: by its "save yourself" before the end,
# and by its "die" alone (Shutdown > Immediately).
source "$(dirname "$0")/e2e_lib.sh"

inode() { stat -c %i GamesFiles/Results.RES; }
has_name() { LC_ALL=C grep -q "$vasya" GamesFiles/Results.RES 2>/dev/null; }
no_temp() { ! ls GamesFiles | grep -q '\.tmp'; }
logged() { [ "$(grep -c "$1" xsm.log 2>/dev/null)" -ge "$2" ]; }
xsm_pid= proxy_pid=
trap 'kill -CONT $proxy_pid 2>/dev/null || true; kill $xsm_pid $proxy_pid $game_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT

# The game as the session starts it, beside smproxy, a second client of the session.
# A fresh home each time: with a saved session xsm would ask which one to load.
# Its log, unbuffered, tells what it sent and received; stdbuf's preload stays with xsm.
# xsm draws in the X server's built-in font, named in full: its default font is the
# first match of a wildcard, which the fonts installed on the machine decide, and its
# buttons are pressed where they lie in that font's layout.
start_game() {
    rm -rf home && mkdir home
    echo '*font: -misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1' >home/.Xdefaults
    cat >home/.xsmstartup <<EOS
env -u LD_PRELOAD -u _STDBUF_O /bin/sh -c 'echo \$\$ >"$work/proxy.pid"; exec smproxy'
env -u LD_PRELOAD -u _STDBUF_O /bin/sh -c 'cd "$work" && { "$tilvara" & echo \$! >game.pid; wait \$!; echo \$? >game.status; }'
EOS
    rm -f proxy.pid game.pid game.status
    # Emptied here: xsm, started in the background, may open it later than it is read.
    : >xsm.log
    HOME=$work/home stdbuf -oL xsm -verbose >>xsm.log 2>&1 &
    xsm_pid=$!
    wid=$(find_window '^Tilvara$' 20) || fail "no window in the session: $(cat xsm.log)"
    game_pid=$(cat game.pid) proxy_pid=$(cat proxy.pid)
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    menubar=$((HEIGHT - 323))
    # Both registered and through their first save.
    wait_for logged 'received SAVE YOURSELF DONE' 2 || fail "the game did not join the session: $(cat xsm.log)"
}

# The game is the session's child: its exit code comes by a file, in $status.
wait_game_end() {
    wait_for test -s game.status || fail "$doing: the game did not end"
    status=$(cat game.status) game_pid=
}

# The windows shown; the menu is one more, and nameless.
shown() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }
menu_up() { menu=$(comm -13 <(echo "$before_menu") <(shown) | head -n 1) && [ -n "$menu" ]; }
# Shutdown in xsm's window, then the item of its menu (1 With Checkpoint, 2 Immediately),
# in the middle of its half of the menu.
shutdown_item() {
    local xw menu before_menu WIDTH HEIGHT X Y SCREEN WINDOW
    xw=$(find_window '^xsm: ') || fail "no xsm window"
    before_menu=$(shown)
    xdotool mousemove --window "$xw" 122 36 mousedown 1
    wait_for menu_up || fail "no Shutdown menu"
    eval "$(xdotool getwindowgeometry --shell "$menu")"
    xdotool mousemove --window "$menu" $((WIDTH / 2)) $((HEIGHT * (2 * $1 - 1) / 4)) mouseup 1
}
# A desktop's logout: "save yourself" with shutdown, data to save for good (Both), any
# interaction allowed; "die" comes once every client is done. smproxy is held stopped,
# so no "die" comes: the game has to end on the "save yourself" alone.
logout_save() {
    local dlg
    kill -STOP "$proxy_pid"
    shutdown_item 1
    dlg=$(find_window '^Shutdown$') || fail "no Shutdown dialog"
    # The new session's name, then the dialog's own Shutdown button.
    xdotool windowfocus --sync "$dlg" mousemove --window "$dlg" 151 14 click 1 type s
    xdotool mousemove --window "$dlg" 33 108 click 1
}
# Shutdown > Immediately: "die" and nothing before it.
logout_die() { shutdown_item 2; }
# What xsm sent up to the game's end was what the way of logging out says.
sent_as_told() {
    case $how in
    save) logged 'sent SAVE YOURSELF \[Save Type = Both, Shutdown = True' 1 && ! logged 'sent DIE' 1 ;;
    die) logged 'sent DIE' 1 && ! logged 'Shutdown = True' 1 ;;
    esac
}
# The session manager lets go and goes.
end_session() {
    kill -CONT "$proxy_pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$xsm_pid" 2>/dev/null || break; sleep 0.1; done
    kill "$xsm_pid" "$proxy_pid" 2>/dev/null || true
    wait "$xsm_pid" 2>/dev/null || true
    xsm_pid= proxy_pid=
}

for how in save die; do
    # In play: the tables are written anew, the game ends well.
    rm -rf GamesFiles
    start_game
    wait_drawn
    before=$(inode)
    doing="logout by $how in play"
    logout_$how
    wait_game_end
    [ "$status" -eq 0 ] || fail "$doing: exit status $status"
    [ "$(inode)" != "$before" ] || fail "$doing: the tables were not written"
    no_temp || fail "$doing: a temporary file left"
    sent_as_told || fail "$doing: xsm did not send what was meant: $(cat xsm.log)"
    end_session

    # The congratulation dialog open: the result goes in under the name typed so far.
    rm -rf GamesFiles
    win_and_paste_name
    sleep 0.5
    doing="logout by $how in the congratulation dialog"
    logout_$how
    wait_game_end
    [ "$status" -eq 0 ] || fail "$doing: exit status $status"
    has_name || fail "$doing: the result was not stored"
    no_temp || fail "$doing: a temporary file left"
    sent_as_told || fail "$doing: xsm did not send what was meant: $(cat xsm.log)"
    end_session
done
echo "e2e logout: ok"
