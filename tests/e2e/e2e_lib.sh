# SPDX-License-Identifier: MIT
# Shared by the end-to-end checks: an Xvfb display, the program in a fresh folder.
set -euo pipefail
tilvara=$1 xprobe=$2 make_slot=$3
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"

start_game() {
    "$tilvara" &
    game_pid=$!
    wid=$(find_window '^Tilvara$' 20) || fail "no window"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    menubar=$((HEIGHT - 323))
}

# Waits up to 15 s for the first paint: the drawn frame's dark corner at the client's
# bottom right (the layout that clicks are tested against exists from then on).
wait_drawn() {
    for _ in $(seq 150); do
        [ "$("$xprobe" pixel "$wid" 584 $((menubar + 322)) 2>/dev/null)" = "64 64 64" ] && return 0
        sleep 0.1
    done
    fail "window not drawn"
}

# Waits up to 10 s for a condition given as a command.
wait_for() {
    for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
    return 1
}

# An accessibility bus of the script's own (it runs in a private session bus), and
# Qt's bridge on, as a screen reader would switch it on for the desktop. bus_pid is
# for the script's trap.
a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}
start_a11y_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    bus_pid=$!
    wait_for a11y_bus_up || fail "no accessibility bus"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Waits up to 10 s for the program to end; its exit code in $status.
wait_game_end() {
    for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "program still running"
    status=0; wait "$game_pid" || status=$?
    game_pid=
}

# The id of the visible window whose name matches, once it is there (within $2 s, or 10).
find_window() {
    local w
    w=$(timeout "${2:-10}" xdotool search --sync --onlyvisible --name "$1" | head -n 1) || return 1
    echo "$w"
}

# True once the window is closed or unmapped.
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# A left click at a point of a window, through the X server.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# True while the window has the keyboard focus.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# True while the program shows exactly N windows (menus and panels included).
shows_windows() { [ "$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | wc -l)" -eq "$1" ]; }

# Over a rectangle of a window (window x y w h), read afresh at each call:
# some dark pixels, none, or exactly the given hash.
has_dark() { [ "$("$xprobe" dark "$1" "$2" "$3" "$4" "$5" 2>/dev/null || echo 0)" -gt 0 ]; }
no_dark() { [ "$("$xprobe" dark "$1" "$2" "$3" "$4" "$5" 2>/dev/null)" = 0 ]; }
hashes_to() { [ "$("$xprobe" hash "$1" "$2" "$3" "$4" "$5" 2>/dev/null)" = "$6" ]; }

# The parked game of ParkedGame.h in slot 3, resumed by a click on its slot; its
# board's cells are 68 wide at x = 283 + 70c, y = 21 + 70r, the gap in the last row.
resume_slot3() {
    click "$wid" 137 $((menubar + 291))
    wait_for test ! -f GamesFiles/Game3.GM || fail "slot file not taken"
}
gap_at() { [ "$("$xprobe" pixel "$wid" $((317 + 70 * $1)) $((menubar + 265)))" = "0 255 0" ]; }
# The game started with that parked game resumed and drawn, its gap in the third column.
start_resumed() {
    "$make_slot" 3
    start_game
    wait_drawn
    resume_slot3
    wait_for gap_at 2 || fail "the resumed board is not drawn"
}

# True when a rectangle of a window, read without error, no longer hashes to the given value.
changed() { local h; h=$("$xprobe" hash "$1" "$2" "$3" "$4" "$5" 2>/dev/null) && [ "$h" != "$6" ]; }

# The parked game won by its last move (tile 15), and the name "Вася" pasted into the
# congratulation dialog ($dialog), not yet confirmed. The name arrives by the
# clipboard: this Xvfb takes no keymap with Cyrillic letters, and xdotool's way
# around that, binding a spare key for each letter and unbinding it at once, races
# the program's reading of the keymap and drops letters.
win_and_paste_name() {
    start_resumed
    click "$wid" 528 $((menubar + 266))  # tile 15
    dialog=$(find_window 'Поздравление') || fail "no congratulation dialog"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    # The name box has the focus from the dialog's start.
    wait_for has_focus "$dialog" || fail "the congratulation dialog has no keyboard focus"
    printf '%s' 'Вася' | xclip -selection clipboard -i
    xdotool key ctrl+a ctrl+v
}
# "Вася" as the results file holds it, in Windows-1251 after its length.
vasya=$(printf '\004\302\340\361\377')

# The About box ($about), from the system menu at the left end of the menu bar: its last item.
open_about() {
    wait_for has_focus "$wid" || fail "the main window did not get the keyboard back"
    click "$wid" 11 $((menubar / 2))
    wait_for shows_windows 2 || fail "no system menu"
    xdotool key Up Return
    about=$(find_window '^About Tilvara$') || fail "no About box"
}

# The help window ($help), from "Справка", then its first item "Управление" (the
# controls page).
help_up() {
    help=$(xdotool search --onlyvisible --name '^Tilvara$' 2>/dev/null | grep -vx "$wid" | head -n 1) && [ -n "$help" ]
}
open_help() {
    wait_for has_focus "$wid" || fail "the main window did not get the keyboard back"
    click "$wid" 170 $((menubar / 2))
    wait_for shows_windows 2 || fail "no help menu"
    xdotool key Down Return
    wait_for help_up || fail "no help window"
}

# The title panel ($panel), by a right press on the credits strip while the title card
# shows; it has no caption, so it is found by its size once it has the keyboard.
open_title_panel() {
    xdotool mousemove --window "$wid" 384 $((menubar + 32)) click 3
    panel_up() {
        panel=$(xdotool getwindowfocus 2>/dev/null) && [ "$panel" != "$wid" ] &&
            xdotool getwindowgeometry "$panel" 2>/dev/null | grep -q 'Geometry: 262x170'
    }
    wait_for panel_up || fail "no title panel"
}
