// SPDX-License-Identifier: MIT
#include "leaderboard/Results.h"

// Keeps score tables sorted ascending by one of three keys and streams them in a fixed order. An
// insert finds the first entry with a larger key, shifts the entries from there down one slot and
// writes the score into the gap. Copying and streaming stop after the ten ranked slots, so an
// entry shifted into slot 10 goes no further.
CResults::CResults() {
    for (int i = 0; i < kSlots; ++i) {
        m_aMoves[i] = m_aSeconds[i] = m_aTotal[i] = 0;
        m_aDate[i] = CTime::GetCurrentTime();
    }
}

CResults::CResults(const CResults& other) : CResults() { CopyRanked(other); }

CResults& CResults::operator=(const CResults& other) {
    if (this != &other) CopyRanked(other);
    return *this;
}

void CResults::CopyRanked(const CResults& other) {
    for (int i = 0; i < kRanked; ++i) {
        m_aName[i] = other.m_aName[i];
        m_aMoves[i] = other.m_aMoves[i];
        m_aSeconds[i] = other.m_aSeconds[i];
        m_aTotal[i] = other.m_aTotal[i];
        m_aDate[i] = other.m_aDate[i];
    }
}

uint32_t CResults::KeyOf(Key key, int slot) const {
    switch (key) {
    case Total: return static_cast<uint32_t>(m_aTotal[slot]);
    case Moves: return static_cast<uint32_t>(m_aMoves[slot]);
    case Seconds: break;
    }
    return static_cast<uint32_t>(m_aSeconds[slot]);
}

int CResults::InsertResult(Key key, int32_t moves, int32_t seconds, CTime date) {
    const int32_t total = static_cast<int32_t>(static_cast<uint32_t>(moves) + static_cast<uint32_t>(seconds));
    const uint32_t k = key == Total   ? static_cast<uint32_t>(total)
                       : key == Moves ? static_cast<uint32_t>(moves)
                                      : static_cast<uint32_t>(seconds);
    int i = 0;
    while (i < kRanked && KeyOf(key, i) <= k) ++i;
    if (i == kRanked) return 0;

    // Slot 9 moves on to the spare slot only when the new entry takes place 10 itself;
    // otherwise it drops out. Either way slot 10 never holds a ranked entry.
    const int last = i == kRanked - 1 ? kRanked : kRanked - 1;
    for (int j = last; j > i; --j) {
        m_aName[j] = m_aName[j - 1];
        m_aMoves[j] = m_aMoves[j - 1];
        m_aSeconds[j] = m_aSeconds[j - 1];
        m_aTotal[j] = m_aTotal[j - 1];
        m_aDate[j] = m_aDate[j - 1];
    }
    m_aMoves[i] = moves;
    m_aSeconds[i] = seconds;
    m_aTotal[i] = total;
    m_aDate[i] = date;
    return i + 1;
}

void CResults::Serialize(CArchive& ar) {
    for (int i = 0; i < kRanked; ++i) {
        if (ar.IsStoring())
            ar << m_aName[i] << m_aMoves[i] << m_aSeconds[i] << m_aTotal[i] << m_aDate[i];
        else
            ar >> m_aName[i] >> m_aMoves[i] >> m_aSeconds[i] >> m_aTotal[i] >> m_aDate[i];
    }
}

// Nothing in the stream marks which table a record belongs to, so a changed order would load
// existing files into the wrong tables without an error.
void CListResults::Serialize(CArchive& ar) {
    for (int i = 0; i < kSizes; ++i) {
        m_resTime[i].Serialize(ar);
        m_resMoves[i].Serialize(ar);
        m_resTotal[i].Serialize(ar);
    }
}

void LoadResultsFile(const std::filesystem::path& path, CListResults& list) { LoadObjectFile(path, list); }

void SaveResultsFile(const std::filesystem::path& path, CListResults& list) { SaveObjectFile(path, list); }
