// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/Random.h"
#include "core/Session.h"
#include "tests/support/FakeSessionHost.h"

namespace {

struct Session : ::testing::Test {
    FakeSessionHost host;
    CGameSession s{host};
    Session() { host.Drive(s); }

    // Blank at the bottom right with its left neighbour out of place by one move.
    void OneMoveFromSolved() {
        s.OnNewBoard();
        // Set after OnNewBoard, which leaves the flag at 0. Setting it by hand avoids the random
        // walk of OnNewGame, so the position is known.
        s.m_bRunning = 1;
        // Zero steps move nothing but mark the blank's neighbours movable, which the press below
        // relies on.
        s.m_field.Shuffle(0, s.m_random);
        // On 4 x 4 this presses (2, 3): tile 15 slides into the corner (3, 3) and the blank goes
        // to (2, 3).
        s.PlayTile(int(s.m_nSize) - 2, int(s.m_nSize) - 1);
        s.m_nGameMoves = 0;
    }
};

}  // namespace

TEST_F(Session, NewBoardBuildsInTheStoredAreaAndShowsTotals) {
    s.m_bViewDetail = 1;
    s.m_nLastPlaceMoves = 3;
    s.OnNewBoard();
    EXPECT_EQ(s.m_bTitle, 0);
    EXPECT_EQ(s.m_bRunning, 0);
    EXPECT_EQ(s.m_bViewTotal, 1);
    EXPECT_EQ(s.m_bViewDetail, 1);
    EXPECT_EQ(s.m_nLastPlaceMoves, 0);
    EXPECT_FALSE(host.clock);
    // 4 x 4 in (280, 18) side 287: step 70, first face at (284, 22).
    EXPECT_EQ(s.m_field.Cell(0, 0).m_rect, CRect(284, 22, 352, 90));
    EXPECT_EQ(host.Regions(),
              (std::vector<Region>{Region::BoardFrame, Region::ResultsPanel, Region::MovesBox, Region::ClockBox}));
}

TEST_F(Session, NewGameWalksOneMoreStepUpToTheCap) {
    s.OnNewGame();
    // A new session starts at 100 steps, and starting a game raises the count by one.
    EXPECT_EQ(s.m_nSteps, 101u);
    EXPECT_EQ(s.m_bRunning, 1);
    EXPECT_TRUE(host.clock);
    EXPECT_EQ(s.m_bViewTotal + s.m_bViewMoves + s.m_bViewTime, 0);  // hidden at once
    s.m_nSteps = 9999;
    s.OnNewGame();
    EXPECT_EQ(s.m_nSteps, 10000u);
    s.OnNewGame();
    EXPECT_EQ(s.m_nSteps, 10000u);
}

TEST_F(Session, TrainingThresholdsAreStrict) {
    struct Case {
        uint32_t steps, size;
        bool training;
    };
    const Case cases[] = {{49, 3, true},   {50, 3, false},   {99, 4, true},     {100, 4, false}, {399, 5, true},
                          {400, 5, false}, {6999, 10, true}, {7000, 10, false}, {1, 10, true},   {10000, 10, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.ApplyParameters(c.steps, c.size), c.training) << c.steps << " on " << c.size;
        EXPECT_EQ(s.m_bTraining, c.training);
        EXPECT_EQ(s.m_nSteps, c.steps);
        EXPECT_EQ(s.m_nSize, c.size);
    }
}

TEST_F(Session, TrainingFlagIsNotRedecidedByTheStepRise) {
    ASSERT_TRUE(s.ApplyParameters(99, 4));
    s.OnNewGame();
    // ApplyParameters(100, 4) would answer false, but the flag keeps what was decided for 99
    // steps.
    EXPECT_EQ(s.m_nSteps, 100u);
    EXPECT_EQ(s.m_bTraining, 1);
}

TEST_F(Session, NothingHappensWithoutAGame) {
    s.OnNewBoard();
    s.m_field.Shuffle(0, s.m_random);  // neighbours movable, but no game runs
    // The board is in order here, so only the missing game can make the check fail.
    EXPECT_FALSE(s.CheckSolved());
    EXPECT_EQ(s.m_bRunning, 0);
    EXPECT_EQ(host.stops, 1);  // only the new board's
}

TEST_F(Session, MoveCountsOnPressAndTheWinOnRelease) {
    OneMoveFromSolved();
    EXPECT_FALSE(s.CheckSolved());  // not in order yet
    host.cells.clear();
    const int32_t n = int32_t(s.m_nSize);
    s.PlayTile(n - 1, n - 1);  // the press that orders the board
    EXPECT_EQ(s.m_nGameMoves, 1);
    EXPECT_EQ(s.m_nLastTile, 15);
    // The pressed cell and the one the blank left.
    EXPECT_EQ(host.cells, (std::vector<std::pair<int32_t, int32_t>>{{n - 1, n - 1}, {n - 2, n - 1}}));
    EXPECT_EQ(host.Regions().back(), Region::MovesBox);
    host.Tick(s);
    host.Tick(s);  // ticks between press and release still count
    EXPECT_EQ(s.m_strClock, CString("2"));
    EXPECT_TRUE(s.CheckSolved());
    EXPECT_EQ(s.m_bRunning, 0);
    EXPECT_FALSE(host.clock);
    EXPECT_EQ(s.m_nGameSeconds, 2);
    EXPECT_FALSE(s.CheckSolved());  // once only
}

// A resumed game may start at any stored count: the counters stop where their total,
// the score, reaches the top, instead of wrapping round to negative.
TEST_F(Session, CountersStopWhereTheirTotalReachesTheTop) {
    OneMoveFromSolved();
    s.m_nGameSeconds = INT32_MAX - 3;
    s.m_nGameMoves = 1;
    host.Tick(s);
    host.now += 5000;
    s.OnTimer(1);
    EXPECT_EQ(s.m_nGameSeconds, INT32_MAX - 1);
    EXPECT_EQ(s.m_strClock, CString("2147483646"));
    s.PlayTile(int(s.m_nSize) - 1, int(s.m_nSize) - 1);
    EXPECT_EQ(s.m_nGameMoves, 1);
}

// The seconds are those of the monotonic clock: a tick only shows them. Ticks held up
// (a stopped process, a stalled event loop) and a tick early or late by a little
// change nothing; the release that wins counts the seconds up to itself.
TEST_F(Session, SecondsAreThoseOfTheClockNotOfTheTicks) {
    OneMoveFromSolved();
    host.now += 999;
    s.OnTimer(1);
    EXPECT_EQ(s.m_nGameSeconds, 0);
    host.now += 1;
    s.OnTimer(1);
    EXPECT_EQ(s.m_nGameSeconds, 1);
    host.now += 30500;  // held up for 30 s, then one tick
    s.OnTimer(1);
    EXPECT_EQ(s.m_strClock, CString("31"));
    EXPECT_EQ(host.Regions().back(), Region::ClockBox);
    host.now += 2700;  // 34.2 s played, and no tick since 31.5: the win
    s.PlayTile(int(s.m_nSize) - 1, int(s.m_nSize) - 1);
    ASSERT_TRUE(s.CheckSolved());
    EXPECT_EQ(s.m_nGameSeconds, 34);
    EXPECT_EQ(s.m_strClock, CString("34"));
    EXPECT_EQ(host.Regions().back(), Region::ClockBox);
}

TEST_F(Session, PressOnTheBlankCountsNoMove) {
    OneMoveFromSolved();
    // The set-up left the blank at (size - 2, size - 1), the very cell pressed here.
    s.PlayTile(int(s.m_nSize) - 2, int(s.m_nSize) - 1);
    EXPECT_EQ(s.m_nGameMoves, 0);
}

TEST_F(Session, WonTrainingGameStopsButDoesNotCount) {
    // Comes before the set-up, which builds the board from the stored size; 10 steps on 4 x 4 lie
    // below the threshold of 100.
    s.ApplyParameters(10, 4);
    OneMoveFromSolved();
    s.PlayTile(3, 3);
    // False here does not mean that the board is out of order: the game has ended, but the win is
    // not to be counted.
    EXPECT_FALSE(s.CheckSolved());
    EXPECT_EQ(s.m_bRunning, 0);
    EXPECT_FALSE(host.clock);
}

TEST_F(Session, ResultsCycleAndHide) {
    // Set beforehand to show that stepping to the next view switches the detail off.
    s.m_bViewDetail = 1;
    s.OnResults();
    EXPECT_EQ(s.m_bViewTotal, 1);
    EXPECT_EQ(s.m_bViewDetail, 0);
    s.OnResults();
    EXPECT_EQ(s.m_bViewMoves, 1);
    s.OnResults();
    EXPECT_EQ(s.m_bViewTime, 1);
    // The fourth press wraps round: total, moves, time, then total again.
    s.OnResults();
    EXPECT_EQ(s.m_bViewTotal, 1);
    EXPECT_EQ(s.m_bViewMoves + s.m_bViewTime, 0);
    s.ToggleDetail();
    EXPECT_EQ(s.m_bViewDetail, 1);
    s.OnHideResults();
    EXPECT_EQ(s.m_bViewTotal + s.m_bViewMoves + s.m_bViewTime + s.m_bViewDetail, 0);
    s.ToggleDetail();  // flips even while hidden
    EXPECT_EQ(s.m_bViewDetail, 1);
}

TEST_F(Session, ClockTextFollowsTheSeconds) {
    s.OnNewGame();
    for (int i = 0; i < 11; ++i) host.Tick(s);
    EXPECT_EQ(s.m_strClock, CString("11"));
    EXPECT_EQ(host.Regions().back(), Region::ClockText);
    s.OnNewBoard();
    EXPECT_EQ(s.m_strClock, CString("0"));
    EXPECT_EQ(s.m_nGameSeconds, 0);
}

// A tick whose text has another length than the shown one repaints the whole box: the
// digits' rectangle of the last paint covers the next second only when that was drawn.
TEST_F(Session, ClockTicksToAnotherLengthRepaintTheBox) {
    const struct {
        int32_t before, seconds;
        Region repainted;
    } ticks[] = {{8, 1, Region::ClockText},         {9, 1, Region::ClockBox},     {5, 6, Region::ClockBox},
                 {9998, 1, Region::ClockText},      {99999, 1, Region::ClockBox}, {100000, 1, Region::ClockText},
                 {1000000000, 1, Region::ClockText}};
    s.OnNewGame();
    for (const auto& t : ticks) {
        s.m_nGameSeconds = t.before;
        s.m_strClock.Format("%d", t.before);
        host.now += 1000 * t.seconds;
        s.OnTimer(1);
        EXPECT_EQ(host.Regions().back(), t.repainted) << "tick from " << t.before;
    }
}
