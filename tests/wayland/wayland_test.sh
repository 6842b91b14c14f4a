#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program on Wayland with no X server, under real compositors run headless.
# weston: the game maps a window of its own and draws into it, and a second
# start reaches the running copy (status 0, one window). sway, whose wlroots
# has xdg-activation: a second start with the launcher's token brings the copy
# back to the focus that another program's window had taken.
# Arguments: tilvara, then the token tool (wl_token.py).
set -euo pipefail
tilvara=$1 token_tool=$2
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
wait_for() { for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done; return 1; }

# The game as a Wayland desktop starts it: no X display, no platform forced.
# In a subshell, which it replaces, so that $! is the game.
game() { exec env -u DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$work/run" "$@"; }
mkdir -m 700 "$work/run"

# ---- weston
mkdir -m 700 "$work/weston"
XDG_RUNTIME_DIR="$work/weston" weston --backend=headless-backend.so --socket=wl --idle-time=0 \
    --no-config >"$work/weston.log" 2>&1 &
pids+=($!)
wait_for [ -S "$work/weston/wl" ] || fail "weston did not start: $(cat "$work/weston.log")"
export WAYLAND_DISPLAY=$work/weston/wl
mkdir "$work/a"
(cd "$work/a" && WAYLAND_DEBUG=client game "$tilvara" 2>"$work/a.log") &
first=$!
pids+=($first)
# A buffer attached and committed to the surface of an xdg toplevel titled Tilvara.
drawn() { grep -q 'set_title("Tilvara")' "$work/a.log" && grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$work/a.log"; }
wait_for drawn || fail "weston: no window drawn: $(grep -v '^\[' "$work/a.log" | head -n 5)"
grep -q 'xdg_wm_base@[0-9]*\.get_xdg_surface' "$work/a.log" || fail "weston: not an xdg-shell window"
status=0
(cd "$work/a" && game timeout 20 "$tilvara" >"$work/second.log" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "weston: second start: status $status: $(cat "$work/second.log")"
kill -0 "$first" || fail "weston: the running copy ended"
[ "$(grep -c 'get_toplevel' "$work/a.log")" -eq 1 ] || fail "weston: a second window"
grep -q 'Could not\|Reinstalling' "$work/a.log" "$work/second.log" && fail "weston: Qt complained"
kill "$first"

# ---- sway, which will not run as root: as nobody then, in a folder it may read.
if [ "$(id -u)" -eq 0 ]; then as=(setpriv --reuid=nobody --regid=nogroup --clear-groups); else as=(); fi
mkdir -m 755 "$work/sway" && mkdir -m 700 "$work/sway/run"
[ "$(id -u)" -ne 0 ] || chown nobody "$work/sway/run"
chmod 755 "$work"
printf 'xwayland disable\nfocus_on_window_activation focus\n' >"$work/sway/config"
env -u DISPLAY HOME="$work/sway" XDG_RUNTIME_DIR="$work/sway/run" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as[@]}" sway -c "$work/sway/config" >"$work/sway.log" 2>&1 &
pids+=($!)
socket() { ls "$work/sway/run"/wayland-* 2>/dev/null | grep -v lock | head -n 1; }
has_socket() { [ -n "$(socket)" ]; }
wait_for has_socket || fail "sway did not start: $(tail -n 3 "$work/sway.log")"
export WAYLAND_DISPLAY=$(socket)
export SWAYSOCK=$(ls "$work/sway/run"/sway-ipc.* | head -n 1)
# The windows sway shows: pid, shell, focused or not.
views() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("shell"):
        print(n["pid"], n["shell"], "focused" if n.get("focused") else "-")
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))'
}
focused() { views | grep -q "^$1 xdg_shell focused$"; }
mkdir "$work/b"
(cd "$work/a" && game "$tilvara" 2>"$work/a.log") &
first=$!
pids+=($first)
wait_for focused "$first" || fail "sway: no native window for the game: $(views)"
# Another program's window takes the focus: a game of another folder.
(cd "$work/b" && game "$tilvara" 2>"$work/b.log") &
other=$!
pids+=($other)
wait_for focused "$other" || fail "sway: the other window did not take the focus: $(views)"
token=$(XDG_RUNTIME_DIR="$work/sway/run" python3 "$token_tool") || fail "sway gave no activation token"
status=0
(cd "$work/a" && XDG_ACTIVATION_TOKEN=$token game timeout 20 "$tilvara" >"$work/second.log" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "sway: second start: status $status: $(cat "$work/second.log")"
wait_for focused "$first" || fail "sway: the running copy did not come to the focus: $(views)"
[ "$(views | wc -l)" -eq 2 ] || fail "sway: windows $(views)"
echo "wayland: ok"
