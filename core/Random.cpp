// SPDX-License-Identifier: MIT
#include "core/Random.h"

#include <ctime>

// Seeds with whole seconds, so calls within one second repeat the sequence.
void CRandom::SeedFromClock() { Seed(static_cast<uint32_t>(std::time(nullptr))); }
