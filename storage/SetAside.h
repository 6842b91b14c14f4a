// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>

// How many copies of one file may be set aside; past that, SetAside fails.
constexpr int kMaxSetAside = 10000;

// Moves a damaged data file out of the way as <name>.bad, or <name>.bad.1, .bad.2, ...
// when that name is taken, so that no copy set aside earlier is ever replaced. A file
// identical to a copy already set aside is removed instead, and that copy's name given.
// Returns the name the file now has; a failure raises CFileException.
std::filesystem::path SetAside(const std::filesystem::path& path);
