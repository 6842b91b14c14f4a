#!/usr/bin/env bash
# `cpack -G DEB` builds a package that installs under /usr with the desktop
# files, and depends on the Qt libraries the game links and on the fonts it
# asks for by name. The package is only inspected, never installed.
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
depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2 fonts-dejavu-core; do
    grep -Eq "(^|, )$pkg( |,|$)" <<<"$depends" || fail "Depends lacks $pkg: $depends"
done
# Every dependency is a package this Debian knows (all are installed here).
for pkg in $(sed 's/([^)]*)//g; s/[,|]/ /g' <<<"$depends"); do
    dpkg-query -W "$pkg" >/dev/null 2>&1 || fail "unknown dependency $pkg"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/tilvara ./usr/bin/tilvara-launcher ./usr/share/applications/tilvara.desktop \
         ./usr/share/metainfo/io.github.tilvara.Tilvara.metainfo.xml \
         ./usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/tilvara.png; do
    grep -qxF "$f" <<<"$contents" || fail "package lacks $f"
done

# The paths written at install time are the installed ones, not the staging folder's.
dpkg-deb -x "$deb" "$work/root"
grep -qx 'Exec="/usr/bin/tilvara-launcher"' "$work/root/usr/share/applications/tilvara.desktop" ||
    fail "desktop entry: $(grep '^Exec' "$work/root/usr/share/applications/tilvara.desktop")"
[ "$(tail -n 1 "$work/root/usr/bin/tilvara-launcher")" = "exec '/usr/bin/tilvara'" ] ||
    fail "launcher: $(tail -n 1 "$work/root/usr/bin/tilvara-launcher")"
echo "desktop deb: ok ($(du -k "$deb" | cut -f1) KiB)"
