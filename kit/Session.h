// SPDX-License-Identifier: MIT
#pragma once
// The end of the program asked from outside: a signal, the session manager's logout,
// a display connection that broke. The program ends then as it would by its close box.
#include <functional>

// Calls `onEnd` from the event loop, once, when the program is asked to end: SIGTERM,
// SIGHUP, SIGINT or SIGQUIT (Ctrl+\ in its terminal), or the session manager's
// logout. A signal is only noted in its handler; further ones change nothing and never
// cut off what `onEnd` writes.
void WhenAskedToEnd(std::function<void()> onEnd);

// Calls `onLost` when the display connection has broken, right before the platform
// ends the process itself (no event loop runs after it, no window can be shown): it
// may only store what must not be lost.
void WhenDisplayLost(std::function<void()> onLost);

// Ends every event loop at once, the modal ones and the main one; a dialog or message
// box opened afterwards returns at once.
void EndAllLoops();

// Calls `f` from the event loop in `ms` milliseconds.
void CallAfter(int ms, std::function<void()> f);
