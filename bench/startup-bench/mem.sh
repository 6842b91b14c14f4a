#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Memory: launch CMD, wait until its window is mapped and drawn (READY), wait DELAY s (default 2),
# then read VmRSS / VmHWM (/proc/PID/status) and Pss (/proc/PID/smaps_rollup) of the process that
# owns the window (_NET_WM_PID, else the launched PID), plus RSS/PSS summed over the whole launched
# process tree. Then kill everything by PID.
#
# Usage: mem.sh [-n runs=5] [-w warmups=1] [-d delay_s=2] [-L label] -- cmd [args...]
set -u
. "$(dirname "$0")/lib.sh"
N=5 W=1 D=2 LABEL=
while getopts "n:w:d:L:" o; do
    case $o in n) N=$OPTARG ;; w) W=$OPTARG ;; d) D=$OPTARG ;; L) LABEL=$OPTARG ;; *) exit 1 ;; esac
done
shift $((OPTIND - 1))
[[ ${1:-} == -- ]] && shift
(($#)) || die "usage: mem.sh [-n N] [-w W] [-d delay_s] [-L label] -- cmd [args...]"
LABEL=${LABEL:-$(bench_label "$@")}
bench_session_start
bench_wrap "$@"
SAMPLES=$(mktemp /tmp/peers-mem.XXXXXX)
trap 'rm -f "$SAMPLES"; bench_session_stop' EXIT

for ((r = 1 - W; r <= N; r++)); do
    if bench_hold_start $((D + 60)) "${BENCH_CMD[@]}"; then
        sleep "$D"
        pid=$(bench_target_pid "$READY_LINE" "$HOLD_PID")
        rss=$(proc_status_kb "$pid" VmRSS); hwm=$(proc_status_kb "$pid" VmHWM); pss=$(proc_pss_kb "$pid"); pdirty=$(proc_privdirty_kb "$pid")
        thr=$(proc_status_kb "$pid" Threads)
        trss=0 tpss=0 nproc=0
        for p in $(bench_descendants "$HOLD_PID"); do
            v=$(proc_status_kb "$p" VmRSS); [[ -n $v ]] && trss=$((trss + v))
            v=$(proc_pss_kb "$p"); [[ -n $v ]] && tpss=$((tpss + v))
            nproc=$((nproc + 1))
        done
        comm=$(cat "/proc/$pid/comm" 2>/dev/null)
        if [[ -n $rss ]]; then
            line="SAMPLE kind=mem label=$LABEL run=$r pid=$pid comm=$comm VmRSS_kb=$rss VmHWM_kb=$hwm Pss_kb=${pss:-NA} PrivDirty_kb=${pdirty:-NA} threads_n=$thr tree_RSS_kb=$trss tree_Pss_kb=$tpss tree_procs_n=$nproc"
        else
            line="FAILSAMPLE kind=mem label=$LABEL run=$r reason=process_gone pid=$pid"
        fi
        bench_hold_stop
    else
        bench_hold_stop
        line="FAILSAMPLE kind=mem label=$LABEL run=$r ${HOLD_FAIL#FAIL }"
    fi
    if ((r < 1)); then echo "WARMUP ${line#* }"; else echo "$line"; echo "$line" >>"$SAMPLES"; fi
    sleep 0.3
done
((N > 1)) && "$BENCH_DIR/summarize.sh" "$SAMPLES"
exit 0
