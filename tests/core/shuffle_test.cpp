// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "core/Field.h"
#include "core/Random.h"
#include "tests/support/Board.h"

namespace {

// Deals boards in order, lets CField::Shuffle walk the blank over them from chosen seeds, and
// checks the position that comes out. Because a seed fixes the walk, a test can predict single
// steps, read draws ahead to see how many a walk used, or replay it on a second board.
// ExpectLiveInvariants judges tiles and movable marks, and Solvable judges parity. ReferenceWalk
// restates the rules one step at a time for the last test to compare against. The m_bMay marks
// outlive a rebuild, so a board's earlier walks can change its next one.
CField Ordered(uint32_t n) {
    CField f;
    BuildBoard(f, n);
    return f;
}

// Blank is n*n, each other number once, movable exactly on the blank's neighbours.
void ExpectLiveInvariants(const CField& f, int n) {
    // n*n distinct values within 1..n*n leave no number out, so the range check and this set
    // together prove a full deal. A failed ASSERT leaves only this helper; the calling test goes
    // on.
    std::set<int> seen;
    int blanks = 0;
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            const int t = f.Cell(c, r).m_nTile;
            ASSERT_GE(t, 1);
            ASSERT_LE(t, n * n);
            ASSERT_TRUE(seen.insert(t).second) << "tile " << t << " twice";
            if (t == n * n) {
                ++blanks;
                ASSERT_EQ(c, f.m_nBlankCol);
                ASSERT_EQ(r, f.m_nBlankRow);
            }
            const int dc = std::abs(c - f.m_nBlankCol), dr = std::abs(r - f.m_nBlankRow);
            // The blank's own cell has distance 0 and a diagonal one 2, so neither may be marked.
            ASSERT_EQ(f.Cell(c, r).m_bMovable, dc + dr == 1) << c << "," << r;
        }
    ASSERT_EQ(blanks, 1);
}

// Sliding-puzzle parity: the position can be put in order by legal moves.
bool Solvable(const CField& f, int n) {
    // Read row by row without the blank, the list is unchanged by a sideways move, while a
    // vertical move carries one tile past n - 1 others.
    std::vector<int> order;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (f.Cell(c, r).m_nTile != n * n) order.push_back(f.Cell(c, r).m_nTile);
    int inversions = 0;
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j) inversions += order[i] > order[j];
    if (n % 2 == 1) return inversions % 2 == 0;
    // On even n a vertical move flips the inversion parity and the blank's row together, so their
    // sum stays even. One step up from the corner on 4 x 4 puts 12 behind 13, 14 and 15: 3
    // inversions + 1 row = 4.
    return (inversions + (n - 1 - f.m_nBlankRow)) % 2 == 0;
}

// First seed whose first draws satisfy pred(draw index, draw).
template <class Pred>
uint32_t FindSeed(int draws, Pred pred) {
    // There is no upper bound, so pred must be something that some seed can meet, or the search
    // never ends.
    for (uint32_t seed = 1;; ++seed) {
        CRandom random;
        random.Seed(seed);
        bool ok = true;
        for (int i = 0; i < draws && ok; ++i) ok = pred(i, random.Draw());
        if (ok) return seed;
    }
}

}  // namespace

TEST(Shuffle, ZeroStepsKeepsOrderAndMarksTheTwoNeighbours) {
    CRandom random;
    CField f = Ordered(4);
    f.Shuffle(0, random);
    EXPECT_TRUE(f.IsSolved(4));
    ExpectLiveInvariants(f, 4);
    EXPECT_TRUE(f.Cell(2, 3).m_bMovable);
    EXPECT_TRUE(f.Cell(3, 2).m_bMovable);
}

TEST(Shuffle, OneStepMovesTheBlankUpOrLeft) {
    CRandom random;
    for (uint32_t n = 3; n <= 10; ++n) {
        for (uint32_t seed : {1u, 2u, 77u, 40000u}) {
            CField f = Ordered(n);
            random.Seed(seed);
            f.Shuffle(1, random);
            const int ni = int(n);
            const bool up = f.m_nBlankCol == ni - 1 && f.m_nBlankRow == ni - 2;
            const bool left = f.m_nBlankCol == ni - 2 && f.m_nBlankRow == ni - 1;
            ASSERT_TRUE(up || left);
            // The corner now holds the tile the blank changed places with: on 3 x 3 that is 6
            // after a step up and 8 after a step left.
            EXPECT_EQ(f.Cell(ni - 1, ni - 1).m_nTile, up ? ni * (ni - 1) : ni * ni - 1);
            ExpectLiveInvariants(f, ni);
        }
    }
}

TEST(Shuffle, LongWalksKeepTheBoardValidAndSolvable) {
    CRandom random;
    for (uint32_t n = 3; n <= 10; ++n) {
        CField f = Ordered(n);
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // Re-using one board carries stale marks from walk to walk, as in play.
            BuildBoard(f, n);
            random.Seed(seed * 7919u);
            // The first walk is the long one; the others grow with the seed, from 174 steps at
            // seed 2 to 1580 at seed 40.
            f.Shuffle(seed == 1 ? 10000 : 100 + int(seed) * 37, random);
            ExpectLiveInvariants(f, int(n));
            ASSERT_TRUE(Solvable(f, int(n))) << "n=" << n << " seed=" << seed;
        }
    }
}

TEST(Shuffle, SameSeedSameStartSamePosition) {
    CRandom random;
    CField a = Ordered(5), b = Ordered(5);
    random.Seed(2024);
    a.Shuffle(3000, random);
    random.Seed(2024);
    b.Shuffle(3000, random);
    // The loops span 10 x 10 cells although the board is 5 x 5, so a walk that wrote outside its
    // board would show too.
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) ASSERT_EQ(a.Cell(c, r), b.Cell(c, r));
}

TEST(Shuffle, CornerStepAfterTheFirstDrawsNoNumber) {
    // Two draws below 16384 take the blank up twice on 3 x 3, into the top-right corner;
    // the third step then has one way left (left) and must not consume a draw.
    CRandom random;
    const uint32_t seed = FindSeed(2, [](int, int x) { return x < 16384; });
    random.Seed(seed);
    random.Draw();
    random.Draw();
    // Read ahead for the last check: if the three steps use just two draws, this is the number the
    // generator gives next.
    const int third = random.Draw();

    CField f = Ordered(3);
    random.Seed(seed);
    f.Shuffle(3, random);
    EXPECT_EQ(f.m_nBlankCol, 1);
    EXPECT_EQ(f.m_nBlankRow, 0);
    EXPECT_EQ(random.Draw(), third);
}

TEST(Shuffle, StaleMarkShrinksTheCandidatesAndCanLeaveTheBlankInPlace) {
    // A stale "may not leave left" on (1, 2): after the first step left into (1, 2) only
    // up remains of k = 2 candidates; r = 2 then names no direction.
    CRandom random;
    const uint32_t seed = FindSeed(2, [](int, int x) { return x >= 16384; });
    CField f = Ordered(3);
    // Set after the board is dealt and before the walk. The first step does not consult marks, so
    // this one first counts when the blank stands on (1, 2).
    f.Cell(1, 2).m_bMayLeft = 0;
    random.Seed(seed);
    f.Shuffle(2, random);
    EXPECT_EQ(f.m_nBlankCol, 1);
    EXPECT_EQ(f.m_nBlankRow, 2);
    // Tile 8 came here in the first step and must still be here, since the second moved nothing.
    EXPECT_EQ(f.Cell(2, 2).m_nTile, 8);
    // The step that stood still still reset the cell's marks.
    const CFieldRect& c = f.Cell(1, 2);
    EXPECT_TRUE(c.m_bMayUp && c.m_bMayDown && c.m_bMayLeft && c.m_bMayRight);
    ExpectLiveInvariants(f, 3);
}

TEST(Shuffle, WalkLeavesTheBackMarkOnItsLastCell) {
    CRandom random;
    CField f = Ordered(4);
    random.Seed(5);
    f.Shuffle(1, random);
    const CFieldRect& end = f.Cell(f.m_nBlankCol, f.m_nBlankRow);
    if (f.m_nBlankRow == 2)
        EXPECT_EQ(end.m_bMayDown, 0);  // arrived going up
    else
        EXPECT_EQ(end.m_bMayRight, 0);  // arrived going left
    // A later Build keeps it.
    BuildBoard(f, 4);
    // The rebuild puts the blank back in its corner, so the cell is found by its own coordinates,
    // not by the blank's.
    const CFieldRect& kept = f.Cell(end.m_nCol, end.m_nRow);
    EXPECT_EQ(kept.m_bMayDown && kept.m_bMayRight, 0);
}

namespace {

// The walk written straight from its rules, step by step on the cells.
void ReferenceWalk(CField& f, int n, int steps, CRandom& random) {
    for (int s = 0; s < steps; ++s) {
        CFieldRect& c = f.Cell(f.m_nBlankCol, f.m_nBlankRow);
        bool up, down, left, right;
        int k;
        if (s == 0) {
            // The first step has no way back to rule out, so it looks only at the board's edges
            // and leaves old marks as they are.
            up = c.m_bUp;
            down = c.m_bDown;
            left = c.m_bLeft;
            right = c.m_bRight;
            k = c.m_nNeighbours;
        } else {
            up = c.m_bUp && c.m_bMayUp;
            down = c.m_bDown && c.m_bMayDown;
            left = c.m_bLeft && c.m_bMayLeft;
            right = c.m_bRight && c.m_bMayRight;
            // One neighbour is discounted as the way back, whatever the marks say. A stale mark
            // can therefore leave fewer open ways than k.
            k = c.m_nNeighbours - 1;
            // Reopened only after the four ways were read, or the marks would have no effect on
            // this step.
            c.m_bMayUp = c.m_bMayDown = c.m_bMayLeft = c.m_bMayRight = 1;
        }
        // A single candidate is taken without a draw; drawing here would shift the numbers for the
        // steps that follow.
        int r = k == 1 ? 1 : (k >= 2 && k <= 4) ? RandomIn(random, k) : 0;
        char dir = 0;
        // r counts through the open ways in the order up, down, left, right: with up and left
        // open, r = 2 gives left. With only up open, r = 2 finds nothing and dir stays 0.
        if (r == 1)
            dir = up ? 'u' : down ? 'd' : left ? 'l' : right ? 'r' : 0;
        else if (r == 2)
            dir = up     ? (down    ? 'd'
                            : left  ? 'l'
                            : right ? 'r'
                                    : 0)
                  : down ? (left    ? 'l'
                            : right ? 'r'
                                    : 0)
                         : (right ? 'r' : 0);
        else if (r == 3)
            dir = right ? 'r' : left ? 'l' : 0;
        else if (r == 4)
            dir = right ? 'r' : 0;
        // Each case moves the blank, then closes the way back on the cell it enters. With dir 0 no
        // case applies and the blank stays.
        switch (dir) {
        case 'u':
            --f.m_nBlankRow;
            f.Cell(f.m_nBlankCol, f.m_nBlankRow).m_bMayDown = 0;
            break;
        case 'd':
            ++f.m_nBlankRow;
            f.Cell(f.m_nBlankCol, f.m_nBlankRow).m_bMayUp = 0;
            break;
        case 'l':
            --f.m_nBlankCol;
            f.Cell(f.m_nBlankCol, f.m_nBlankRow).m_bMayRight = 0;
            break;
        case 'r':
            ++f.m_nBlankCol;
            f.Cell(f.m_nBlankCol, f.m_nBlankRow).m_bMayLeft = 0;
            break;
        }
        CFieldRect& to = f.Cell(f.m_nBlankCol, f.m_nBlankRow);
        // c is still the cell the step began on. If the blank stayed, both names mean the same
        // cell and the swap changes nothing.
        std::swap(c.m_nTile, to.m_nTile);
    }
    const int bc = f.m_nBlankCol, br = f.m_nBlankRow;
    // Marks are only set here, never cleared, so the walk must start from a board without movable
    // marks.
    if (bc > 0) f.Cell(bc - 1, br).m_bMovable = 1;
    if (bc < n - 1) f.Cell(bc + 1, br).m_bMovable = 1;
    if (br > 0) f.Cell(bc, br - 1).m_bMovable = 1;
    if (br < n - 1) f.Cell(bc, br + 1).m_bMovable = 1;
}

}  // namespace

TEST(Shuffle, MatchesTheRulesStepByStepIncludingStaleMarks) {
    CRandom random;
    for (uint32_t n = 3; n <= 10; ++n) {
        // Both boards live through the 25 seeds, so marks left by one walk are still there for the
        // next, on top of the spoiled ones.
        CField walked = Ordered(n), reference = Ordered(n);
        for (uint32_t seed = 1; seed <= 25; ++seed) {
            // Spoil a few marks as earlier walks would, then deal on both boards.
            random.Seed(seed);
            for (int i = 0; i < 6; ++i) {
                // The column is drawn before the row, as the declarators are evaluated in order.
                const int c = random.Draw() % int(n), r = random.Draw() % int(n);
                int32_t CFieldRect::*const marks[4] = {&CFieldRect::m_bMayUp, &CFieldRect::m_bMayDown,
                                                       &CFieldRect::m_bMayLeft, &CFieldRect::m_bMayRight};
                const auto mark = marks[random.Draw() % 4];
                walked.Cell(c, r).*mark = 0;
                reference.Cell(c, r).*mark = 0;
            }
            walked.Build(n, 283, 21, 287 / n - 1);
            reference.Build(n, 283, 21, 287 / n - 1);
            const int steps = int(seed * 53 % 400);
            random.Seed(seed * 31u);
            walked.Shuffle(steps, random);
            // The next draw after each walk shows whether both used equally many numbers, even
            // where the positions agree.
            const int after = random.Draw();
            random.Seed(seed * 31u);
            ReferenceWalk(reference, int(n), steps, random);
            ASSERT_EQ(random.Draw(), after) << "draws consumed differ, n=" << n << " seed=" << seed;
            for (int c = 0; c < 10; ++c)
                for (int r = 0; r < 10; ++r)
                    ASSERT_EQ(walked.Cell(c, r), reference.Cell(c, r)) << "n=" << n << " seed=" << seed;
            ASSERT_EQ(walked.m_nBlankCol, reference.m_nBlankCol);
            ASSERT_EQ(walked.m_nBlankRow, reference.m_nBlankRow);
        }
    }
}
