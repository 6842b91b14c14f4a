#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game as a screen reader sees it over AT-SPI: in a private session bus with its
# own accessibility bus, a python3-pyatspi client reads the tree, resumes a parked
# game and moves a tile through the actions.
if [ -z "${TILVARA_PRIVATE_BUS:-}" ]; then
    export TILVARA_PRIVATE_BUS=1
    exec dbus-run-session -- "$0" "$@"
fi
source "$(dirname "$0")/e2e_lib.sh"
bus_pid=
trap 'kill $game_pid $bus_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
start_a11y_bus
"$make_slot" 3
start_game
wait_drawn
timeout 90 /usr/bin/python3 "$(dirname "$0")/atspi_board.py" 2>"$work/client.err" || {
    cat "$work/client.err"
    fail "the accessibility check failed"
}
# What the client library rejected (malformed signals) it reports as warnings.
if grep -q "WARNING" "$work/client.err"; then
    cat "$work/client.err"
    fail "the accessibility client rejected signals"
fi
echo "e2e access: ok"
