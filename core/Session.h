// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>

#include "base/Text.h"
#include "core/Field.h"
#include "core/Random.h"

// Regions of the main window that the game rules ask to have repainted.
// ClockText is the rectangle of the digits as last painted; ClockBox the whole
// box, for a clock text that changes other than by one tick.
enum class Region { BoardFrame, ResultsPanel, MovesBox, ClockText, ClockBox, SlotButton };

// Board area as the last paint stored it.
struct CBoardArea {
    int32_t width = 0, height = 0, left = 0, top = 0;
};

// Where a new n x n board goes in the board area: the arguments of CField::Build.
struct CBoardPlacement {
    int32_t left = 0, top = 0, step = 0;
};
CBoardPlacement PlaceBoard(const CBoardArea& area, uint32_t n);

// What the rules need of the window around them; the main window implements it,
// tests fake it.
class ISessionHost {
public:
    virtual void StartClock() = 0;  // timer 1, 1000 ms: it shows the seconds, it does not count them
    virtual void StopClock() = 0;
    virtual void Repaint(Region region, int index = 0) = 0;  // index: slot number for SlotButton
    virtual void RepaintCell(int32_t col, int32_t row) = 0;  // one cell face
    virtual CBoardArea BoardArea() const = 0;

protected:
    ~ISessionHost() = default;
};

// The most shuffle steps a deal may have.
constexpr uint32_t kMaxSteps = 10000;

// Step count below which a game on an n x n board is a training game; also the
// parameters dialog's preset for that size.
uint32_t TrainingThreshold(uint32_t n);

// Milliseconds of CLOCK_MONOTONIC: it neither jumps with the wall clock nor counts a
// suspended machine, and it runs on while the process is stopped or stalled.
int64_t MonotonicMs();

// The values and rules of one game; the main window owns it (inside CGameState).
class CGameSession {
public:
    // The board is constructed with the session, and the random source seeded with it.
    explicit CGameSession(ISessionHost& host) : m_host(host) { m_random.SeedFromClock(); }
    virtual ~CGameSession() = default;

    void OnNewBoard();
    void OnNewGame();
    bool ApplyParameters(uint32_t steps, uint32_t size);  // true: show the training warning
    void OnTimer(uintptr_t id);
    void PlayTile(int32_t col, int32_t row);
    bool CheckSolved();  // true: a game that counts was just won
    void OnResults();
    void OnHideResults();
    void ToggleDetail();

    // Start-up defaults of the session values.
    void ResetSession();

    // Where the seconds of play are read from; tests put their own clock here.
    std::function<int64_t()> m_clock = MonotonicMs;

    // What a window shows of the game. View v: 0 total, 1 moves, 2 time.
    const CField& Field() const { return m_field; }
    CRandom& Random() { return m_random; }
    uint32_t Size() const { return m_nSize; }
    uint32_t Steps() const { return m_nSteps; }
    int32_t GameMoves() const { return m_nGameMoves; }
    int32_t GameSeconds() const { return m_nGameSeconds; }
    const CString& ClockString() const { return m_strClock; }
    bool IsRunning() const { return m_bRunning != 0; }
    bool IsTitle() const { return m_bTitle != 0; }
    bool IsViewing(int v) const { return (v == 0 ? m_bViewTotal : v == 1 ? m_bViewMoves : m_bViewTime) != 0; }
    bool IsDetailView() const { return m_bViewDetail != 0; }
    int32_t LastPlace(int v) const {
        return v == 0 ? m_nLastPlaceTotal : v == 1 ? m_nLastPlaceMoves : m_nLastPlaceTime;
    }

    CRandom m_random;  // the program's one source: the shuffle and the default tables draw from it
    CField m_field;

    uint32_t m_nSize = 4;
    uint32_t m_nSteps = 100;
    int32_t m_nGameMoves = 0;
    int32_t m_nLastTile = 0;
    int32_t m_nGameSeconds = 0;
    CString m_strClock{"0"};
    int32_t m_bRunning = 0;
    int32_t m_bTraining = 0;
    int32_t m_bTitle = 1;
    int32_t m_bViewTotal = 0, m_bViewMoves = 0, m_bViewTime = 0;
    int32_t m_bViewDetail = 0;
    int32_t m_nLastPlaceTotal = 0, m_nLastPlaceMoves = 0, m_nLastPlaceTime = 0;

protected:
    // The clock starts counting from m_nGameSeconds as it stands; the seconds of play
    // are then those the monotonic clock has counted since, whatever the ticks did.
    void StartPlayClock();
    void StopPlayClock();
    // Counts them up to now and shows them, between two ticks.
    void ShowPlayedSeconds();
    // Adds the whole seconds played since they were last counted.
    void CountPlayedSeconds();

    ISessionHost& m_host;

private:
    int64_t m_nClockMark = 0;  // m_clock's reading up to which the seconds are counted
};
