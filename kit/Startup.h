// SPDX-License-Identifier: MIT
#pragma once
// What a program needs of the desktop around it at start-up: whether there is a
// display at all, and a way for a second start to reach the running copy.
#include <functional>
#include <string>

// Before the application object exists: false, after one line on standard error, when
// Qt would go to the X server and none can be reached (Qt itself would abort).
bool DisplayReachable(int argc, char** argv);

// The desktop's activation token for this start (XDG_ACTIVATION_TOKEN, else the X
// startup-notification id DESKTOP_STARTUP_ID), as it was before Qt read and cleared it;
// empty when the desktop gave none.
std::string ActivationTokenOfThisStart();

// Calls `onReadable` from the event loop whenever the descriptor has something to read.
void WatchReadable(int fd, std::function<void()> onReadable);

// Brings the program's window to the front: the innermost modal window above a restored
// main window. `activation` is the desktop's token from the start that asked (may be
// empty). False when there is no window to show.
bool BringToFront(const std::string& activation);
