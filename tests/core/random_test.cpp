// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/Field.h"
#include "core/Random.h"

// Pins the generator's exact output for a fixed seed and the scaling of a draw onto 1 to k. The
// second test computes its expected values from the four draws checked in the first, so a changed
// generator fails both.
TEST(Random, SeedOneGivesTheOldRuntimeSequence) {
    CRandom random;
    random.Seed(1);
    EXPECT_EQ(random.Draw(), 41);
    EXPECT_EQ(random.Draw(), 18467);
    EXPECT_EQ(random.Draw(), 6334);
    EXPECT_EQ(random.Draw(), 26500);
}

TEST(Random, RandomInMapsDrawsOntoOneToK) {
    // x = 41, 18467, 6334, 26500 with seed 1: floor(x * k / 32768) + 1.
    CRandom random;
    random.Seed(1);
    EXPECT_EQ(RandomIn(random, 3), 1);  // 41*3/32768
    EXPECT_EQ(RandomIn(random, 3), 2);  // 18467*3/32768 = 1.69
    EXPECT_EQ(RandomIn(random, 4), 1);  // 6334*4/32768 = 0.77
    EXPECT_EQ(RandomIn(random, 4), 4);  // 26500*4/32768 = 3.23
    // The whole range of draws stays inside 1 ... k, k = 2 ... 4.
    random.Seed(12345);
    for (int i = 0; i < 100000; ++i) {
        // k cycles through 2, 3 and 4. At the top end, a draw of 32767 with k = 4 scales to just
        // under 4, so the result is 3 + 1 = 4.
        const uint32_t k = 2 + i % 3;
        const int r = RandomIn(random, k);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, int(k));
    }
}
