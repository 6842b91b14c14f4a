# SPDX-License-Identifier: MIT
# Sourced: a private Xvfb display for the rest of the script, and a fresh
# working folder; both go when the script ends.
set -euo pipefail
work=$(mktemp -d)
xvfb_pid= game_pid=
trap 'kill $xvfb_pid $game_pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*"; exit 1; }

# Xvfb picks a free display itself and writes its number once it accepts
# clients, so parallel runs never race for one. It never resets when its last client
# leaves (the check below is one), so a client that connects just then is not refused.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/.display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do
    grep -q '^[0-9]\+$' "$work/.display" 2>/dev/null && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/.display")"
rm -f "$work/.display"
xdpyinfo >/dev/null 2>&1 || fail "no Xvfb display"
