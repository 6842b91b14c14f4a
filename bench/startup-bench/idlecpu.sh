#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Idle CPU: launch CMD, wait until its window is mapped and drawn (READY), wait SETTLE s
# (default 2), then leave the window open, untouched, for SPAN s (default 20) and report the
# CPU used by the window's process over that span:
#   cpu_s         utime+stime delta from /proc/PID/stat (all threads; 1/CLK_TCK resolution)
#   sched_cpu_ms  /proc/PID/task/*/schedstat run-time delta per thread, summed (ns resolution;
#                 threads that exit during the span are lost, so a lower bound)
#   wakeups_n     context switches (voluntary+involuntary) during the span, same per-thread rule
#   redraws_n     XDAMAGE events on the window during the whole hold (READY..end)
#   tree_cpu_s    utime+stime delta summed over the whole launched process tree
# Also: startup_cpu_s = utime+stime consumed by the window's process up to READY.
#
# Usage: idlecpu.sh [-n runs=1] [-w warmups=0] [-s span_s=20] [-d settle_s=2] [-L label] -- cmd [args...]
set -u
. "$(dirname "$0")/lib.sh"
N=1 W=0 S=20 D=2 LABEL=
while getopts "n:w:s:d:L:" o; do
    case $o in n) N=$OPTARG ;; w) W=$OPTARG ;; s) S=$OPTARG ;; d) D=$OPTARG ;; L) LABEL=$OPTARG ;; *) exit 1 ;; esac
done
shift $((OPTIND - 1))
[[ ${1:-} == -- ]] && shift
(($#)) || die "usage: idlecpu.sh [-n N] [-w W] [-s span_s] [-d settle_s] [-L label] -- cmd [args...]"
LABEL=${LABEL:-$(bench_label "$@")}
bench_session_start
bench_wrap "$@"
SAMPLES=$(mktemp /tmp/peers-cpu.XXXXXX)
trap 'rm -f "$SAMPLES"; bench_session_stop' EXIT

tree_ticks() { local p s=0 v; for p in $(bench_descendants "$1"); do v=$(proc_cpu_ticks "$p"); s=$((s + ${v:-0})); done; echo $s; }

for ((r = 1 - W; r <= N; r++)); do
    if bench_hold_start $((D + S + 60)) "${BENCH_CMD[@]}"; then
        pid=$(bench_target_pid "$READY_LINE" "$HOLD_PID")
        c0=$(proc_cpu_ticks "$pid")
        sleep "$D"
        c1=$(proc_cpu_ticks "$pid"); s1=$(proc_task_snapshot "$pid"); t1=$(tree_ticks "$HOLD_PID")
        sleep "$S"
        c2=$(proc_cpu_ticks "$pid"); s2=$(proc_task_snapshot "$pid"); t2=$(tree_ticks "$HOLD_PID")
        read -r dns dcs <<<"$(snapshot_delta "$s1" "$s2")"
        alive=1; [[ -d /proc/$pid ]] || alive=0
        bench_hold_stop
        if [[ -n $c2 && -n $c1 && $alive == 1 ]]; then
            line=$(awk -v l="$LABEL" -v r="$r" -v pid="$pid" -v hz="$CLK_TCK" -v S="$S" \
                -v c0="$c0" -v c1="$c1" -v c2="$c2" -v dns="$dns" -v dcs="$dcs" \
                -v t1="$t1" -v t2="$t2" -v dmg="$(kv "$HOLD_DONE" hold_damage_events)" 'BEGIN {
                printf "SAMPLE kind=cpu label=%s run=%d pid=%d span=%ss cpu_s=%.2f cpu_pct=%.3f sched_cpu_ms=%.1f wakeups_n=%d redraws_n=%d tree_cpu_s=%.2f startup_cpu_s=%.2f\n",
                    l, r, pid, S, (c2 - c1) / hz, 100 * (c2 - c1) / hz / S, dns / 1e6, dcs, dmg, (t2 - t1) / hz, c0 / hz }')
        else
            line="FAILSAMPLE kind=cpu label=$LABEL run=$r reason=process_gone_during_span pid=$pid"
        fi
    else
        bench_hold_stop
        line="FAILSAMPLE kind=cpu label=$LABEL run=$r ${HOLD_FAIL#FAIL }"
    fi
    if ((r < 1)); then echo "WARMUP ${line#* }"; else echo "$line"; echo "$line" >>"$SAMPLES"; fi
    sleep 0.3
done
((N > 1)) && "$BENCH_DIR/summarize.sh" "$SAMPLES"
exit 0
