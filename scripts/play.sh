#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Tilvara and starts it in the current directory (its data goes to ./GamesFiles).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
"$src/scripts/deps.sh" run
build="$src/build/release"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTILVARA_TESTS=OFF -DTILVARA_UI=ON >/dev/null
# The manual pages too, so that `cmake --install` of this folder has all it installs.
cmake --build "$build" -j"$("$src/scripts/jobs.sh")" --target tilvara tilvara_docs
exec "$build/ui/tilvara" "$@"
