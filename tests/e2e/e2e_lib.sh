# Shared by the end-to-end checks: an Xvfb display, the program in a fresh folder.
set -euo pipefail
tilvara=$1 xprobe=$2 make_slot=$3
work=$(mktemp -d)
xvfb_pid= game_pid=
trap 'kill $xvfb_pid $game_pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*"; exit 1; }

# Xvfb picks a free display itself and says which: a number chosen here could be
# one that another check's server is just starting on, whose end would then end
# this check's display too.
xvfb_out=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$xvfb_out" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do grep -q '^[0-9][0-9]*$' "$xvfb_out" && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$xvfb_out")
rm -f "$xvfb_out"
xdpyinfo >/dev/null 2>&1 || fail "no Xvfb display"

start_game() {
    "$tilvara" &
    game_pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tilvara$' | head -n 1) || fail "no window"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    menubar=$((HEIGHT - 323))
}

# Waits up to 15 s for the first paint: the drawn frame's dark corner at the client's
# bottom right (the layout that clicks are tested against exists from then on).
wait_drawn() {
    for _ in $(seq 150); do
        [ "$("$xprobe" pixel "$wid" 584 $((menubar + 322)) 2>/dev/null)" = "64 64 64" ] && return 0
        sleep 0.1
    done
    fail "window not drawn"
}

# Waits up to 10 s for a condition given as a command.
wait_for() {
    for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
    return 1
}

# Waits up to 10 s for the program to end; its exit code in $status.
wait_game_end() {
    for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "program still running"
    status=0; wait "$game_pid" || status=$?
    game_pid=
}
