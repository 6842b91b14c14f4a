# SPDX-License-Identifier: MIT
# What a screen reader finds of the running game over AT-SPI: the window's
# regions by role and name, and a game resumed and a tile moved by their actions.
# A slot parked one move from the end is expected in slot 3.
import sys
import time

import pyatspi
from gi.repository import GLib

# Every event a screen reader would hear is taken in, so that any the client library
# rejects is printed on stderr, where the calling script looks for it.
focused = []


def on_event(event):
    if event.type.startswith("object:state-changed:focused") and event.detail1:
        try:
            focused.append(event.source.name)
        except Exception:
            pass


pyatspi.Registry.registerEventListener(on_event, "object", "focus", "window")


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def wait(what, cond, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            v = cond()
            if v:
                return v
        except Exception:  # the tree may change under us
            pass
        time.sleep(0.1)
    fail(what)


def walk(acc, out=None):
    out = [] if out is None else out
    out.append(acc)
    for i in range(acc.childCount):
        c = acc.getChildAtIndex(i)
        if c is not None:
            walk(c, out)
    return out


def find(root, role, name=None):
    for a in walk(root):
        if a.getRoleName() == role and (name is None or a.name == name):
            return a
    return None


def frame():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for w in app:
            if w is not None and w.getRoleName() == "frame" and w.name == "Tilvara":
                return w
    return None


def press(acc):
    action = acc.queryAction()
    if action.nActions < 1:
        fail("no action on " + acc.name)
    action.doAction(0)


win = wait("no frame named Tilvara on the accessibility bus", frame)
for name in ["Поле", "Выбрать", "Игра", "Результаты", "Скрыть"]:
    if not find(win, "push button", name):
        fail("no push button " + name)
wait("slot 3 not occupied", lambda: find(win, "push button", "Ячейка 3: поле 4 на 4, число ходов 5, время 57 сек."))
if not find(win, "push button", "Ячейка 1: свободна"):
    fail("no free slot 1")
moves = find(win, "label", "Число ходов")
clock = find(win, "label", "Время (сек)")
if not moves or not clock:
    fail("no counter labels")
if moves.queryText().getText(0, -1) != "Число ходов 0":
    fail("moves text " + moves.queryText().getText(0, -1))
if find(win, "panel", "Игровое поле"):
    fail("a board in the title state")

press(find(win, "push button", "Ячейка 3: поле 4 на 4, число ходов 5, время 57 сек."))
board = wait("no board after resuming", lambda: find(win, "panel", "Игровое поле"))
table = board.queryTable()
if (table.nRows, table.nColumns) != (4, 4):
    fail("board %dx%d" % (table.nRows, table.nColumns))
names = [[table.getAccessibleAt(r, c).name for c in range(4)] for r in range(4)]
print("board:", names)
if names[3][2] != "пустая клетка" or names[3][3] != "15" or names[0][0] != "1":
    fail("cells named wrongly")
wait("resumed moves not shown", lambda: moves.queryText().getText(0, -1) == "Число ходов 5")
wait("the reader not taken to the gap", lambda: "пустая клетка" in focused)
if clock.queryText().getText(0, -1) != "Время (сек) 57":
    fail("clock text " + clock.queryText().getText(0, -1))

press(table.getAccessibleAt(3, 3))  # tile 15 slides left into the gap, which wins
wait("tile 15 did not move", lambda: table.getAccessibleAt(3, 2).name == "15")
if table.getAccessibleAt(3, 3).name != "пустая клетка":
    fail("the gap is not where tile 15 was")
wait("the move not counted", lambda: moves.queryText().getText(0, -1) == "Число ходов 6")
wait("the reader not taken to the tile that moved", lambda: "15" in focused)
# The win's congratulation opens: its events are taken in too.
end = time.monotonic() + 1
while time.monotonic() < end:
    GLib.MainContext.default().iteration(False)
    time.sleep(0.05)
print("tree and actions: ok")
