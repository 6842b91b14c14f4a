#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the desktop theme icons (packaging/icons/<size>.png) from the same
drawing as the window icon, so the two never drift apart.

Run after changing the icon in res/tools/draw_art.py:
    python3 packaging/make_icons.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "res", "tools"))

import draw_art  # noqa: E402

for size in (16, 32, 48, 256):
    draw_art.write_png(os.path.join(HERE, "icons", f"{size}.png"), [draw_art.draw_icon(size)], 1)
