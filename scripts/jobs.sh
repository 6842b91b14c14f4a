#!/bin/sh
# SPDX-License-Identifier: MIT
# How many compilers a build may run at once: one per core, but no more than one
# per GiB of memory, since a compiler on the Qt headers takes up to about that.
cores=$(nproc)
mem=$(awk '/^MemTotal:/ { print int($2 / 1048576) }' /proc/meminfo 2>/dev/null || echo 1)
[ "${mem:-0}" -ge 1 ] || mem=1
[ "$cores" -le "$mem" ] && echo "$cores" || echo "$mem"
