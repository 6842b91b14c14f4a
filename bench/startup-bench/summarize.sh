#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Summarise SAMPLE lines (from ttw.sh / mem.sh / idlecpu.sh output or a raw log) into one
# SUMMARY line per (kind, label, figure): min / median / max over the samples.
# Usage: summarize.sh [file...]   (default stdin)
# Figures summarised: keys ending in _ms _kb _s _cs _pct _n (other keys such as pids are ignored).
# Also counts FAILSAMPLE lines per (kind,label).
awk '
function sortnum(a, n,   i, j, t) { for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j+1] = a[j]; a[j+1] = t } }
/^(SAMPLE|FAILSAMPLE) / {
    kind = ""; label = ""
    for (i = 2; i <= NF; i++) { split($i, kvp, "="); if (kvp[1] == "kind") kind = kvp[2]; if (kvp[1] == "label") label = kvp[2] }
    g = kind SUBSEP label
    if (!(g in seen)) { seen[g] = 1; groups[++ng] = g }
    if ($1 == "FAILSAMPLE") { fails[g]++; next }
    for (i = 2; i <= NF; i++) {
        eq = index($i, "="); if (!eq) continue
        k = substr($i, 1, eq - 1); v = substr($i, eq + 1)
        if (k !~ /_(ms|kb|s|cs|pct|n)$/ || v !~ /^-?[0-9.]+$/) continue
        gk = g SUBSEP k
        if (!(gk in nk)) { keys[g, ++nkeys[g]] = k }
        vals[gk, ++nk[gk]] = v + 0
    }
}
END {
    for (gi = 1; gi <= ng; gi++) {
        g = groups[gi]; split(g, gl, SUBSEP)
        for (ki = 1; ki <= nkeys[g]; ki++) {
            k = keys[g, ki]; gk = g SUBSEP k; n = nk[gk]
            delete a; for (i = 1; i <= n; i++) a[i] = vals[gk, i]
            sortnum(a, n)
            med = (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
            fmt = (k ~ /_kb$|_n$/) ? "%.0f" : (k ~ /_s$/ ? "%.3f" : "%.1f")
            printf "SUMMARY %-7s %-20s %-16s min/median/max = " fmt " / " fmt " / " fmt "  (n=%d%s)\n", \
                gl[1], gl[2], k, a[1], med, a[n], n, (fails[g] ? ", failed=" fails[g] : "")
        }
        if (!nkeys[g] && fails[g]) printf "SUMMARY %-7s %-14s all %d samples FAILED\n", gl[1], gl[2], fails[g]
    }
}' "$@"
