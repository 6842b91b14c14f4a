#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed menu launcher starts the game in $XDG_DATA_HOME/tilvara (by
# default ~/.local/share/tilvara), creating it, whatever folder it is started
# from; the game finds there what an earlier run left; and the environment's
# values are only ever paths, never code.
# Arguments: tilvara xprobe make_slot build-dir
build=$4
source "$(dirname "$0")/../e2e/e2e_lib.sh"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
tilvara=$prefix/bin/tilvara-launcher  # what start_game runs
mkdir -p "$work/home" "$work/elsewhere"
export HOME="$work/home"

cd "$work/elsewhere"

# Unset: the default under HOME, created with its parents, private to the user.
unset XDG_DATA_HOME
start_game
data="$HOME/.local/share/tilvara"
[ -f "$data/GamesFiles/Results.RES" ] || fail "no $data/GamesFiles/Results.RES"
[ "$(stat -c %a "$data")" = 700 ] || fail "data folder mode $(stat -c %a "$data")"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into the folder it was started from"
"$xprobe" close "$wid"
wait_game_end
[ "$status" -eq 0 ] || fail "exit status $status"

# A second run finds what the first one left: a game parked in slot 1 shows
# the slot's yellow light.
(cd "$data" && "$make_slot" 1)
start_game
wait_drawn
[ "$("$xprobe" pixel "$wid" 82 $((menubar + 287)))" = "255 135 0" ] || fail "slot 1 not seen as occupied"
"$xprobe" close "$wid"
wait_game_end
[ -f "$data/GamesFiles/Game1.GM" ] || fail "the parked game went missing"

# Set, with characters a careless script would run or split on.
export XDG_DATA_HOME="$work/data dir/\$(touch pwned) ;touch pwned2 \`touch pwned3\`"
start_game
[ -f "$XDG_DATA_HOME/tilvara/GamesFiles/Results.RES" ] || fail "no Results.RES under XDG_DATA_HOME"
"$xprobe" close "$wid"
wait_game_end
[ -z "$(find "$work" -name 'pwned*' -type f)" ] || fail "the data path was run as a command"

# Relative: ignored, as the base directory rules say; the default again.
export XDG_DATA_HOME="relative/data"
rm -rf "$HOME/.local"
start_game
[ -f "$HOME/.local/share/tilvara/GamesFiles/Results.RES" ] || fail "a relative XDG_DATA_HOME was not ignored"
[ ! -e "$work/elsewhere/relative" ] || fail "a relative XDG_DATA_HOME was used"
"$xprobe" close "$wid"
wait_game_end
echo "desktop launcher: ok"
