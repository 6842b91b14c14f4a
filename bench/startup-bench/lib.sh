# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Common code for ttw.sh / mem.sh / idlecpu.sh / run_peers.sh.  Source it, don't run it.
#
# Environment knobs (all optional):
#   BENCH_DISPLAY   X display to use. Unset: start a private Xvfb on a free display (:57..:99)
#                   for the lifetime of the calling script.
#   BENCH_DBUS      shared (default): one private dbus-daemon per session, shared by all launches
#                   per-launch: wrap every command in `dbus-run-session --`
#                   none: DBUS_SESSION_BUS_ADDRESS=disabled: (no bus; also prevents autolaunch)
#   BENCH_HOME      HOME for launched programs (default /tmp/peers-bench-home; "" = keep $HOME)
#   BENCH_A11Y      1 = allow the GTK accessibility bridge (default: NO_AT_BRIDGE=1)
#   BENCH_GEOM      Xvfb screen (default 1280x1024x24)
#   BENCH_XRESET    0 (default): keep one idle X client connected for the whole session (and start
#                   our own Xvfb with -noreset) so the X server never resets between launches, like
#                   a desktop session. Matters: GTK3 caches its GL-visual probe in the root-window
#                   property GDK_VISUALS; after a server reset every GTK app re-probes GLX, loading
#                   mesa/llvmpipe (~+58 MB RSS, ~+60 ms). 1 = allow resets ("fresh server" case).
#   BENCH_WAIT_S    seconds to wait for a window (default 20)
#   BENCH_QUIET_MS  damage-quiet period that defines "drawn" (default 300)

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BENCH_BIN_DIR=${BENCH_BIN_DIR:-/tmp/startup-bench-$(id -u)}   # built helper lives here: this folder may be read-only
mkdir -p "$BENCH_BIN_DIR"
XLW=$BENCH_BIN_DIR/xlaunchwait
BENCH_WAIT_S=${BENCH_WAIT_S:-20}
BENCH_QUIET_MS=${BENCH_QUIET_MS:-300}
BENCH_DBUS=${BENCH_DBUS:-shared}
BENCH_HOME=${BENCH_HOME-/tmp/peers-bench-home}
CLK_TCK=$(getconf CLK_TCK)

_BENCH_OWN_PIDS=()     # long-lived helpers we started (Xvfb, dbus-daemon, xlaunchwait in hold mode)

die() { echo "ERROR: $*" >&2; exit 1; }
log() { echo "# $*" >&2; }

bench_build() {
    if [[ ! -x $XLW || $BENCH_DIR/xlaunchwait.c -nt $XLW ]]; then
        cc -O2 -Wall -o "$XLW" "$BENCH_DIR/xlaunchwait.c" -lX11 -lXdamage -lXfixes -lXRes \
            || die "cannot build xlaunchwait (need gcc libx11-dev libxdamage-dev libxres-dev)"
    fi
}

# Kill one PID we started (TERM, then KILL after $2 s, default 3), and reap it if it is our child.
bench_kill_pid() {
    local pid=$1 grace=${2:-3} i
    [[ -n $pid ]] || return 0
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
    kill -TERM "$pid" 2>/dev/null
    for ((i = 0; i < grace * 20; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then break; fi
        # a zombie still answers kill -0; treat state Z as gone
        [[ $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) == Z ]] && break
        sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null && [[ $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) != Z ]]; then
        log "pid $pid ignored SIGTERM; sending SIGKILL"
        kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
    return 0
}

# Kill leftover processes that carry our marker in their environment (only ones we started).
bench_sweep_marker() {
    local f pid n=0
    [[ -n ${BENCH_MARK:-} ]] || return 0
    for f in /proc/[0-9]*/environ; do
        pid=${f#/proc/}; pid=${pid%/environ}
        [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
        if grep -qzx "BENCH_MARK=$BENCH_MARK" "$f" 2>/dev/null; then
            [[ $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) == Z ]] && continue
            log "sweeping leftover pid $pid ($(tr '\0' ' ' </proc/$pid/cmdline 2>/dev/null | cut -c1-80))"
            kill -TERM "$pid" 2>/dev/null; n=$((n + 1))
        fi
    done
    ((n)) && sleep 1
    return 0
}

bench_session_stop() {
    local i
    for ((i = ${#_BENCH_OWN_PIDS[@]} - 1; i >= 0; i--)); do
        bench_kill_pid "${_BENCH_OWN_PIDS[i]}"
    done
    _BENCH_OWN_PIDS=()
    if [[ ${_BENCH_SESSION_OWNER:-0} == 1 ]]; then
        bench_sweep_marker
        [[ -n ${_BENCH_TMP:-} && -d $_BENCH_TMP ]] && rm -rf "$_BENCH_TMP"
    fi
}

_bench_free_display() {
    local n
    for n in $(seq 57 99); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        echo "$n"; return 0
    done
    return 1
}

# Set up X display, bus and environment once per top-level script (nested scripts reuse it).
bench_session_start() {
    bench_build
    if [[ ${BENCH_SESSION_READY:-0} == 1 ]]; then return 0; fi
    _BENCH_SESSION_OWNER=1
    trap 'bench_session_stop' EXIT
    trap 'exit 130' INT TERM
    export BENCH_MARK=${BENCH_MARK:-peers-$$-$RANDOM}
    _BENCH_TMP=$(mktemp -d /tmp/peers-bench.XXXXXX)
    if [[ -z ${BENCH_DISPLAY:-} ]]; then
        local n i
        n=$(_bench_free_display) || die "no free X display"
        local noreset=-noreset
        [[ ${BENCH_XRESET:-0} == 1 ]] && noreset=
        Xvfb ":$n" -screen 0 "${BENCH_GEOM:-1280x1024x24}" -nolisten tcp $noreset >"$_BENCH_TMP/xvfb.log" 2>&1 &
        _BENCH_OWN_PIDS+=($!)
        for ((i = 0; i < 100; i++)); do
            DISPLAY=:$n xdpyinfo >/dev/null 2>&1 && break
            sleep 0.1
        done
        DISPLAY=:$n xdpyinfo >/dev/null 2>&1 || die "Xvfb :$n did not start: $(cat "$_BENCH_TMP/xvfb.log")"
        BENCH_DISPLAY=:$n
        log "started Xvfb $BENCH_DISPLAY pid ${_BENCH_OWN_PIDS[-1]}"
    fi
    export DISPLAY=$BENCH_DISPLAY BENCH_DISPLAY
    DISPLAY=$BENCH_DISPLAY xdpyinfo >/dev/null 2>&1 || die "cannot open display $BENCH_DISPLAY"
    if [[ ${BENCH_XRESET:-0} != 1 ]]; then
        # idle keeper client: prevents server reset (and loss of root-window properties) between launches
        xprop -root -spy _BENCH_KEEPER >/dev/null 2>&1 &
        _BENCH_OWN_PIDS+=($!)
    fi
    unset WAYLAND_DISPLAY
    export GDK_BACKEND=x11 QT_QPA_PLATFORM=xcb
    export GSETTINGS_BACKEND=memory
    [[ ${BENCH_A11Y:-0} == 1 ]] || export NO_AT_BRIDGE=1
    export LANG=${LANG:-C.UTF-8}
    if [[ -n $BENCH_HOME ]]; then
        mkdir -p "$BENCH_HOME"/{.config,.cache,.local/share,run}
        chmod 700 "$BENCH_HOME/run"
        export HOME=$BENCH_HOME XDG_CONFIG_HOME=$BENCH_HOME/.config XDG_CACHE_HOME=$BENCH_HOME/.cache \
            XDG_DATA_HOME=$BENCH_HOME/.local/share XDG_RUNTIME_DIR=$BENCH_HOME/run
    fi
    case $BENCH_DBUS in
    shared)
        local i
        # run the bus under xlaunchwait -W (a child subreaper) so bus-activated services
        # (at-spi, dconf, ...) stay our descendants and are killed and reaped with it
        "$XLW" -W -H -1 -- dbus-daemon --session --nofork --print-address=3 \
            3>"$_BENCH_TMP/bus.addr" >"$_BENCH_TMP/bus.sup" 2>"$_BENCH_TMP/bus.err" &
        _BENCH_OWN_PIDS+=($!)
        for ((i = 0; i < 100; i++)); do [[ -s $_BENCH_TMP/bus.addr ]] && break; sleep 0.05; done
        [[ -s $_BENCH_TMP/bus.addr ]] || die "dbus-daemon did not start: $(cat "$_BENCH_TMP/bus.err")"
        export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$_BENCH_TMP/bus.addr")
        log "started session bus pid ${_BENCH_OWN_PIDS[-1]}"
        ;;
    per-launch) unset DBUS_SESSION_BUS_ADDRESS ;;
    none) export DBUS_SESSION_BUS_ADDRESS=disabled: ;;
    *) die "BENCH_DBUS must be shared|per-launch|none" ;;
    esac
    export BENCH_SESSION_READY=1
}

# Wrap the command according to BENCH_DBUS; result in array BENCH_CMD.
bench_wrap() {
    BENCH_CMD=("$@")
    [[ $BENCH_DBUS == per-launch ]] && BENCH_CMD=(dbus-run-session -- "$@")
    return 0
}

bench_label() {
    local a
    for a in "$@"; do
        case $a in
        -* | *=* | env | dbus-run-session | nice | taskset | stdbuf) continue ;;
        *) basename "$a"; return ;;
        esac
    done
    echo cmd
}

# Parse key=value from a line: kv "line" key
kv() { sed -n "s/.*[[:space:]]$2=\([^[:space:]]*\).*/\1/p" <<<" $1"; }

# Start the command in hold mode in the background; sets HOLD_PID, HOLD_OUT, READY_LINE.
# Returns 1 if no READY within the wait budget.
bench_hold_start() {
    local hold_s=$1; shift
    HOLD_OUT=$(mktemp /tmp/peers-hold.XXXXXX)
    "$XLW" -t "$BENCH_WAIT_S" -q "$BENCH_QUIET_MS" -H "$hold_s" -- "$@" >"$HOLD_OUT" 2>>"${BENCH_STDERR_LOG:-/dev/null}" &
    HOLD_PID=$!
    _BENCH_OWN_PIDS+=("$HOLD_PID")
    local i limit=$(((BENCH_WAIT_S + 10) * 20))
    READY_LINE=
    for ((i = 0; i < limit; i++)); do
        READY_LINE=$(grep -m1 '^READY' "$HOLD_OUT")
        [[ -n $READY_LINE ]] && return 0
        grep -q '^FAIL' "$HOLD_OUT" && break
        kill -0 "$HOLD_PID" 2>/dev/null || break
        sleep 0.05
    done
    return 1
}

bench_hold_stop() {
    bench_kill_pid "$HOLD_PID" 8   # xlaunchwait kills & reaps the program tree itself (<= 5 s)
    local i keep=()
    for i in "${_BENCH_OWN_PIDS[@]}"; do [[ $i != "$HOLD_PID" ]] && keep+=("$i"); done
    _BENCH_OWN_PIDS=("${keep[@]}")
    HOLD_DONE=$(grep -m1 '^DONE' "$HOLD_OUT")
    HOLD_FAIL=$(grep -m1 '^FAIL' "$HOLD_OUT")
    rm -f "$HOLD_OUT"
}

# PID to measure: the window's _NET_WM_PID if it is a live descendant of the helper, else launched pid.
bench_target_pid() {
    local ready=$1 helper=$2 wp lp p
    wp=$(kv "$ready" win_pid); lp=$(kv "$ready" launched_pid)
    if [[ -n $wp && $wp -gt 0 && -d /proc/$wp ]]; then
        p=$wp
        while [[ -n $p && $p -gt 1 ]]; do
            [[ $p == "$helper" ]] && { echo "$wp"; return; }
            p=$(awk '{print $4}' "/proc/$p/stat" 2>/dev/null)
        done
    fi
    echo "$lp"
}

# All descendants of a PID (one per line).
bench_descendants() {
    local root=$1
    ps -e -o pid=,ppid= | awk -v r="$root" '
        { par[$1] = $2; pids[NR] = $1 }
        END { for (i in pids) { p = pids[i]; q = par[p]; d = 0
                while (q != "" && q > 1 && d < 64) { if (q == r) { print p; break } q = par[q]; d++ } } }'
}

# "utime+stime ticks" of a pid; "schedstat ns" summed over its threads; ctx switches over threads
proc_cpu_ticks() { awk '{ s = $0; sub(/^.*\) /, "", s); split(s, f, " "); print f[12] + f[13] }' "/proc/$1/stat" 2>/dev/null; }
# Per-thread snapshot: "tid run_ns ctx_switches" per line (threads of PID)
proc_task_snapshot() {
    local t tid ns cs
    for t in /proc/"$1"/task/*; do
        tid=${t##*/}
        ns=$(awk '{print $1}' "$t/schedstat" 2>/dev/null) || continue
        cs=$(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' "$t/status" 2>/dev/null) || continue
        [[ -n $ns ]] && echo "$tid $ns $cs"
    done
}
# Delta between two snapshots (strings): threads present in both -> difference; new threads ->
# their full value; threads that exited in between are lost (so this is a lower bound).
# Prints "run_ns_delta ctxsw_delta".
snapshot_delta() {
    awk 'NR == FNR { ns[$1] = $2; cs[$1] = $3; next }
         { if ($1 in ns) { dn += $2 - ns[$1]; dc += $3 - cs[$1] } else { dn += $2; dc += $3 } }
         END { printf "%.0f %d\n", dn, dc }' <(echo "$1") <(echo "$2")
}
proc_status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status" 2>/dev/null; }
proc_pss_kb() { awk '$1 == "Pss:" { print $2 }' "/proc/$1/smaps_rollup" 2>/dev/null; }
proc_privdirty_kb() { awk '$1 == "Private_Dirty:" { print $2 }' "/proc/$1/smaps_rollup" 2>/dev/null; }
