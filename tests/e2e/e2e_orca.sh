#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A blind player's game, heard through Debian's screen reader: Orca, started after
# the game, speaking through speech-dispatcher and espeak-ng into libao's null
# driver, and what it says read from its debug log. Only the keyboard: the title card
# and panel; a game dealt and parked, a 3 x 3 game parked two moves from the end
# resumed and won by the arrow keys, the name typed into the congratulation, the hot
# ten read by flat review, their views changed and the parked game resumed; a step in
# the parameters, the About box's OK, and a page switched in the help window.
if [ -z "${TILVARA_PRIVATE_BUS:-}" ]; then
    export TILVARA_PRIVATE_BUS=1
    exec dbus-run-session -- "$0" "$@"
fi
source "$(dirname "$0")/e2e_lib.sh"
bus_pid= sd_pid= orca_pid=
trap 'kill $game_pid $orca_pid $sd_pid $bus_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
[ -x /usr/bin/orca ] && command -v speech-dispatcher >/dev/null || { echo "SKIP: orca or speech-dispatcher not installed"; exit 77; }

# Everything the reader and the speech server keep goes into the work folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
       XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR/speech-dispatcher"
chmod 700 "$XDG_RUNTIME_DIR"
echo "default_driver=null" >"$HOME/.libao"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
EOF

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus_pid=$!
speech-dispatcher -s -t 0 -C "$XDG_CONFIG_HOME/speech-dispatcher" -c unix_socket \
    -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" >"$work/speechd.log" 2>&1 &
sd_pid=$!
log="$work/orca.log"
# Debian's orca as installed, with two changes to how it is run: its debug file
# line-buffered, so that each utterance can be read as soon as it is spoken, and no
# refusal to start beside other users' readers (it looks for any process named orca
# on the machine, while this one has a session and bus of its own).
start_orca() {
    /usr/bin/python3 -c '
import builtins, runpy, sys
plain_open = builtins.open
def line_open(file, mode="r", *args, **kwargs):
    if file == sys.argv[1].split("=", 1)[1] and "w" in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return plain_open(file, mode, *args, **kwargs)
builtins.open = line_open
sys.argv[0] = "/usr/bin/orca"
main = runpy.run_path("/usr/bin/orca", run_name="orca_script")["main"]
main.__globals__["otherOrcas"] = lambda: []
sys.exit(main())
' --debug-file="$log" >"$work/orca.out" 2>&1 &
    orca_pid=$!
    local started=
    for _ in $(seq 200); do
        grep -aq "SPEECH OUTPUT: 'Screen reader on.'" "$log" 2>/dev/null && { started=1; break; }
        kill -0 "$orca_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$started" ] || fail "orca did not start: $(tail -n 5 "$work/orca.out")"
}

# What Orca has said since the last step, one utterance a line.
said() { grep -a 'SPEECH OUTPUT:' "$log" 2>/dev/null | sed -n "$((mark + 1)),\$p" | sed "s/^.*SPEECH OUTPUT: '//; s/'[ ]*[[{].*$//"; }
mark=0
# All that has been said, up to the last step.
# (sed -n, not head: under pipefail a writer cut off by head's early exit fails the step.)
said_before() { grep -a 'SPEECH OUTPUT:' "$log" | sed -n "1,${mark}p" | sed "s/^.*SPEECH OUTPUT: '//; s/'[ ]*[[{].*$//"; }
# Waits up to 15 s for an utterance (a grep -E pattern) since the last step; the
# next step is heard after it.
heard() {
    local what=$1 n
    for _ in $(seq 150); do
        n=$(said | grep -nE -- "$what" | head -n 1 | cut -d: -f1 || true)
        if [ -n "$n" ]; then
            echo "heard: $(said | sed -n "${n}p")"
            step_said=$(said | sed -n "1,${n}p" | tr '\n' '|')
            mark=$((mark + n))
            return 0
        fi
        kill -0 "$orca_pid" 2>/dev/null || fail "orca ended: $(tail -n 5 "$work/orca.out")"
        sleep 0.1
    done
    echo "said instead: $(said | tr '\n' '|')"
    fail "not heard: $what"
}
# Sets the mark after all that is said now, once nothing new comes for half a second.
settle() {
    local n=-1 m
    for _ in $(seq 40); do
        m=$(grep -ac 'SPEECH OUTPUT:' "$log" 2>/dev/null || true)
        [ "$m" = "$n" ] && break
        n=$m
        sleep 0.5
    done
    mark=$n
}

# The game is started first, on a session whose screen-reader flag is off: the
# reader that comes after it must hear it, and keep its own keys.
# At 7 s the won game is first by total against any seeded table (none is below
# 60), so the hot ten open at that view whatever the load.
"$make_slot" 3 3 2 7
start_game
wait_drawn
start_orca
settle

# The title card by where-am-I, and the title panel by its key, its other view by Space.
xdotool key KP_Enter
heard "Tilvara\. 15\. Игра для всех, кто умеет считать до 99\. Клавиша G: новая игра\."
echo "where am I: $step_said"
settle
xdotool key t
heard "^Сведения о создателях dialog"
echo "title panel: $step_said"
settle
xdotool key space
heard "^TILVARA within the Numerika \(C\) 2026 Tilvara"
echo "other view: $step_said"
settle
xdotool key Escape
settle

xdotool key g
heard "^Новое поле 4 на 4\. Пустая клетка: ряд [1-4], столбец [1-4]\.$"
dealt_gap=$(said_before | grep -E "^Новое поле 4 на 4" | tail -n 1 | sed 's/^.*Пустая клетка: //')
# The gap is read alone, not the whole row it is in: the news follows it at once.
if echo "$step_said" | tr '|' '\n' | grep -qE '^[0-9]+\.$'; then fail "a row was read before the deal: $step_said"; fi
# The slots by their keys: 1 parks the game, 3 resumes the 3 x 3 game.
xdotool key 1
heard "^Игра отложена в ячейку 1\. Новое поле 4 на 4\. Пустая клетка: ряд 4, столбец 4\.$"
xdotool key 3
heard "^Продолжена игра из ячейки 3\. Поле 3 на 3, число ходов 5, время 7 сек\. Пустая клетка: ряд 3, столбец 1\.$"
xdotool key Right
heard "^Нет фишки слева\.$"
# A move: the tile's number, then its place.
xdotool key Left
heard "^7\.$"
heard "^ряд 3, столбец 1\.$"
xdotool key Left
# The congratulation takes the keyboard at once; the last move and the win are
# heard when the reader comes back to the board.
heard "^Поздравление dialog ТЫ В ГОРЯЧЕЙ ДЕСЯТКЕ ! 1 место по общему итогу 1 место по количеству ходов [0-9]+ место по времени Введи свое имя:"
heard "^Введи свое имя: text"
settle
echo "congratulation: $step_said"
xdotool type --delay 50 Reader
heard "^r ?$"
settle
# Where-am-I in the name box reads the whole name.
xdotool key KP_Enter
heard "Reader"
echo "name box: $step_said"
settle
xdotool key Return
heard "^ряд 3, столбец 2\. Победа! Поле собрано\. Число ходов 7, время [0-9]+ сек\.$"
echo "back on the board: $step_said"
settle
# Flat review: the line under review, then the lines above it up to the hot ten's
# new entry, which the panel now shows (its total counts the seconds the game took).
xdotool key KP_Up
heard "^7 8 пустая клетка"
for _ in $(seq 10); do xdotool key KP_Home; sleep 0.2; done
heard "^[0-9]+\. Reader [0-9]+ "
echo "flat review: $step_said"
settle
# The hot ten's views: S shows the next table, H hides them.
xdotool key s
heard "Результаты 3 на 3, по числу ходов"
echo "next view: $step_said"
settle
xdotool key h
heard "^Таблицы результатов скрыты\.$"
settle
xdotool key 1  # the parked game back
heard "^Продолжена игра из ячейки 1\. Поле 4 на 4, число ходов 0, время 0 сек\. Пустая клетка: ${dealt_gap}$"
settle

# The parameters by the keyboard: what the groups hold, read as the dialog opens; Tab
# from OK round to the steps box, which reads its whole count, then to ">" of the
# thousands, whose press is heard.
xdotool key c
heard "^Параметры dialog"
heard "^Размер поля: 4 x 4\. Перемешивание, количество шагов: 101\.$"
settle
xdotool key Tab Tab Tab
heard "^Количество шагов: text\.$"
heard "^101 selected\.$"
settle
xdotool key Tab Tab
heard "^Количество шагов: 101\. Больше на 1000 push button"
settle
xdotool key space
heard "^Количество шагов: 1101\. Больше на 1000 push button"
settle
xdotool key Escape
settle

# The About box by its key, and its OK by Tab.
xdotool key a
heard "^About Tilvara dialog"
echo "about: $step_said"
settle
xdotool key Tab
heard "^OK push button"
settle
xdotool key Return
settle

# The help window: its page is read with it, and again when a button switches it.
open_help
heard "^Управление игрой push button"
echo "help: $step_said"
settle
xdotool key Tab
heard "^Правила игры push button"
settle
xdotool key space
heard "^Правила игры push button"
heard "^ПРАВИЛА ИГРЫ 1\. Игра начинается после щелчка"
echo "page switch: $step_said"
settle
xdotool key Escape
settle

if grep -aq "invalid signature" "$work/orca.out"; then
    grep -a "invalid signature" "$work/orca.out" | head -n 3
    fail "orca rejected signals"
fi
echo "all that Orca said: $(grep -a 'SPEECH OUTPUT:' "$log" | sed "s/^.*SPEECH OUTPUT: '//; s/'[ ]*[[{].*$//" | tr '\n' '|')"
echo "e2e orca: ok"
