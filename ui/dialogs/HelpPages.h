// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

// The two pages of the help window, broken into lines in advance: the window
// draws line i at a fixed height and never wraps, so each page fills exactly
// its 25 slots. Each is one text, its lines joined by "\n"; Tr gives the
// chosen language's page.
extern const char* const kHelpRulesText;
extern const char* const kHelpControlsText;

// A page's lines, split at "\n" (an empty line is "").
std::vector<std::string> PageLines(const char* page);
