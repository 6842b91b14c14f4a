#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installed size of Debian packages: own Installed-Size, and the sum over the recursive
# Depends/PreDepends closure as resolved on THIS system (only packages that are installed count,
# so uninstalled alternatives are skipped). Roughly what the package costs on a system with
# nothing of the GUI stack; shared libraries (GTK, glib, X, libc...) are most of it.
# Usage: pkgsize.sh pkg [pkg...]      (KiB as reported by dpkg, i.e. 1024 bytes)
set -u
closure() {
    apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
        --no-replaces --no-enhances "$1" 2>/dev/null | grep -E '^[a-zA-Z0-9]' | sed 's/:any$//' | sort -u
}
declare -A SZ CL
while read -r st pk sz; do [[ $st == ii* ]] && SZ[${pk%%:*}]=${sz:-0}; done \
    < <(dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package} ${Installed-Size}\n')
size_of() { echo "${SZ[$1]:-0}"; }
for p in "$@"; do
    own=$(size_of "$p")
    tot=0 n=0
    while read -r d; do
        [[ -z $d || -z ${SZ[$d]:-} ]] && continue
        CL[$p]+=" $d"; s=$(size_of "$d"); tot=$((tot + s)); n=$((n + 1))
    done < <(closure "$p")
    printf 'PKGSIZE %-14s own=%6d KiB   depends-closure=%7d KiB (%d packages incl. itself)\n' "$p" "$own" "$tot" "$n"
done
if (($# == 2)); then # unique parts
    a=$1 b=$2
    for x in "$a $b" "$b $a"; do
        set -- $x
        tot=0 n=0
        for d in ${CL[$1]}; do
            [[ " ${CL[$2]} " == *" $d "* ]] && continue
            tot=$((tot + $(size_of "$d"))); n=$((n + 1))
        done
        printf 'PKGSIZE %-14s not-shared-with-%s=%d KiB (%d packages)\n' "$1" "$2" "$tot" "$n"
    done
fi
