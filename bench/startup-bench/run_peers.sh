#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Side-by-side run: time-to-window, memory and idle CPU for several programs in ONE session
# (one Xvfb, one session bus), interleaved A B A B ... to reduce drift.
#
# Usage: run_peers.sh [label=command args ...]
#   default programs: baseline xlogo, sgt-puzzles fifteen, gnome-taquin
#   e.g. run_peers.sh fifteen=/usr/games/sgt-fifteen ours=/path/to/our-game
# Knobs: TTW_N (12) MEM_N (5) CPU_N (3) CPU_SPAN (20) CPU_SETTLE (2) MEM_DELAY (2)
#        NO_BASELINE=1 (don't add xlogo), RESULTS (dir), plus lib.sh knobs (BENCH_DBUS ...).
# Writes RESULTS/{raw.log,summary.txt,meta.txt,apps-stderr.log}; prints summary.txt.
set -u
. "$(dirname "$0")/lib.sh"
TTW_N=${TTW_N:-12} MEM_N=${MEM_N:-5} CPU_N=${CPU_N:-3} CPU_SPAN=${CPU_SPAN:-20}
CPU_SETTLE=${CPU_SETTLE:-2} MEM_DELAY=${MEM_DELAY:-2}
RESULTS=${RESULTS:-/tmp/startup-bench-results/$(date +%Y%m%d-%H%M%S)}
mkdir -p "$RESULTS"
export BENCH_STDERR_LOG=$RESULTS/apps-stderr.log
: >"$BENCH_STDERR_LOG"

LABELS=() CMDS=()
add() { LABELS+=("$1"); CMDS+=("$2"); }
[[ ${NO_BASELINE:-0} == 1 ]] || add baseline-xlogo "xlogo"
if (($#)); then
    for spec in "$@"; do add "${spec%%=*}" "${spec#*=}"; done
else
    add sgt-fifteen "$(dpkg -L sgt-puzzles 2>/dev/null | grep -m1 '/games/sgt-fifteen$' || echo /usr/games/sgt-fifteen)"
    add gnome-taquin /usr/games/gnome-taquin
    if [[ -n $BENCH_HOME ]]; then
        # gnome-taquin's default theme "cats" decodes one of 5 random JPEG photos (memory varies
        # per launch); also measure it with the numbered-tiles theme via the GSettings keyfile backend.
        mkdir -p "$BENCH_HOME/.config/glib-2.0/settings"
        printf "[org/gnome/taquin]\ntheme='numbers'\n" >"$BENCH_HOME/.config/glib-2.0/settings/keyfile"
        add gnome-taquin-numbers "env GSETTINGS_BACKEND=keyfile /usr/games/gnome-taquin"
    fi
fi

bench_session_start
RAW=$RESULTS/raw.log
{
    echo "date: $(date -Is)"
    echo "host: $(uname -srm); cpus: $(nproc); $(grep -m1 'model name' /proc/cpuinfo)"
    echo "mem: $(free -m | awk '/Mem:/ {print $2 " MB total"}')"
    echo "display: $DISPLAY ($(xdpyinfo | awk '/dimensions:/ {print $2}') depth $(xdpyinfo | awk '/depth of root/ {print $5}')), no window manager"
    echo "dbus: $BENCH_DBUS; HOME=$HOME; NO_AT_BRIDGE=${NO_AT_BRIDGE:-unset}; GSETTINGS_BACKEND=$GSETTINGS_BACKEND"
    echo "x server resets between launches: $([[ ${BENCH_XRESET:-0} == 1 ]] && echo allowed || echo prevented by keeper client); GDK_VISUALS at start: $(xprop -root GDK_VISUALS 2>/dev/null | grep -q '=' && echo set || echo unset)"
    echo "quiet_ms=$BENCH_QUIET_MS ttw_n=$TTW_N mem_n=$MEM_N mem_delay=$MEM_DELAY cpu_n=$CPU_N cpu_span=$CPU_SPAN cpu_settle=$CPU_SETTLE"
    for i in "${!LABELS[@]}"; do echo "program ${LABELS[i]}: ${CMDS[i]}"; done
    dpkg-query -W -f='package ${Package} ${Version} Installed-Size=${Installed-Size}KiB\n' \
        sgt-puzzles gnome-taquin x11-apps libgtk-3-0 2>/dev/null
    echo "loadavg before: $(cat /proc/loadavg)"
} >"$RESULTS/meta.txt"

run() { # kind round label cmd...
    local kind=$1 round=$2 label=$3; shift 3
    case $kind in
    warm) "$BENCH_DIR/ttw.sh" -n 0 -w 1 -L "$label" -- "$@" ;;
    ttw) "$BENCH_DIR/ttw.sh" -n 1 -w 0 -L "$label" -- "$@" ;;
    mem) "$BENCH_DIR/mem.sh" -n 1 -w 0 -d "$MEM_DELAY" -L "$label" -- "$@" ;;
    cpu) "$BENCH_DIR/idlecpu.sh" -n 1 -w 0 -s "$CPU_SPAN" -d "$CPU_SETTLE" -L "$label" -- "$@" ;;
    esac | sed -u "s/ run=[0-9-]* / run=$round /" | tee -a "$RAW"
}

log "warm-up"
for i in "${!LABELS[@]}"; do read -ra c <<<"${CMDS[i]}"; run warm 0 "${LABELS[i]}" "${c[@]}"; done
log "time-to-window x$TTW_N (interleaved)"
for ((k = 1; k <= TTW_N; k++)); do
    for i in "${!LABELS[@]}"; do read -ra c <<<"${CMDS[i]}"; run ttw "$k" "${LABELS[i]}" "${c[@]}"; done
done
log "memory x$MEM_N (interleaved)"
for ((k = 1; k <= MEM_N; k++)); do
    for i in "${!LABELS[@]}"; do read -ra c <<<"${CMDS[i]}"; run mem "$k" "${LABELS[i]}" "${c[@]}"; done
done
log "idle cpu x$CPU_N, ${CPU_SPAN}s each (interleaved; baseline skipped)"
for ((k = 1; k <= CPU_N; k++)); do
    for i in "${!LABELS[@]}"; do
        [[ ${LABELS[i]} == baseline-* ]] && continue
        read -ra c <<<"${CMDS[i]}"; run cpu "$k" "${LABELS[i]}" "${c[@]}"
    done
done
echo "loadavg after: $(cat /proc/loadavg)" >>"$RESULTS/meta.txt"
"$BENCH_DIR/summarize.sh" "$RAW" >"$RESULTS/summary.txt"
echo "== $RESULTS/summary.txt"
cat "$RESULTS/meta.txt" "$RESULTS/summary.txt"
