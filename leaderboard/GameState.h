// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>

#include "leaderboard/Results.h"
#include "storage/Slots.h"

// Places a won game reached in the three tables of its size, 0 = not entered.
struct CPlaces {
    int32_t total = 0, moves = 0, time = 0;
    bool Any() const { return total != 0 || moves != 0 || time != 0; }
};

// The game the main window owns: session, save slots and leaderboard.
class CGameState : public CSlotSession {
public:
    using CPlaces = ::CPlaces;

    explicit CGameState(ISessionHost& host);

    // GamesFiles/Results.RES.
    static std::filesystem::path ResultsPath();

    // Fills every table with generated names, dates and scores, reseeding the random
    // source with the current time. The callers write the file right after.
    void CreateDefaultResults(CRandom& random);
    // Ten values in low + 1 ... high into m_nRandom, sorted ascending.
    void FillSortedRandom(CRandom& random, int32_t low, int32_t high);

    // Replaces the tables only with a file read whole. A damaged file is set aside as
    // Results.RES.bad (or .bad.1, ...), fresh defaults are written in its place, and the
    // error is raised afterwards with a message naming both files. A file that cannot be
    // opened or read is left alone, the tables stay as they were, and the file error is
    // raised; ResultsUnread() then says that the file must not be overwritten at close.
    void LoadResults();
    void SaveResults();
    bool ResultsUnread() const { return m_bResultsUnread; }
    // Command 32785: fresh defaults, on disk and on screen, when the file exists.
    void OnResetResults();

    // A won game: ranks m_nGameMoves and m_nGameSeconds into the total, moves and time
    // tables of m_nSize, all with one date. The tables as they were are kept until the
    // result is named or withdrawn.
    CPlaces RankResult();
    // The player confirmed a name: it goes into every table entered, the last places and
    // the panel's view follow, the file is written and the panel shows the best table.
    void NameResult(const CString& name, const CPlaces& places);
    // The name entry ended without OK: the three tables go back to what they were
    // before RankResult; nothing is written.
    void WithdrawResult();

    const CListResults& Results() const { return m_listResults; }

    CListResults m_listResults;
    CString m_strDefaultName[10];
    int32_t m_nRandom[10] = {};

private:
    bool m_bResultsUnread = false;
    bool m_bRanked = false;
    int m_nRankedIndex = 0;
    CResults m_undoTotal, m_undoMoves, m_undoTime;
};
