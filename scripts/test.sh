#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Tilvara with its tests and runs them all.
# BUILD_DIR and SANITIZE (e.g. address,undefined) select a separate build; WERROR=ON
# makes every warning of the build an error, as CI has it.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
"$src/scripts/deps.sh" test
build="${BUILD_DIR:-$src/build/test}"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILVARA_TESTS=ON -DTILVARA_UI=ON \
      -DTILVARA_SANITIZE="${SANITIZE:-}" -DTILVARA_WERROR="${WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$("$src/scripts/jobs.sh")"
cd "$build"
if [ -n "${SANITIZE:-}" ]; then
    export LSAN_OPTIONS="suppressions=$src/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300
