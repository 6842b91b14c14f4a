#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `cmake --install` lays out a desktop program: the game and its menu launcher
# (in games/ under /usr, as Debian has it, in bin/ elsewhere), the desktop entry,
# the theme icons, the AppStream metainfo, the manual pages, the message
# catalogues and the copyright file, all accepted by the validators, and the absolute paths written into the
# launcher and the entry lead to the installed files, whether the prefix comes
# from a staging DESTDIR or from --prefix at install time.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The value of a key in the desktop entry's main group.
entry() { sed -n "/^\[Desktop Entry\]/,/^\[/{s/^$2=//p}" "$1"; }

# check ROOT PREFIX BINDIR: ROOT is where the files are, PREFIX the path they
# will run from, BINDIR the programs' folder under it.
check() {
    local root=$1 prefix=$2 bin=$3
    local desktop=$root/share/applications/io.github.tilvara.Tilvara.desktop
    local metainfo=$root/share/metainfo/io.github.tilvara.Tilvara.metainfo.xml
    [ -x "$root/$bin/tilvara" ] || fail "$prefix: no $bin/tilvara"
    [ -x "$root/$bin/tilvara-launcher" ] || fail "$prefix: no $bin/tilvara-launcher"
    [ -f "$desktop" ] || fail "$prefix: no desktop entry"
    [ -f "$metainfo" ] || fail "$prefix: no metainfo"
    [ -f "$root/share/doc/tilvara/copyright" ] || fail "$prefix: no copyright file"
    [ -f "$root/share/locale/en/LC_MESSAGES/tilvara.mo" ] || fail "$prefix: no English catalogue"
    # The game finds its catalogues beside its own folder, wherever it is installed:
    # with no display it says so in English under an English locale, in Russian without one.
    local said
    said=$(env -i PATH="$PATH" LANG=en_US.UTF-8 "$root/$bin/tilvara" 2>&1) && fail "$prefix: started without a display"
    grep -q "cannot open the display" <<<"$said" || fail "$prefix: in English the game said: $said"
    said=$(env -i PATH="$PATH" "$root/$bin/tilvara" 2>&1) && fail "$prefix: started without a display"
    grep -q "не удалось открыть дисплей" <<<"$said" || fail "$prefix: without a locale the game said: $said"
    # Each page in English, the default, and in Russian.
    local page man
    for page in tilvara tilvara-launcher; do
        for man in "$root/share/man/man6/$page.6.gz" "$root/share/man/ru/man6/$page.6.gz"; do
            [ -f "$man" ] || fail "$prefix: no manual page ${man#"$root"/}"
            # Renders without a warning, and its name line, as whatis reads it, is the program's.
            local warnings
            warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null)
            [ -z "$warnings" ] || fail "${man#"$root"/}: $warnings"
            local name
            name=$(cd "${man%/*}" && lexgrog "${man##*/}")  # the folder's name may hold quotes
            name=${name#*: \"}
            name=${name%\"}
            [ "${name%% - *}" = "$page" ] || fail "${man#"$root"/}: name line $name"
        done
    done
    # Without a locale man prints ASCII: the English page then names the Russian
    # button letters instead of losing them; in UTF-8 it shows the letters.
    local english=$root/share/man/man6/tilvara.6.gz text key
    text=$(env -i PATH="$PATH" MANWIDTH=80 man -l "$english" 2>/dev/null | tr -s ' ')  # not justified
    for key in "F (Pe)" "C (Ve)" "G (I)" "S (Er)" "H (Es)"; do
        grep -qF "as the button $key" <<<"$text" || fail "tilvara(6) without a locale lacks: button $key"
    done
    ! grep -qF -e '()' -e '""' <<<"$text" || fail "tilvara(6) without a locale: a text lost"
    text=$(env -i PATH="$PATH" LANG=C.UTF-8 MANWIDTH=80 man -l "$english" 2>/dev/null | tr -s ' ')
    for key in "F (П)" "C (В)" "G (И)" "S (Р)" "H (С)"; do
        grep -qF "as the button $key" <<<"$text" || fail "tilvara(6) in UTF-8 lacks: button $key"
    done
    # A Russian reader gets the Russian page (man looks for translations in a
    # search path given by MANPATH, not by -M).
    local found
    found=$(MANPATH="$root/share/man" man -L ru -w 6 tilvara)
    [ "$found" = "$root/share/man/ru/man6/tilvara.6.gz" ] || fail "man -L ru finds $found"
    for size in 16 32 48 256; do
        local icon=$root/share/icons/hicolor/${size}x${size}/apps/tilvara.png
        [ -f "$icon" ] || fail "$prefix: no ${size}px icon"
        [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$prefix: ${size}px icon is $(png_size "$icon")"
    done

    desktop-file-validate "$desktop" || fail "$prefix: desktop-file-validate"
    appstreamcli validate --no-net "$metainfo" || fail "$prefix: appstreamcli validate"
    appstreamcli validate-tree --no-net "$root" || fail "$prefix: appstreamcli validate-tree"

    [ "$(entry "$desktop" Categories)" = "Game;LogicGame;" ] || fail "categories"
    [ "$(entry "$desktop" Icon)" = "tilvara" ] || fail "icon name"
    [ -n "$(entry "$desktop" Comment)" ] && [ -n "$(entry "$desktop" 'Comment\[ru\]')" ] || fail "comments"
    grep -q '<launchable type="desktop-id">io.github.tilvara.Tilvara.desktop</launchable>' "$metainfo" || fail "launchable"
    appstream-util validate-relax --nonet "$metainfo" >/dev/null || fail "$prefix: appstream-util validate-relax"
    appstreamcli validate --pedantic --no-net "$metainfo" >/dev/null || fail "$prefix: appstreamcli validate --pedantic"
    [ "$(entry "$desktop" StartupNotify)" = true ] || fail "StartupNotify"
    grep -q '^Keywords\[ru\]=.*пятнашки;' "$desktop" || fail "Russian keywords: $(entry "$desktop" 'Keywords\[ru\]')"
    [ -f "$root/share/icons/hicolor/scalable/apps/tilvara.svg" ] || fail "$prefix: no scalable icon"

    # The entry starts the launcher, the launcher the game, by absolute paths.
    [ "$(entry "$desktop" TryExec)" = "$prefix/$bin/tilvara-launcher" ] || fail "TryExec $(entry "$desktop" TryExec)"
    local exec
    exec=$(entry "$desktop" Exec)
    [ "$(unquote_exec "$exec")" = "$prefix/$bin/tilvara-launcher" ] || fail "Exec $exec"
    [ "$(tail -n 1 "$root/$bin/tilvara-launcher" | sed 's/^exec /printf %s /' | sh)" = "$prefix/$bin/tilvara" ] ||
        fail "launcher runs $(tail -n 1 "$root/$bin/tilvara-launcher")"
    sh -n "$root/$bin/tilvara-launcher" || fail "launcher syntax"
}

# Width x height from a PNG header (big-endian at bytes 16 and 20).
png_size() {
    local b
    read -r -a b <<<"$(od -An -tu1 -j16 -N8 "$1")"
    echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

# Exec: the entry's string escapes, then one double-quoted argument, as the desktop entry format has it.
unquote_exec() {
    local v=$1 out="" i c quoted=0
    v=${v//'\\'/\\}  # \\ in the file is one backslash
    v=${v//%%/%}
    for ((i = 0; i < ${#v}; i++)); do
        c=${v:i:1}
        if [ "$c" = '"' ]; then quoted=$((1 - quoted)); continue; fi
        if [ "$c" = '\' ] && [ $quoted -eq 1 ]; then i=$((i + 1)); c=${v:i:1}; fi
        [ "$c" = ' ' ] && [ $quoted -eq 0 ] && fail "Exec has more than one argument: $1"
        out+=$c
    done
    printf '%s' "$out"
}

# Staged as a package build does it.
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
check "$work/stage/usr" /usr games
[ ! -e "$work/stage/usr/bin" ] || fail "/usr: a bin/ folder beside games/"

# Chosen at install time, with characters that the shell and the entry treat specially.
odd="$work/odd 'prefix' \$HOME \"q\" \`x\` 50%"
cmake --install "$build" --prefix "$odd" >/dev/null
check "$odd" "$odd" bin
[ ! -e "$odd/games" ] || fail "$odd: a games/ folder"

# The launcher answers --help and --version without making its data folder,
# and refuses any other argument.
launcher=$odd/bin/tilvara-launcher
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
mkdir "$work/home"
for help in --help -h; do
    out=$(HOME="$work/home" XDG_DATA_HOME= "$launcher" "$help") || fail "launcher $help: status $?"
    grep -q '^Usage: tilvara-launcher' <<<"$out" || fail "launcher $help: $out"
done
[ "$(HOME="$work/home" "$launcher" --version)" = "tilvara-launcher $version" ] || fail "launcher --version"
status=0
err=$(HOME="$work/home" "$launcher" --bogus 2>&1 >/dev/null) || status=$?
[ "$status" -eq 2 ] && grep -q '^Usage: tilvara-launcher' <<<"$err" || fail "launcher --bogus: status $status, $err"
[ -z "$(ls -A "$work/home")" ] || fail "the launcher made $(ls -A "$work/home")"
echo "desktop install: ok"
