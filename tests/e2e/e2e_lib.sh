# Shared by the end-to-end checks: an Xvfb display, the program in a fresh folder.
set -euo pipefail
tilvara=$1 xprobe=$2 make_slot=$3
work=$(mktemp -d)
xvfb_pid= game_pid=
trap 'kill $xvfb_pid $game_pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*"; exit 1; }

for try in 1 2 3 4 5; do
    display=:$((100 + RANDOM % 800))
    [ -e "/tmp/.X11-unix/X${display#:}" ] && continue
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=$display
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break 2; sleep 0.1; done
    kill "$xvfb_pid" 2>/dev/null || true
done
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
