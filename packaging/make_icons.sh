#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders the theme icons (packaging/icons/<size>.png) from their one source,
# packaging/icons/tilvara.svg. Run after changing the drawing; the desktop_icons
# test checks that the PNGs are its rendering. Needs rsvg-convert (librsvg2-bin).
set -eu
cd "$(dirname "$0")/icons"
for size in 16 32 48 256; do
    rsvg-convert --width "$size" --height "$size" --format png --output "$size.png" tilvara.svg
done
