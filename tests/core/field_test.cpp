// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/Field.h"
#include "core/Random.h"
#include "tests/support/Board.h"

namespace {

// Checks the tile board: its initial state, the ordered layout at sizes 3 to 10, and what a move
// does to tiles, blank and movable flags. The blank is stored as the highest tile, n * n, and sits
// at the bottom right when the board is solved. A fresh build leaves no cell movable, so the move
// tests first call Shuffle with zero steps, which marks the blank's neighbours without disturbing
// the order.
int Tile(const CField& f, int c, int r) { return f.Cell(c, r).m_nTile; }

}  // namespace

TEST(Field, ConstructionSetsIndicesAndDefaults) {
    CField f;
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) {
            const CFieldRect& cell = f.Cell(c, r);
            ASSERT_EQ(cell.m_nCol, c);
            ASSERT_EQ(cell.m_nRow, r);
            ASSERT_EQ(cell.m_nTile, 0);
            ASSERT_TRUE(cell.m_bMayUp && cell.m_bMayDown && cell.m_bMayLeft && cell.m_bMayRight);
        }
    EXPECT_EQ(f.m_nBlankCol, 0);
    EXPECT_EQ(f.m_nBlankRow, 0);
    EXPECT_EQ(f.m_strSavedClock, CString("0"));
}

TEST(Field, BuildLaysOutOrderedBoardForEverySize) {
    CField f;
    for (uint32_t n = 3; n <= 10; ++n) {
        const int step = BoardStep(n);
        BuildBoard(f, n);
        const int ni = int(n);
        EXPECT_TRUE(f.IsSolved(n));
        EXPECT_EQ(f.m_nBlankCol, ni - 1);
        EXPECT_EQ(f.m_nBlankRow, ni - 1);
        for (int c = 0; c < ni; ++c)
            for (int r = 0; r < ni; ++r) {
                const CFieldRect& cell = f.Cell(c, r);
                // Cells are addressed column first but numbered along the rows: on size 4, column
                // 2 of row 3 holds 3 * 4 + 2 + 1 = 15.
                ASSERT_EQ(cell.m_nTile, r * ni + c + 1);
                ASSERT_EQ(cell.m_bMovable, 0);
                ASSERT_EQ(cell.m_bLeft, c != 0);
                ASSERT_EQ(cell.m_bRight, c != ni - 1);
                ASSERT_EQ(cell.m_bUp, r != 0);
                ASSERT_EQ(cell.m_bDown, r != ni - 1);
                // Four neighbours less one for each board edge touched: 2 in a corner, 3 along a
                // side, 4 inside.
                const int expected = 4 - (c == 0) - (c == ni - 1) - (r == 0) - (r == ni - 1);
                ASSERT_EQ(cell.m_nNeighbours, expected);
                // Faces of step - 2 pixels, 2 apart, starting n pixels into the area.
                ASSERT_EQ(cell.m_rect, CRect(280 + ni + c * step, 18 + ni + r * step, 280 + ni + (c + 1) * step - 2,
                                             18 + ni + (r + 1) * step - 2));
            }
    }
}

TEST(Field, SmallerBoardLeavesCellsOutsideTheLiveBlockAlone) {
    CField f;
    BuildBoard(f, 10);
    const CFieldRect outside = f.Cell(7, 8);
    // Column 3 is the first one past a 3 x 3 block, so this cell catches a build that runs one
    // column too far.
    const CFieldRect edge = f.Cell(3, 0);
    BuildBoard(f, 3);
    EXPECT_EQ(f.Cell(7, 8), outside);
    EXPECT_EQ(f.Cell(3, 0), edge);
    // On the 10 x 10 board this cell held 2 * 10 + 2 + 1 = 23 and had a right neighbour, so both
    // values prove it was rebuilt.
    EXPECT_EQ(f.Cell(2, 2).m_nTile, 9);
    EXPECT_EQ(f.Cell(2, 2).m_bRight, 0);
    EXPECT_TRUE(f.IsSolved(3));
}

TEST(Field, MoveTileSwapsAndMovesTheMovableFlags) {
    CField f;
    CRandom random;
    BuildBoard(f, 4);
    f.Shuffle(0, random);  // marks the blank's neighbours movable
    ASSERT_TRUE(f.Cell(2, 3).m_bMovable);
    ASSERT_TRUE(f.Cell(3, 2).m_bMovable);

    // The return value is the number of the tile that moved; 16, the blank, takes its place.
    EXPECT_EQ(f.MoveTile(2, 3), 15);
    EXPECT_EQ(Tile(f, 3, 3), 15);
    EXPECT_EQ(Tile(f, 2, 3), 16);
    EXPECT_EQ(f.m_nBlankCol, 2);
    EXPECT_EQ(f.m_nBlankRow, 3);
    // Old blank's neighbours cleared, new blank's neighbours set; the old blank can move back.
    EXPECT_FALSE(f.Cell(3, 2).m_bMovable);
    // This cell was movable before the move and is now the blank itself, which is never its own
    // neighbour.
    EXPECT_FALSE(f.Cell(2, 3).m_bMovable);
    EXPECT_TRUE(f.Cell(3, 3).m_bMovable);
    EXPECT_TRUE(f.Cell(1, 3).m_bMovable);
    EXPECT_TRUE(f.Cell(2, 2).m_bMovable);
    EXPECT_FALSE(f.IsSolved(4));

    // Pressing the same tile in its new cell undoes the move, which restores the solved order.
    EXPECT_EQ(f.MoveTile(3, 3), 15);
    EXPECT_TRUE(f.IsSolved(4));
}

TEST(Field, MoveTileOnTheBlankChangesNothing) {
    CField f;
    CRandom random;
    f.Build(3, 0, 0, 10);
    f.Shuffle(0, random);
    // Pressing the blank returns its own number, 9, and its neighbours must still be movable
    // afterwards, or the game would be stuck.
    EXPECT_EQ(f.MoveTile(2, 2), 9);
    EXPECT_TRUE(f.IsSolved(3));
    EXPECT_TRUE(f.Cell(1, 2).m_bMovable);
    EXPECT_TRUE(f.Cell(2, 1).m_bMovable);
}
