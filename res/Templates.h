// SPDX-License-Identifier: MIT
#pragma once

// Registers the program's dialog templates, menu and strings with the kit.
// Idempotent; called once at start-up (and by tests).
void RegisterResources();
