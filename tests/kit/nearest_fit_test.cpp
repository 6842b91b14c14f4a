// SPDX-License-Identifier: MIT
// The font fit skips values it knows cannot come nearer; it must still pick exactly what
// measuring every value in the search order would pick, on any measure that never falls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "kit/qt/NearestFit.h"

namespace {

// Every value in order: the guess, one below, one above, two below, ...
int FullSearch(int guess, int target, int lowest, int reach, const std::vector<int>& m) {
    auto diff = [&](int v) { return std::abs(m[size_t(v)] - target); };
    int best = std::max(lowest, guess), bestDiff = diff(best);
    for (int step = 1; step <= reach && bestDiff != 0; ++step)
        for (int v : {guess - step, guess + step})
            if (v >= lowest && diff(v) < bestDiff) {
                bestDiff = diff(v);
                best = v;
            }
    return best;
}

TEST(NearestFit, PicksWhatTheFullSearchPicksWithFewerMeasures) {
    std::mt19937 gen(7);
    int pruned = 0, full = 0;
    for (int round = 0; round < 20000; ++round) {
        // A cell height or width per value: steps of 0, 1 or 2, plateaus included.
        std::vector<int> m(64);
        m[0] = int(gen() % 3);
        for (size_t i = 1; i < m.size(); ++i) m[i] = m[i - 1] + int(gen() % 3);
        const int lowest = int(gen() % 3), reach = 1 + int(gen() % 5);
        const int guess = 6 + int(gen() % 50), target = m[size_t(guess)] + int(gen() % 13) - 6;
        int calls = 0;
        const int got = kit_detail::NearestFit(guess, target, lowest, reach, [&](int v) {
            ++calls;
            return m[size_t(v)];
        });
        ASSERT_EQ(got, FullSearch(guess, target, lowest, reach, m))
            << "round " << round << " guess " << guess << " target " << target << " reach " << reach;
        pruned += calls;
        full += 1 + 2 * reach;
    }
    EXPECT_LT(pruned, full / 2);
}

TEST(NearestFit, ExactGuessMeasuresOnce) {
    int calls = 0;
    EXPECT_EQ(kit_detail::NearestFit(14, 16, 1, 4, [&](int v) { return ++calls, v + 2; }), 14);
    EXPECT_EQ(calls, 1);
}

}  // namespace
