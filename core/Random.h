#pragma once
#include <cstdint>

// The program's one pseudo-random source: the classic runtime's linear congruential
// generator, so that a seed deals exactly the positions the old program dealt.
namespace random_detail {
extern uint32_t g_state;
}

inline void SeedRandom(uint32_t seed) { random_detail::g_state = seed; }
// Seeds with the current time in whole seconds since 1970.
void SeedRandomFromClock();
// Next value, 0 ... 32767.
inline int DrawRandom() {
    random_detail::g_state = random_detail::g_state * 214013u + 2531011u;
    return static_cast<int>((random_detail::g_state >> 16) & 0x7FFF);
}
