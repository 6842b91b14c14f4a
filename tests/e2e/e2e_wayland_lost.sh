#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Wayland compositor goes away while the game runs: the tables are written whole
# before the program ends, as at its close box, however the compositor ends. The loss
# reaches the game on two threads at once, so it is tried many times.
set -euo pipefail
tilvara=$1
rounds=${2:-40}
work=$(mktemp -d)
weston_pid= game_pid=
trap 'kill -9 $weston_pid 2>/dev/null || true; kill $game_pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }
wait_for() { for _ in $(seq 150); do "$@" && return 0; sleep 0.1; done; return 1; }
# The first buffer committed to the window: the tables have been read by then.
drawn() { grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' game.log; }

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
for round in $(seq "$rounds"); do
    # Each round by the next of three signals: at once (KILL), or as it ends on its own.
    case $((round % 3)) in 0) sig=KILL ;; 1) sig=TERM ;; 2) sig=INT ;; esac
    weston --backend=headless-backend.so --socket=tilvara-test --idle-time=0 --no-config >weston.log 2>&1 &
    weston_pid=$!
    wait_for test -S "$XDG_RUNTIME_DIR/tilvara-test" || fail "round $round: weston did not start: $(cat weston.log)"

    # Emptied here, not by the redirection of a process that may start later than
    # the wait below: the last round's log has a buffer in it.
    : >game.log
    WAYLAND_DISPLAY=tilvara-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$tilvara" >>game.log 2>&1 &
    game_pid=$!
    wait_for drawn || fail "round $round: the game did not draw: $(grep -v '^\[' game.log | head -n 5)"
    cp GamesFiles/Results.RES tables
    before=$(stat -c %i GamesFiles/Results.RES)
    kill -"$sig" "$weston_pid"
    wait "$weston_pid" 2>/dev/null || true
    weston_pid=
    for _ in $(seq 150); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "round $round: the program outlived its compositor"
    status=0
    wait "$game_pid" || status=$?
    game_pid=
    [ "$status" -eq 1 ] || fail "round $round (SIG$sig): exit status $status: $(grep -v '^\[' game.log | tail -n 3)"
    [ "$(stat -c %i GamesFiles/Results.RES)" != "$before" ] ||
        fail "round $round (SIG$sig): the tables were not written: $(grep -v '^\[' game.log | tail -n 3)"
    cmp -s tables GamesFiles/Results.RES || fail "round $round (SIG$sig): the tables written are not those read"
    ! ls GamesFiles | grep -q '\.tmp' || fail "round $round (SIG$sig): a temporary file left"
    rm -f "$XDG_RUNTIME_DIR"/tilvara-test*
done
echo "e2e wayland lost: ok ($rounds rounds)"
