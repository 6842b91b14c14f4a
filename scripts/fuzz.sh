#!/bin/sh
# SPDX-License-Identifier: MIT
# Fuzzes the slot and results file loaders with libFuzzer (Debian's clang, address and
# undefined-behaviour sanitizers), each for the given number of seconds (default 60).
# Builds in build/fuzz; a crash leaves its input as build/fuzz/crash-<target>-* and
# makes the script fail. FUZZ_JOBS=<n> runs n fuzzing processes per target (libFuzzer's
# fork mode); each input does real file work, so one process manages a few thousand a second.
set -eu

seconds=${1:-60}
jobs=${FUZZ_JOBS:-1}
parallel=""
if [ "$jobs" -gt 1 ]; then parallel="-fork=$jobs"; fi
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
"$root/scripts/deps.sh" test

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTILVARA_UI=OFF -DTILVARA_TESTS=OFF -DTILVARA_FUZZ=ON >/dev/null
cmake --build "$build" -j"$("$root/scripts/jobs.sh")" --target fuzz_slot fuzz_results

status=0
passed=0
failed=0
for target in slot results; do
  program="$build/tests/fuzz/fuzz_$target"
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  # A valid file of the kind to start from.
  TILVARA_FUZZ_SEEDS="$corpus" "$program"
  echo "== fuzz_$target for ${seconds} s"
  # shellcheck disable=SC2086
  if ! "$program" $parallel -max_total_time="$seconds" -malloc_limit_mb=256 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/crash-$target-" "$corpus"; then
    echo "fuzz_$target: crash, input kept under $build/crash-$target-*" >&2
    status=1
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
exit $status
