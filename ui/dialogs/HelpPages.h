// SPDX-License-Identifier: MIT
#pragma once

// The two pages of the help window, broken into lines in advance: the window
// draws line i at a fixed height and never wraps, so each page fills exactly
// its 25 slots. UTF-8 here; the window converts to Windows-1251 on loading,
// so every character must exist there. An empty slot is "".
extern const char* const kHelpRules[25];
extern const char* const kHelpControls[25];
