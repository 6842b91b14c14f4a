#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Tilvara needs, only those that are missing.
# Usage: scripts/deps.sh run|test|bench
set -euo pipefail

run_pkgs=(g++ cmake make gettext qt6-base-dev qt6-base-private-dev libgl-dev libxcb1-dev libx11-dev libxkbcommon-dev libfontconfig-dev libfreetype-dev libharfbuzz-dev pkg-config
          fonts-liberation2)
test_pkgs=("${run_pkgs[@]}" libgtest-dev clang libclang-rt-14-dev
           xvfb xdotool xclip x11-utils openbox weston sway qt6-wayland python3
           desktop-file-utils appstream appstream-util librsvg2-bin man-db
           build-essential dpkg-dev debhelper devscripts lintian file xauth
           dbus-daemon at-spi2-core python3-pyatspi x11-session-utils x11-xserver-utils
           orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libao4 locales)
# The benchmarks, the shared start-up bench and the game it is compared with.
bench_pkgs=("${test_pkgs[@]}" libbenchmark-dev xauth x11-apps dbus gcc libxdamage-dev libxfixes-dev libxres-dev sgt-puzzles)

case "${1:-run}" in
  run) want=("${run_pkgs[@]}") ;;
  test) want=("${test_pkgs[@]}") ;;
  bench) want=("${bench_pkgs[@]}") ;;
  *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages: ${missing[*]}. Install them as root, or install sudo." >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
# sudo drops the caller's environment, so the setting goes through env.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
