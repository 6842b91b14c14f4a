#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's command line: --help and --version answer on standard
# output with status 0 and a wrong argument with the usage on standard error
# and status 2, all without a display and without creating GamesFiles; Qt's
# own options, also those of the X11 platform, still start the game.
# Arguments: tilvara xprobe make_slot
here=$(cd "$(dirname "$0")" && pwd)
source "$here/e2e_lib.sh"

# run ARGS...: the program with no display to reach; sets out, err, rc.
run() {
    rc=0
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$tilvara" "$@" >"$work/out" 2>"$work/err" || rc=$?
    out=$(cat "$work/out") err=$(cat "$work/err")
    [ -z "$(ls -A "$work")" ] || [ "$(ls -A "$work")" = "$(printf 'err\nout')" ] || fail "$*: left $(ls -A "$work")"
}

for help in --help -h; do
    run "$help"
    [ "$rc" -eq 0 ] || fail "$help: status $rc, stderr: $err"
    [ -z "$err" ] || fail "$help wrote to stderr: $err"
    grep -q '^Usage: tilvara ' <<<"$out" || fail "$help: no usage line: $out"
    grep -q 'GamesFiles' <<<"$out" || fail "$help: does not say where the data is"
done
run --version
[ "$rc" -eq 0 ] && [ -z "$err" ] || fail "--version: status $rc, stderr: $err"
[ "$(head -n 1 <<<"$out")" = "tilvara $(sed -n 's/^project(Tilvara VERSION \([0-9.]*\) .*/\1/p' \
    "$here/../../CMakeLists.txt")" ] || fail "--version: $out"

for wrong in --bogus -x Game1.GM -platform "-- --help"; do
    # shellcheck disable=SC2086
    run $wrong
    [ "$rc" -eq 2 ] || fail "$wrong: status $rc"
    [ -z "$out" ] || fail "$wrong wrote to stdout: $out"
    [ "$(head -n 1 <<<"$err" | cut -d: -f1)" = tilvara ] || fail "$wrong: first line $(head -n 1 <<<"$err")"
    grep -q '^Usage: tilvara ' <<<"$err" || fail "$wrong: no usage on stderr"
done

# A full disk is not a success.
if env -u DISPLAY "$tilvara" --help >/dev/full 2>/dev/null; then fail "--help into /dev/full succeeded"; fi
rm -f "$work/out" "$work/err"

# The menu bar as a plain start draws it.
start_game
wait_drawn
bar=$("$xprobe" hash "$wid" 0 0 585 "$menubar")
"$xprobe" close "$wid"
wait_game_end
rm -rf GamesFiles

# Qt's options reach Qt: with DISPLAY unset, -display alone leads to the Xvfb
# screen, where the window shows and the data folder appears. -style and -reverse
# change nothing of what the game draws: not even the menu bar is mirrored.
visual=$(xdpyinfo | sed -n 's/^ *default visual id: *//p' | head -n 1)
env -u DISPLAY "$tilvara" -display "$DISPLAY" --name tilvara -style=Fusion --nograb -dograb \
    -visual "$visual" -geometry +20+20 -icon /nonexistent -qwindowtitle Tilvara -reverse -widgetcount &
game_pid=$!
wid=$(find_window '^Tilvara$' 20) || fail "no window"
wait_for test -f GamesFiles/Results.RES || fail "no GamesFiles/Results.RES"
wait_drawn
[ "$("$xprobe" hash "$wid" 0 0 585 "$menubar")" = "$bar" ] || fail "-reverse or -style changed the menu bar"
"$xprobe" close "$wid"
wait_game_end
[ "$status" -eq 0 ] || fail "exit status $status"
echo "e2e command line: ok"
