#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `cpack -G DEB` builds a package that lintian accepts, with the programs in
# /usr/games, the desktop files, the manual pages and the copyright file, and
# that depends on the Qt libraries the game links and on the fonts it asks for
# by name. The package is only inspected, never installed.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
debs=("$work"/tilvara_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single tilvara_*.deb"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = tilvara ] || fail "package name"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "version $(dpkg-deb -f "$deb" Version), not $version-1"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "Tilvara developers <tilvara@tilvara.example>" ] || fail "maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2 fonts-dejavu-core; do
    grep -Eq "(^|, )$pkg( |,|$)" <<<"$depends" || fail "Depends lacks $pkg: $depends"
done
# Every dependency is a package this Debian knows (all are installed here).
for pkg in $(sed 's/([^)]*)//g; s/[,|]/ /g' <<<"$depends"); do
    dpkg-query -W "$pkg" >/dev/null 2>&1 || fail "unknown dependency $pkg"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/games/tilvara ./usr/games/tilvara-launcher ./usr/share/applications/tilvara.desktop \
         ./usr/share/metainfo/io.github.tilvara.Tilvara.metainfo.xml \
         ./usr/share/man/man6/tilvara.6.gz ./usr/share/man/man6/tilvara-launcher.6.gz \
         ./usr/share/doc/tilvara/copyright ./usr/share/doc/tilvara/changelog.Debian.gz \
         ./usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/tilvara.png; do
    grep -qxF "$f" <<<"$contents" || fail "package lacks $f"
done

# The paths written at install time are the installed ones, not the staging folder's.
dpkg-deb -x "$deb" "$work/root"
grep -qx 'Exec="/usr/games/tilvara-launcher"' "$work/root/usr/share/applications/tilvara.desktop" ||
    fail "desktop entry: $(grep '^Exec' "$work/root/usr/share/applications/tilvara.desktop")"
[ "$(tail -n 1 "$work/root/usr/games/tilvara-launcher")" = "exec '/usr/games/tilvara'" ] ||
    fail "launcher: $(tail -n 1 "$work/root/usr/games/tilvara-launcher")"
# The newest release in the metainfo and in the changelog is this version.
grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/io.github.tilvara.Tilvara.metainfo.xml" ||
    fail "metainfo has no release $version"
[ "$(zcat "$work/root/usr/share/doc/tilvara/changelog.Debian.gz" | head -n 1 | cut -d' ' -f2)" = "($version-1)" ] ||
    fail "changelog: $(zcat "$work/root/usr/share/doc/tilvara/changelog.Debian.gz" | head -n 1)"

# No error and no warning, except one that cannot apply: the first changelog
# entry of a package uploaded to Debian closes its "intent to package" bug,
# and this package is built from the source tree, not uploaded.
explained=initial-upload-closes-no-bugs
report=$(lintian --tag-display-limit 0 --suppress-tags "$explained" "$deb" 2>&1) || true
unexpected=$(grep -vE '^(I|P|N): |^running with root privileges is not recommended!$' <<<"$report" || true)
[ -z "$unexpected" ] || fail "lintian: $unexpected"
echo "desktop deb: ok ($(du -k "$deb" | cut -f1) KiB)"
