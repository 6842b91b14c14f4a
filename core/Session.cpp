// SPDX-License-Identifier: MIT
#include "core/Session.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

uint32_t TrainingThreshold(uint32_t n) {
    static constexpr uint32_t kThreshold[8] = {50, 100, 400, 900, 1500, 3500, 5000, 7000};
    return n >= 3 && n <= 10 ? kThreshold[n - 3] : 0;
}

namespace {

// The counters stop where their total, the score, would no longer fit: the room one
// counter has beside the other.
int32_t RoomBeside(int32_t other) { return INT32_MAX - (other > 0 ? other : 0); }

}  // namespace

int64_t MonotonicMs() {
    // libstdc++'s steady clock is CLOCK_MONOTONIC.
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CGameSession::ResetSession() {
    m_nSize = 4;
    m_nSteps = 100;
    m_nGameMoves = 0;
    m_nLastTile = 0;
    m_nGameSeconds = 0;
    m_strClock = "0";
    m_bRunning = 0;
    m_bTitle = 1;
    m_bViewTotal = m_bViewMoves = m_bViewTime = 0;
    m_bViewDetail = 0;
    m_nLastPlaceTotal = m_nLastPlaceMoves = m_nLastPlaceTime = 0;
    m_bTraining = 0;
}

void CGameSession::OnNewBoard() {
    StopPlayClock();
    m_nGameMoves = 0;
    m_nLastTile = 0;
    m_bRunning = 0;
    m_bTitle = 0;
    m_bViewTotal = 1;
    m_bViewMoves = 0;
    m_bViewTime = 0;
    m_nLastPlaceTotal = m_nLastPlaceMoves = m_nLastPlaceTime = 0;
    m_strClock = "0";
    m_nGameSeconds = 0;

    const CBoardPlacement at = PlaceBoard(m_host.BoardArea(), m_nSize);
    m_field.Build(m_nSize, at.left, at.top, at.step);

    m_host.Repaint(Region::BoardFrame);
    m_host.Repaint(Region::ResultsPanel);
    m_host.Repaint(Region::MovesBox);
    m_host.Repaint(Region::ClockBox);
}

void CGameSession::OnNewGame() {
    OnNewBoard();
    m_bRunning = 1;
    if (m_nSteps < kMaxSteps) ++m_nSteps;
    m_field.Shuffle(static_cast<int32_t>(m_nSteps), m_random);
    StartPlayClock();
    OnHideResults();
    m_host.Repaint(Region::BoardFrame);
}

bool CGameSession::ApplyParameters(uint32_t steps, uint32_t size) {
    m_nSteps = steps;
    m_nSize = size;
    m_bTraining = m_nSteps < TrainingThreshold(m_nSize);
    return m_bTraining != 0;
}

void CGameSession::OnTimer(uintptr_t) {
    CountPlayedSeconds();
    // A text of another length than the shown one (a new digit, or seconds that a stall
    // or a window not drawn for a while let pile up) is not covered by the digits'
    // rectangle of the last paint.
    const int shown = m_strClock.GetLength();
    m_strClock.Format("%d", m_nGameSeconds);
    m_host.Repaint(m_strClock.GetLength() != shown ? Region::ClockBox : Region::ClockText);
}

void CGameSession::StartPlayClock() {
    m_nClockMark = m_clock();
    m_host.StartClock();
}

void CGameSession::StopPlayClock() {
    m_host.StopClock();
    if (m_bRunning) ShowPlayedSeconds();
}

void CGameSession::ShowPlayedSeconds() {
    const int32_t before = m_nGameSeconds;
    CountPlayedSeconds();
    if (m_nGameSeconds == before) return;
    m_strClock.Format("%d", m_nGameSeconds);
    m_host.Repaint(Region::ClockBox);
}

void CGameSession::CountPlayedSeconds() {
    const int64_t played = m_clock() - m_nClockMark;
    if (played < 1000) return;
    const int64_t whole = played / 1000;
    m_nClockMark += whole * 1000;
    const int32_t top = RoomBeside(m_nGameMoves);
    if (m_nGameSeconds >= top) return;
    m_nGameSeconds = static_cast<int32_t>(std::min<int64_t>(int64_t(m_nGameSeconds) + whole, top));
}

void CGameSession::PlayTile(int32_t col, int32_t row) {
    const int32_t n = static_cast<int32_t>(m_nSize);
    const int32_t t = m_field.Cell(col, row).m_nTile;
    if (t != n * n) {
        if (m_nGameMoves < RoomBeside(m_nGameSeconds)) ++m_nGameMoves;
        m_nLastTile = t;
    }
    const int32_t oldCol = m_field.m_nBlankCol, oldRow = m_field.m_nBlankRow;
    m_field.MoveTile(col, row);
    m_host.RepaintCell(col, row);
    m_host.RepaintCell(oldCol, oldRow);
    m_host.Repaint(Region::MovesBox);
}

bool CGameSession::CheckSolved() {
    if (m_bRunning && m_field.IsSolved(m_nSize)) {
        // The seconds up to this release count, however long the ticks were held up.
        StopPlayClock();
        m_bRunning = 0;
        return !m_bTraining;
    }
    return false;
}

void CGameSession::OnResults() {
    m_bViewDetail = 0;
    if (m_bViewTotal) {
        m_bViewTotal = 0;
        m_bViewMoves = 1;
    } else if (m_bViewMoves) {
        m_bViewMoves = 0;
        m_bViewTime = 1;
    } else {
        m_bViewTime = 0;
        m_bViewTotal = 1;
    }
    m_host.Repaint(Region::ResultsPanel);
}

void CGameSession::OnHideResults() {
    m_bViewTotal = m_bViewMoves = m_bViewTime = 0;
    m_bViewDetail = 0;
    m_host.Repaint(Region::ResultsPanel);
}

void CGameSession::ToggleDetail() {
    m_bViewDetail = !m_bViewDetail;
    m_host.Repaint(Region::ResultsPanel);
}

CBoardPlacement PlaceBoard(const CBoardArea& area, uint32_t n) {
    const uint32_t side = static_cast<uint32_t>(area.width);
    return {area.left + 3, area.top + 3, static_cast<int32_t>(side / n) - 1};
}
