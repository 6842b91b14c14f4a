// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "base/Text.h"
#include "base/Time.h"
#include "storage/Archive.h"

// One hot-ten table: places 1 ... 10 in slots 0 ... 9, and a spare slot 10 that takes
// the entry pushed out of place 10. The spare is never shown, copied or stored.
class CResults : public CObject {
public:
    enum Key { Total, Moves, Seconds, Time = Seconds };
    static constexpr int kRanked = 10;
    static constexpr int kSlots = 11;

    CResults();
    CResults(const CResults& other);
    CResults& operator=(const CResults& other);
    ~CResults() override = default;

    // Ranks a finished game by the given key, compared unsigned; equal keys go below the
    // entries already there. Returns the place 1 ... 10, or 0 when the result does not
    // enter. The new entry keeps the name of the slot it took until the caller names it.
    int InsertResult(Key key, int32_t moves, int32_t seconds, CTime date);

    // The ten ranked entries: name, moves, seconds, total, date each.
    void Serialize(CArchive& ar) override;

    CString m_aName[kSlots];
    int32_t m_aMoves[kSlots];
    int32_t m_aSeconds[kSlots];
    int32_t m_aTotal[kSlots];
    CTime m_aDate[kSlots];

private:
    void CopyRanked(const CResults& other);
    uint32_t KeyOf(Key key, int slot) const;
};

// All 24 tables; index = board size - 3.
class CListResults : public CObject {
public:
    static constexpr int kSizes = 8;

    // For each size in turn: the time, moves and total table.
    void Serialize(CArchive& ar) override;

    CResults m_resTime[kSizes];
    CResults m_resMoves[kSizes];
    CResults m_resTotal[kSizes];
};

// Reads a whole results file into the tables; a short or unreadable file raises the
// kit's exception with the tables holding what was read before the failure.
void LoadResultsFile(const std::filesystem::path& path, CListResults& list);
// Writes the tables whole, replacing the file only once it is complete.
void SaveResultsFile(const std::filesystem::path& path, CListResults& list);
