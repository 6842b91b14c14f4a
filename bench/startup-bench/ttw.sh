#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Time-to-window: launch CMD, measure wall time (CLOCK_MONOTONIC, from just before fork)
# until its first top-level window is mapped (map_ms) and until its drawing goes quiet
# (drawn_ms = last XDAMAGE on that window before BENCH_QUIET_MS of no damage), then kill
# the program and all its descendants by PID.
#
# Usage: ttw.sh [-n runs=10] [-w warmups=1] [-L label] -- cmd [args...]
# Prints SAMPLE lines per run and SUMMARY lines (min/median/max). See lib.sh for env knobs.
set -u
. "$(dirname "$0")/lib.sh"
N=10 W=1 LABEL=
while getopts "n:w:L:" o; do
    case $o in n) N=$OPTARG ;; w) W=$OPTARG ;; L) LABEL=$OPTARG ;; *) exit 1 ;; esac
done
shift $((OPTIND - 1))
[[ ${1:-} == -- ]] && shift
(($#)) || die "usage: ttw.sh [-n N] [-w W] [-L label] -- cmd [args...]"
LABEL=${LABEL:-$(bench_label "$@")}
bench_session_start
bench_wrap "$@"

SAMPLES=$(mktemp /tmp/peers-ttw.XXXXXX)
_cleanup_ttw() { rm -f "$SAMPLES"; }
trap '_cleanup_ttw; bench_session_stop' EXIT

for ((r = 1 - W; r <= N; r++)); do
    out=$("$XLW" -t "$BENCH_WAIT_S" -q "$BENCH_QUIET_MS" -H 0 -- "${BENCH_CMD[@]}" 2>>"${BENCH_STDERR_LOG:-/dev/null}")
    ready=$(grep -m1 '^READY' <<<"$out")
    if [[ -z $ready ]]; then
        line="FAILSAMPLE kind=ttw label=$LABEL run=$r $(grep -m1 '^FAIL' <<<"$out" | cut -d' ' -f2-)"
    else
        line="SAMPLE kind=ttw label=$LABEL run=$r map_ms=$(kv "$ready" map_ms) first_damage_ms=$(kv "$ready" first_damage_ms) drawn_ms=$(kv "$ready" drawn_ms) settled=$(kv "$ready" settled) geom=$(kv "$ready" geom)"
    fi
    if ((r < 1)); then echo "WARMUP ${line#* }"; else echo "$line"; echo "$line" >>"$SAMPLES"; fi
    sleep 0.3
done
((N > 1)) && "$BENCH_DIR/summarize.sh" "$SAMPLES"
exit 0
