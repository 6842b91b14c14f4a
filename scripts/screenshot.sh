#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the README's picture, docs/screenshot.png: the real main window in play,
# made headless from the program's own window code by the tool in
# tests/screenshot, built in the test build folder (BUILD_DIR to choose another).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
"$src/scripts/deps.sh" test
build="${BUILD_DIR:-$src/build/test}"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILVARA_TESTS=ON -DTILVARA_UI=ON >/dev/null
cmake --build "$build" -j"$("$src/scripts/jobs.sh")" --target tilvara_screenshot
mkdir -p "$src/docs"
QT_QPA_PLATFORM=offscreen "$build/tests/screenshot/tilvara_screenshot" "$src/docs/screenshot.png"
