#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without a display the program ends with status 1 and one line on standard
# error naming each kind it tried (Wayland where the session says so, then X11),
# before it touches the data folder; Qt does not abort.
# Argument: tilvara
set -euo pipefail
tilvara=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

check() {  # what, then the environment to run with
    local what=$1; shift
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM "$@" \
        timeout 20 "$tilvara" >out 2>err || status=$?
    [ "$status" -eq 1 ] || fail "$what: exit status $status: $(cat err)"
    [ "$(wc -l <err)" -eq 1 ] || fail "$what: not one line on stderr: $(cat err)"
    case "$*" in
    *QT_QPA_PLATFORM=wayland*) ;;
    *) grep -q 'X11 (.*DISPLAY' err || fail "$what: DISPLAY not named: $(cat err)" ;;
    esac
    grep -q 'не удалось открыть дисплей' err || fail "$what: $(cat err)"
    [ ! -s out ] || fail "$what: output on stdout"
    [ ! -e GamesFiles ] || fail "$what: the data folder was made"
}
check "DISPLAY unset"
check "no server at DISPLAY" DISPLAY=:7391
check "xcb asked for" QT_QPA_PLATFORM=xcb DISPLAY=:7391
grep -q ':7391' err || fail "the display's name is not given: $(cat err)"
mkdir -m 700 runtime
check "Wayland session without a compositor" XDG_RUNTIME_DIR="$PWD/runtime" XDG_SESSION_TYPE=wayland
# The socket tried, or, where Qt has no Wayland plugin here, the package that brings it.
grep -Eq "Wayland \(($PWD/runtime/wayland-0|wayland-0: .*qt6-wayland)\)" err ||
    fail "the Wayland socket tried is not named: $(cat err)"
check "no compositor at WAYLAND_DISPLAY" XDG_RUNTIME_DIR="$PWD/runtime" WAYLAND_DISPLAY=wayland-7391 DISPLAY=:7391
grep -Eq "Wayland \(($PWD/runtime/wayland-7391|wayland-7391: .*qt6-wayland)\), X11 \(:7391" err ||
    fail "not both named: $(cat err)"
check "Wayland asked for" XDG_RUNTIME_DIR="$PWD/runtime" QT_QPA_PLATFORM=wayland
echo "no display: ok"
