#!/usr/bin/env bash
# Time to first paint, memory and idle CPU of the real program beside SGT Fifteen, in
# one interleaved run of the shared start-up bench (../shared/tools/startup-bench).
# Results: /tmp/startup-bench-results/<date>/summary.txt
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
tool="${STARTUP_BENCH:-$src/../shared/tools/startup-bench}"
pkgs=(xvfb xauth x11-apps dbus gcc libx11-dev libxdamage-dev libxfixes-dev libxres-dev sgt-puzzles)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
"$src/scripts/deps.sh" run
build="$src/build/release"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTILVARA_TESTS=OFF -DTILVARA_UI=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target tilvara
# A freshly linked binary sits in dirty page-cache pages, which the memory figures would
# count as the program's own private memory; an installed program's are clean.
sync
# The program keeps its data in the folder it starts in: give it one of its own.
work=$(mktemp -d)
cd "$work"
"$tool/run_peers.sh" fifteen=/usr/games/sgt-fifteen tilvara="$build/ui/tilvara"
