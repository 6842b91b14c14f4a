#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CPU time of the program in play: each build is started in a fresh folder on one
# private Xvfb, a game is dealt with the G key (the clock then ticks every second),
# and the CPU the process uses over the next seconds is read from /proc. Rounds run
# the builds in turn (A B A B), so that a loaded machine weighs on all alike.
# Usage: bench/play_cpu.sh [-n rounds=5] [-s seconds=20] label=binary [label=binary ...]
# Needs xvfb, xdotool and x11-utils (scripts/deps.sh test). Prints each sample and the medians.
set -euo pipefail
rounds=5 span=20
while getopts "n:s:" o; do
    case $o in n) rounds=$OPTARG ;; s) span=$OPTARG ;; *) exit 2 ;; esac
done
shift $((OPTIND - 1))
(($#)) || { echo "usage: play_cpu.sh [-n rounds] [-s seconds] label=binary ..." >&2; exit 2; }
display=:$((60 + RANDOM % 30))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# Nanoseconds on the CPU, summed over the process's threads (/proc's clock ticks are
# too coarse for a clock that ticks once a second).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s}'; }
for ((r = 1; r <= rounds; r++)); do
    for pair in "$@"; do
        label=${pair%%=*} bin=$(realpath -e "${pair#*=}")
        dir=$(mktemp -d "$work/run.XXXXXX")
        (cd "$dir" && exec env -u SESSION_MANAGER "$bin" >"$dir/log" 2>&1) &
        pid=$!
        win=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1) || { echo "play_cpu.sh: no window of $bin:" >&2; cat "$dir/log" >&2; exit 1; }
        xdotool windowfocus --sync "$win" 2>/dev/null || true
        sleep 1
        xdotool key --window "$win" g
        sleep 2
        before=$(cpu_ns "$pid")
        sleep "$span"
        after=$(cpu_ns "$pid")
        kill "$pid"; wait "$pid" 2>/dev/null || true
        echo "SAMPLE label=$label round=$r cpu_ms=$(awk -v a="$after" -v b="$before" 'BEGIN {printf "%.1f", (a - b) / 1e6}') span_s=$span"
    done
done | tee "$work/samples"
for pair in "$@"; do
    label=${pair%%=*}
    sed -n "s/^SAMPLE label=$label round=[0-9]* cpu_ms=\([0-9.]*\).*/\1/p" "$work/samples" | sort -n |
        awk -v l="$label" -v s="$span" '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2;
            printf "MEDIAN label=%s cpu_ms=%s per %s s in play (n=%d)\n", l, m, s, NR}'
done
