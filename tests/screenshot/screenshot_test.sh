#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screenshot tool still deals its game and writes the window: a PNG as wide
# as the client area and as high as the client area with the menu bar above it.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" "$work/shot.png" >/dev/null
read -r -a b <<<"$(od -An -tu1 -j16 -N8 "$work/shot.png")"
width=$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))
height=$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))
[ "$width" -eq 585 ] && [ "$height" -gt 323 ] && [ "$height" -lt 380 ] || { echo "FAIL: ${width}x$height"; exit 1; }
echo "screenshot: ok (${width}x$height)"
