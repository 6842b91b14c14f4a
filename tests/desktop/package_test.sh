#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Debian's own tools build the package from debian/: the source package (which
# holds no build folder) and the binary one with its -dbgsym, both accepted by
# lintian with no error or warning; the programs carry the hardening; the
# package holds the desktop files, icons, manual pages and the launcher, with
# the installed paths written in; and the autopkgtest passes on its unpacked
# program. The package is only inspected, never installed. The build skips the
# tests (nocheck): this suite runs them already.
# Arguments: source folder, version
set -euo pipefail
src=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

tree=$work/tilvara-$version
mkdir "$tree"
tar -C "$src" --exclude=./build --exclude=./.git --exclude='./obj-*' --exclude=./GamesFiles -cf - . | tar -C "$tree" -xf -
cd "$tree"
# A bounded number of compilers, whatever the machine.
jobs=$(nproc); [ "$jobs" -le 4 ] || jobs=4
dpkg-buildpackage -us -uc -S >"$work/source.log" 2>&1 || fail "source build: $(tail -n 20 "$work/source.log")"
DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b >"$work/binary.log" 2>&1 ||
    fail "binary build: $(tail -n 30 "$work/binary.log")"
grep -q 'Could NOT find' "$work/binary.log" && fail "configure: $(grep 'Could NOT find' "$work/binary.log")"
cd "$work"
arch=$(dpkg --print-architecture)
deb=tilvara_${version}_$arch.deb
for f in "$deb" "tilvara-dbgsym_${version}_$arch.deb" "tilvara_${version}.dsc" "tilvara_${version}.tar.xz" \
         "tilvara_${version}_$arch.changes" "tilvara_${version}_source.changes"; do
    [ -f "$f" ] || fail "no $f: $(ls)"
done
tar -tf "tilvara_${version}.tar.xz" | grep -E '^[^/]+/(build|obj-[^/]*|\.git)/' | head -n 3 | grep . &&
    fail "the source package holds a build folder"

# No error and no warning. Pedantic and informational tags are shown, not fatal.
for changes in "tilvara_${version}_$arch.changes" "tilvara_${version}_source.changes"; do
    report=$(lintian -I -E --pedantic --tag-display-limit 0 "$changes" 2>&1) || true
    unexpected=$(grep -E '^(E|W): ' <<<"$report" || true)
    [ -z "$unexpected" ] || fail "lintian $changes: $unexpected"
done

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2; do
    grep -Eq "(^|, )$pkg( |,|$)" <<<"$depends" || fail "Depends lacks $pkg: $depends"
done
# Nothing draws with DejaVu.
! grep -Eq "(^|, )fonts-dejavu-core( |,|$)" <<<"$depends" || fail "Depends names fonts-dejavu-core: $depends"
grep -Eq '(^|, )qt6-wayland( |,|$)' <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "qt6-wayland not recommended"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/games/tilvara ./usr/games/tilvara-launcher ./usr/share/applications/io.github.tilvara.Tilvara.desktop \
         ./usr/share/metainfo/io.github.tilvara.Tilvara.metainfo.xml \
         ./usr/share/man/man6/tilvara.6.gz ./usr/share/man/man6/tilvara-launcher.6.gz \
         ./usr/share/man/ru/man6/tilvara.6.gz ./usr/share/man/ru/man6/tilvara-launcher.6.gz \
         ./usr/share/doc/tilvara/copyright ./usr/share/doc/tilvara/changelog.gz \
         ./usr/share/locale/en/LC_MESSAGES/tilvara.mo \
         ./usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/tilvara.png \
         ./usr/share/icons/hicolor/scalable/apps/tilvara.svg; do
    grep -qxF "$f" <<<"$contents" || fail "package lacks $f"
done
dpkg-deb -x "$deb" root
# PIE, stack protector, fortify, relro and bindnow. Control flow protection
# cannot be had here: Debian 12's C start files lack its marking, and the
# linker keeps it only when every object has it.
hardening-check --nocfprotection root/usr/games/tilvara >"$work/hardening" ||
    fail "hardening-check: $(cat "$work/hardening")"
[ "$(grep -c ': yes' "$work/hardening")" -ge 5 ] || fail "hardening-check: $(cat "$work/hardening")"
grep -qx 'Exec="/usr/games/tilvara-launcher"' root/usr/share/applications/io.github.tilvara.Tilvara.desktop ||
    fail "desktop entry: $(grep '^Exec' root/usr/share/applications/io.github.tilvara.Tilvara.desktop)"
[ "$(tail -n 1 root/usr/games/tilvara-launcher)" = "exec '/usr/games/tilvara'" ] ||
    fail "launcher: $(tail -n 1 root/usr/games/tilvara-launcher)"
grep -q "<release version=\"$version\"" root/usr/share/metainfo/io.github.tilvara.Tilvara.metainfo.xml ||
    fail "metainfo has no release $version"
[ "$(zcat root/usr/share/doc/tilvara/changelog.gz | head -n 1 | cut -d' ' -f2)" = "($version)" ] ||
    fail "changelog: $(zcat root/usr/share/doc/tilvara/changelog.gz | head -n 1)"

TILVARA=$work/root/usr/games/tilvara "$tree/debian/tests/start-headless" >"$work/autopkgtest.log" 2>&1 ||
    fail "autopkgtest: $(cat "$work/autopkgtest.log")"
echo "desktop package: ok ($(du -k "$deb" | cut -f1) KiB)"
