# SPDX-License-Identifier: MIT
# Prints what a screen reader can read of the running game over AT-SPI: the name
# of every object of the application whose frame is "Tilvara" (its windows,
# menus, buttons and drawn regions), one a line, once it shows up.
import sys
import time

import pyatspi


def walk(acc, depth=0):
    if depth > 12:
        return
    try:
        if acc.name:
            print(acc.name)
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                walk(child, depth + 1)
    except Exception:  # the tree may change under us
        pass


end = time.monotonic() + 20
while time.monotonic() < end:
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    apps = [a for a in apps if a is not None and any(w is not None and w.name == "Tilvara" for w in a)]
    if apps and apps[0].childCount > 0:
        walk(apps[0])
        sys.exit(0)
    time.sleep(0.2)
print("FAIL: the game did not show up over AT-SPI")
sys.exit(1)
