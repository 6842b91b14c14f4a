// SPDX-License-Identifier: MIT
#pragma once
#include <string>

// Why a file operation failed, for a message box: Russian words for the reasons a
// user meets and can act on, the system's own words for the rest.
std::string ReasonText(int err);

// Not an errno: something other than a plain file (a pipe, a device, a link) is there.
constexpr int kNotAFile = -1;
