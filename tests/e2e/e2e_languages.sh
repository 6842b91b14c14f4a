#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in the player's language: English under an English or a German
# locale (German has no catalogue), Russian under C and with no locale at all,
# and whatever --language asks for. In each, the dialog and message box titles,
# a menu item's text and what a screen reader reads are checked. The locales are
# made here, into a private folder (LOCPATH), from the locales package's sources.
if [ -z "${TILVARA_PRIVATE_BUS:-}" ]; then
    export TILVARA_PRIVATE_BUS=1
    exec dbus-run-session -- "$0" "$@"
fi
source "$(dirname "$0")/e2e_lib.sh"
bus_pid=
trap 'kill $game_pid $bus_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
start_a11y_bus

mkdir -p "$work/locales"
for l in en_US de_DE ru_RU; do
    localedef -i "$l" -f UTF-8 "$work/locales/$l.UTF-8" 2>/dev/null || fail "cannot make the locale $l.UTF-8"
done
export LOCPATH="$work/locales"

# One start: the environment (NAME=value ... or -), the options, the language.
check() {
    local env=$1 option=$2 lang=$3
    local settings warning menu names
    if [ "$lang" = en ]; then
        settings=Settings warning=Warning menu=Help names="Fresh Board|New Game|Moves"
    else
        settings=Параметры warning=Предупреждение menu=Справка names="Поле|Игра|Число ходов"
    fi
    local -a vars=()
    [ "$env" != - ] && read -ra vars <<<"$env"
    rm -rf GamesFiles
    env -u LANG -u LANGUAGE -u LC_ALL -u LC_MESSAGES "${vars[@]}" "$tilvara" $option &
    game_pid=$!
    wid=$(find_window '^Tilvara$' 20) || fail "$env $option: no window"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    menubar=$((HEIGHT - 323))
    wait_drawn

    # What a screen reader reads, the menu items included.
    timeout 60 /usr/bin/python3 "$(dirname "$0")/atspi_names.py" >"$work/names" 2>"$work/client.err" ||
        { cat "$work/names" "$work/client.err"; fail "$env $option: the accessibility client failed"; }
    local IFS='|'
    for n in $names; do
        grep -qxF "$n" "$work/names" || { cat "$work/names"; fail "$env $option: no \"$n\" for the screen reader"; }
    done
    unset IFS
    grep -qxF "$menu" "$work/names" || { cat "$work/names"; fail "$env $option: no menu \"$menu\" in the menu bar"; }

    # The settings dialog by its title; fewer shuffle steps bring the warning box.
    wait_for has_focus "$wid" || fail "$env $option: the window has no keyboard focus"
    xdotool key c
    local dlg box
    dlg=$(find_window "^$settings\$") || fail "$env $option: no dialog titled $settings"
    click "$dlg" 253 67  # into the steps box
    xdotool key ctrl+a
    xdotool type 1
    xdotool key Return
    box=$(find_window "^$warning\$") || fail "$env $option: no message box titled $warning"
    wait_for has_focus "$box" || fail "$env $option: the box has no keyboard focus"
    xdotool key Return
    wait_for window_gone "$box" || fail "$env $option: the box stays"
    kill "$game_pid"
    wait_game_end
}

check "LANG=en_US.UTF-8" "" en
check "LANG=de_DE.UTF-8" "" en
check "LC_ALL=C" "" ru
check - "" ru
check "LANG=ru_RU.UTF-8" "" ru
check "LC_ALL=C" "--language=en" en
check "LANG=en_US.UTF-8" "--language=ru" ru
echo "e2e languages: ok"
