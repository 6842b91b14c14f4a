// SPDX-License-Identifier: MIT
#include "leaderboard/GameState.h"

#include <algorithm>

#include "base/Catalogue.h"
#include "storage/DataFolder.h"
#include "storage/SetAside.h"

namespace fs = std::filesystem;

namespace {

struct Bounds {
    int32_t movesLow, movesHigh, secondsLow, secondsHigh;
};

// Ranges of the generated scores for sizes 3 ... 10.
constexpr Bounds kBounds[CListResults::kSizes] = {
    {40, 150, 20, 100},     {90, 250, 40, 200},       {240, 400, 110, 350},     {530, 900, 270, 800},
    {850, 1500, 600, 1200}, {1200, 2200, 1000, 2000}, {2000, 3000, 1500, 2500}, {2500, 5000, 2000, 4000},
};

// The next draw scaled to 0 ... n - 1 the way the old program did it, in double.
int32_t DrawBelow(CRandom& random, int32_t n) {
    const int r = random.Draw();
    return static_cast<int32_t>(static_cast<double>(r) * (1.0 / 32768.0) * n);
}

}  // namespace

CGameState::CGameState(ISessionHost& host) : CSlotSession(host) {}

fs::path CGameState::ResultsPath() { return DataFolder() / kResultsFileName; }

void CGameState::FillSortedRandom(CRandom& random, int32_t low, int32_t high) {
    for (int32_t& v : m_nRandom) v = low + 1 + DrawBelow(random, high - low);
    std::sort(std::begin(m_nRandom), std::end(m_nRandom));
}

void CGameState::CreateDefaultResults(CRandom& random) {
    static const char* const kNames[10] = {"Знайка",   "Незнайка", "Шпунтик", "Винтик", "Кубик",
                                           "Кнопочка", "Ниточка",  "Буковка", "Листик", "Клепка"};
    for (int i = 0; i < 10; ++i) m_strDefaultName[i] = kNames[i];  // data, not interface: never translated

    random.SeedFromClock();

    for (int s = 0; s < CListResults::kSizes; ++s) {
        CResults* tables[3] = {&m_listResults.m_resTime[s], &m_listResults.m_resMoves[s], &m_listResults.m_resTotal[s]};
        for (int j = 0; j < CResults::kRanked; ++j) {
            const int32_t name = DrawBelow(random, 10);
            const int32_t days = DrawBelow(random, 14);
            const int32_t hours = DrawBelow(random, 12);
            const int32_t minutes = DrawBelow(random, 60);
            const int32_t seconds = DrawBelow(random, 60);
            const uint32_t back = static_cast<uint32_t>(((days * 24 + hours) * 60 + minutes) * 60 + seconds);
            for (CResults* t : tables) {
                t->m_aName[j] = m_strDefaultName[name];
                t->m_aDate[j] = CTime(t->m_aDate[j].GetTime() - back);
            }
        }
    }

    for (int s = 0; s < CListResults::kSizes; ++s) {
        CResults* tables[3] = {&m_listResults.m_resTime[s], &m_listResults.m_resMoves[s], &m_listResults.m_resTotal[s]};
        FillSortedRandom(random, kBounds[s].movesLow, kBounds[s].movesHigh);
        for (CResults* t : tables)
            for (int j = 0; j < CResults::kRanked; ++j) t->m_aMoves[j] = m_nRandom[j];
        FillSortedRandom(random, kBounds[s].secondsLow, kBounds[s].secondsHigh);
        for (CResults* t : tables)
            for (int j = 0; j < CResults::kRanked; ++j) {
                t->m_aSeconds[j] = m_nRandom[j];
                t->m_aTotal[j] = t->m_aMoves[j] + t->m_aSeconds[j];
            }
    }
}

void CGameState::SaveResults() { SaveResultsFile(ResultsPath(), m_listResults); }

void CGameState::LoadResults() {
    const fs::path path = ResultsPath();

    // A missing file is no damage: the tables start from the defaults.
    if (!CFile::GetStatus(path)) {
        m_bResultsUnread = false;
        CreateDefaultResults(m_random);
        SaveResults();
        return;
    }

    // Read into fresh tables; only a whole file replaces what is in memory.
    CListResults fresh;
    std::string cause;
    try {
        LoadResultsFile(path, fresh);
        m_listResults = fresh;
        m_bResultsUnread = false;
        return;
    } catch (const CArchiveException& e) {
        cause = e.what();
    } catch (const CFileException& e) {
        // Not readable now (permissions, a folder in its place, a failing disk) says
        // nothing about what it holds: it stays as it is, and the tables in memory,
        // which are not its contents, must not replace it at close.
        m_bResultsUnread = true;
        throw CFileException(
            std::string(e.what()) + Tr(" Таблицы результатов не прочитаны; файл оставлен как есть и не будет "
                                       "перезаписан при закрытии игры."),
            path.string(), e.m_lOsError);
    }

    // A half-read table would hold zero scores that no later game could beat, so the
    // damaged file is put aside and fresh defaults take its place.
    m_bResultsUnread = false;
    std::string message = cause + Tr(" Таблицы результатов созданы заново");
    bool keptAside = true;
    try {
        const fs::path bad = SetAside(path);
        message += FormatText(Tr("; поврежденный файл сохранен как %s."), DisplayPath(bad).c_str());
    } catch (const CFileException& e) {
        // Kept as it is, so the defaults in memory must not replace it at close either.
        keptAside = false;
        m_bResultsUnread = true;
        message +=
            Tr(", но файл не удалось отложить; он оставлен как есть и не будет перезаписан при закрытии игры: ") +
            std::string(e.what());
    }
    CreateDefaultResults(m_random);
    if (keptAside) {
        try {
            SaveResults();
        } catch (const CFileException& e) {
            message += " " + std::string(e.what());
        }
    }
    throw CArchiveException(CArchiveException::endOfFile, message, path.string());
}

void CGameState::OnResetResults() {
    const fs::path path = ResultsPath();
    if (!CFile::GetStatus(path)) return;
    CFile::Remove(path);
    CreateDefaultResults(m_random);
    SaveResults();
    LoadResults();
    m_host.Repaint(Region::ResultsPanel);
}

CPlaces CGameState::RankResult() {
    m_bRanked = false;
    if (m_nSize < 3 || m_nSize > 10) return {};
    const int s = static_cast<int>(m_nSize) - 3;
    const CTime when = CTime::GetCurrentTime();
    CResults& total = m_listResults.m_resTotal[s];
    CResults& moves = m_listResults.m_resMoves[s];
    CResults& time = m_listResults.m_resTime[s];

    m_undoTotal = total;
    m_undoMoves = moves;
    m_undoTime = time;
    m_nRankedIndex = s;
    m_bRanked = true;

    CPlaces places;
    places.total = total.InsertResult(CResults::Total, m_nGameMoves, m_nGameSeconds, when);
    places.moves = moves.InsertResult(CResults::Moves, m_nGameMoves, m_nGameSeconds, when);
    places.time = time.InsertResult(CResults::Seconds, m_nGameMoves, m_nGameSeconds, when);
    if (!places.Any()) m_bRanked = false;
    return places;
}

void CGameState::NameResult(const CString& name, const CPlaces& places) {
    m_bRanked = false;
    if (m_nSize < 3 || m_nSize > 10) return;
    const int s = static_cast<int>(m_nSize) - 3;
    if (places.total) {
        m_listResults.m_resTotal[s].m_aName[places.total - 1] = name;
        m_nLastPlaceTotal = places.total;
    }
    if (places.moves) {
        m_listResults.m_resMoves[s].m_aName[places.moves - 1] = name;
        m_nLastPlaceMoves = places.moves;
    }
    if (places.time) {
        m_listResults.m_resTime[s].m_aName[places.time - 1] = name;
        m_nLastPlaceTime = places.time;
    }

    // The panel shows the table with the best place (total before moves before time on
    // a tie); the view set here is the one before it, as OnResults then steps onward.
    auto better = [](int32_t a, int32_t b) { return a != 0 && (b == 0 || a < b); };
    int chosen = -1;  // 0 total, 1 moves, 2 time
    int32_t best = 0;
    const int32_t p[3] = {places.total, places.moves, places.time};
    for (int i = 0; i < 3; ++i)
        if (better(p[i], best)) {
            best = p[i];
            chosen = i;
        }
    if (chosen < 0) return;
    m_bViewTime = chosen == 0;
    m_bViewTotal = chosen == 1;
    m_bViewMoves = chosen == 2;

    // Tables that are not the file's contents never replace it.
    if (!m_bResultsUnread) SaveResults();
    OnResults();
}

void CGameState::WithdrawResult() {
    if (!m_bRanked) return;
    m_bRanked = false;
    m_listResults.m_resTotal[m_nRankedIndex] = m_undoTotal;
    m_listResults.m_resMoves[m_nRankedIndex] = m_undoMoves;
    m_listResults.m_resTime[m_nRankedIndex] = m_undoTime;
}
