#include "core/Random.h"

#include <ctime>

namespace random_detail {
uint32_t g_state = 1;
}

void SeedRandomFromClock() { SeedRandom(static_cast<uint32_t>(std::time(nullptr))); }
