#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Time to first paint, memory and idle CPU of the real program beside SGT Fifteen, in
# one interleaved run of the start-up bench in bench/startup-bench (its README says
# how it measures). Needs the packages of `scripts/deps.sh bench`, which it installs,
# SGT Fifteen among them. Results: /tmp/startup-bench-results/<date>/summary.txt
# --floor adds three windows without the game (bench/floor_window.cpp) to the same run:
# what a bare Qt window, one with a Qt menu bar and text, and one with FreeType text cost.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
tool="${STARTUP_BENCH:-$src/bench/startup-bench}"
[ -x "$tool/run_peers.sh" ] || { echo "startup.sh: no start-up bench at $tool (STARTUP_BENCH)" >&2; exit 2; }
"$src/scripts/deps.sh" bench
[ -x /usr/games/sgt-fifteen ] || { echo "startup.sh: /usr/games/sgt-fifteen (package sgt-puzzles) is missing" >&2; exit 2; }
floor=0
[ "${1:-}" = --floor ] && floor=1
build="$src/build/release"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTILVARA_TESTS=OFF -DTILVARA_UI=ON >/dev/null
cmake --build "$build" -j"$("$src/scripts/jobs.sh")" --target tilvara
peers=(fifteen=/usr/games/sgt-fifteen)
if [ $floor = 1 ]; then
    cmake -S "$src" -B "$src/build/bench" -DCMAKE_BUILD_TYPE=Release -DTILVARA_TESTS=OFF -DTILVARA_UI=ON \
          -DTILVARA_BENCH=ON >/dev/null
    cmake --build "$src/build/bench" -j"$("$src/scripts/jobs.sh")" --target floor_window
    f="$src/build/bench/bench/floor_window"
    peers+=("qt-bare=$f" "qt-menu=$f --menu" "qt-freetype=$f --freetype")
fi
# A freshly linked binary sits in dirty page-cache pages, which the memory figures would
# count as the program's own private memory; an installed program's are clean.
sync
# The program keeps its data in the folder it starts in: give it one of its own.
work=$(mktemp -d)
cd "$work"
"$tool/run_peers.sh" "${peers[@]}" tilvara="$build/ui/tilvara"
