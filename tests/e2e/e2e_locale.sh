#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started in the plain C locale, the program still titles its windows so that
# the window manager and tools read the Russian text: _NET_WM_NAME in UTF-8 and
# WM_NAME in an encoding that says what it is. The lookups here run in C too.
source "$(dirname "$0")/e2e_lib.sh"
export LC_ALL=C
unset LANG LANGUAGE LC_CTYPE
start_game
wait_drawn
xdotool key --window "$wid" c
params=$(find_window '^Параметры$') || fail "no parameters dialog found by its title"
for prop in WM_NAME _NET_WM_NAME; do
    got=$(LC_ALL=C.UTF-8 xprop -id "$params" "$prop")
    [[ $got =~ ^$prop\((UTF8_STRING|COMPOUND_TEXT)\)\ =\ \"Параметры\"$ ]] || fail "$prop: $got"
done
echo "e2e locale: ok"
