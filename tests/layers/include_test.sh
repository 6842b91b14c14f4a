#!/bin/sh
# SPDX-License-Identifier: MIT
# Compiles a one-line source including HEADER with the include folders a target's
# own sources get, and checks that it builds (ok) or fails on that header (rejected),
# which must exist in the source tree.
# Usage: include_test.sh SOURCE_DIR COMPILER HEADER ok|rejected -I... -I...
set -u
src=$1 compiler=$2 header=$3 expect=$4
shift 4
[ -f "$src/$header" ] || { echo "$header is not in $src"; exit 1; }
out=$(printf '#include "%s"\n' "$header" | "$compiler" -std=c++20 -fsyntax-only -fPIC -x c++ "$@" - 2>&1)
status=$?
case $expect in
ok)
    [ $status -eq 0 ] && exit 0
    printf '%s\n' "$out"; echo "$header should build here"; exit 1 ;;
rejected)
    if [ $status -ne 0 ] && printf '%s' "$out" | grep -q "$header: No such file"; then exit 0; fi
    printf '%s\n' "$out"; echo "$header should not be found here"; exit 1 ;;
esac
echo "unknown expectation $expect"; exit 2
