#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The main window's first paint in the process (bench/first_paint.cpp), each run a fresh
# process, for one or more builds interleaved A B A B so that the load of a shared
# machine falls on all alike. Prints the median of each figure per build and, for every
# build after the first, the median of its per-round ratio to the first.
#   bench/first_paint.sh [-n rounds=30] [-r ratio=1] label=path/to/first_paint ...
# How many font-configuration matches the same start makes (bench/fc_count.c):
#   LD_PRELOAD=build/bench/bench/libfc_count.so build/bench/bench/first_paint
set -euo pipefail
n=30 ratio=1
while getopts "n:r:" o; do
    case $o in n) n=$OPTARG ;; r) ratio=$OPTARG ;; *) exit 2 ;; esac
done
shift $((OPTIND - 1))
(($#)) || { echo "usage: first_paint.sh [-n N] [-r R] label=binary ..." >&2; exit 2; }
labels=() bins=()
for a in "$@"; do labels+=("${a%%=*}"); bins+=("${a#*=}"); done
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for b in "${bins[@]}"; do "$b" --ratio="$ratio" >/dev/null; done  # warm the page cache
for ((k = 1; k <= n; k++)); do
    for i in "${!bins[@]}"; do echo "$k ${labels[i]} $("${bins[i]}" --ratio="$ratio")" >>"$out"; done
done
echo "# $n rounds, ratio $ratio, load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v first="${labels[0]}" '
    function median(a, m,   i, j, t) {  # sorts a[1..m] in place
        for (i = 2; i <= m; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
        return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
    }
    {
        for (f = 3; f <= NF; f++) {
            split($f, kv, "="); if (kv[1] == "size") continue
            v[$2, kv[1], $1] = kv[2]; names[kv[1]] = 1; labels[$2] = 1; rounds[$1] = 1
        }
    }
    END {
        for (l in labels) for (k in names) {
            m = 0; for (r in rounds) a[++m] = v[l, k, r]
            printf "%-12s %-16s median %8.3f ms\n", l, k, median(a, m)
            if (l != first) {
                m = 0; for (r in rounds) if (v[first, k, r] > 0) b[++m] = v[l, k, r] / v[first, k, r]
                printf "%-12s %-16s median per-round ratio to %s %.3f\n", l, k, first, median(b, m)
            }
        }
    }' "$out" | sort
