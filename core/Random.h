// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

// A pseudo-random source: the classic runtime's linear congruential generator, so that
// a seed deals exactly the positions the old program dealt. The program has one, owned
// by the game session and handed to whatever draws from it.
class CRandom {
public:
    void Seed(uint32_t seed) { m_state = seed; }
    // Seeds with the current time in whole seconds since 1970.
    void SeedFromClock();
    // Next value, 0 ... 32767.
    int Draw() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }
    uint32_t State() const { return m_state; }

private:
    uint32_t m_state = 1;  // the runtime's state before any seed
};
