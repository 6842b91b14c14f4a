#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Wayland compositor goes away while the game runs: the tables are written before
# the program ends, as at its close box.
set -euo pipefail
tilvara=$1
work=$(mktemp -d)
weston_pid= game_pid=
trap 'kill $weston_pid $game_pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }
wait_for() { for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done; return 1; }

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=tilvara-test --idle-time=0 >weston.log 2>&1 &
weston_pid=$!
wait_for test -S "$XDG_RUNTIME_DIR/tilvara-test" || fail "weston did not start: $(cat weston.log)"

WAYLAND_DISPLAY=tilvara-test QT_QPA_PLATFORM=wayland "$tilvara" >game.log 2>&1 &
game_pid=$!
wait_for test -f GamesFiles/Results.RES || fail "the game did not start: $(cat game.log)"
sleep 1  # its window up and the tables read
before=$(stat -c %i GamesFiles/Results.RES)
kill "$weston_pid"
wait "$weston_pid" 2>/dev/null || true
weston_pid=
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the program outlived its compositor"
game_pid=
[ "$(stat -c %i GamesFiles/Results.RES)" != "$before" ] || fail "the tables were not written: $(cat game.log)"
! ls GamesFiles | grep -q '\.tmp' || fail "a temporary file left"
echo "e2e wayland lost: ok"
