// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "leaderboard/Results.h"
#include "tests/storage/TempDir.h"

namespace {

using Tables = InTempDir;

// Totals 10, 20, ..., with places 4 and 5 equal; moves = total - 1, seconds = 1.
CResults Ladder() {
    // Slot 10, the spare, keeps what the constructor gave it: an empty name and zeros. A letter
    // found there after an insertion must have been moved there.
    CResults t;
    const int32_t totals[10] = {10, 20, 30, 40, 40, 60, 70, 80, 90, 100};
    for (int i = 0; i < 10; ++i) {
        t.m_aName[i] = CString(std::string(1, char('A' + i)));
        t.m_aMoves[i] = totals[i] - 1;
        t.m_aSeconds[i] = 1;
        t.m_aTotal[i] = totals[i];
        // Distinct dates tell D and E apart, which share moves, seconds and total: 1003 and 1004.
        t.m_aDate[i] = CTime(1000 + i);
    }
    return t;
}

// With one-letter names the string has one character per slot, so a whole order compares at once.
// Pass 11 to see the spare slot too.
std::string Names(const CResults& t, int slots = 10) {
    std::string s;
    for (int i = 0; i < slots; ++i) s += t.m_aName[i].IsEmpty() ? "_" : t.m_aName[i].Bytes();
    return s;
}

}  // namespace

// The entries already in the table win ties: a new result goes below those with an equal key, and
// is refused when that would put it past place 10.
TEST(Results, InsertRanksByKeyWithTies) {
    struct Case {
        CResults::Key key;
        int32_t moves, seconds;
        // Counted from 1; 0 means the result was not entered.
        int place;
        const char* names;  // slots 0 ... 10 afterwards; the new entry keeps the displaced name
    };
    const Case cases[] = {
        {CResults::Total, 4, 1, 1, "AABCDEFGHI_"},   // best: all move down, J drops out
        {CResults::Total, 39, 1, 6, "ABCDEFFGHI_"},  // equal to places 4 and 5: below both
        {CResults::Total, 44, 1, 6, "ABCDEFFGHI_"},
        {CResults::Total, 89, 1, 10, "ABCDEFGHIJJ"},  // place 10: the old tenth goes to the spare
        {CResults::Total, 99, 1, 0, "ABCDEFGHIJ_"},   // equal to the tenth: not entered
        {CResults::Total, 500, 1, 0, "ABCDEFGHIJ_"},
        {CResults::Total, 5, -10, 0, "ABCDEFGHIJ_"},   // compared unsigned: -5 is huge
        {CResults::Moves, 0, 1000, 1, "AABCDEFGHI_"},  // ranked by moves alone
        {CResults::Moves, 69, 0, 8, "ABCDEFGHHI_"},
        {CResults::Seconds, 0, 1, 0, "ABCDEFGHIJ_"},  // all seconds are 1
        {CResults::Seconds, 9999, 0, 1, "AABCDEFGHI_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.moves << " " << c.seconds);
        CResults t = Ladder();
        // Ladder() gives the same values on each call, so a second table serves as the state
        // before the insertion.
        const CResults before = Ladder();
        // Date 77 lies outside the ladder's 1000 to 1009, so it marks the new entry.
        EXPECT_EQ(t.InsertResult(c.key, c.moves, c.seconds, CTime(77)), c.place);
        EXPECT_EQ(Names(t, 11), c.names);
        if (c.place == 0) {
            for (int i = 0; i < 10; ++i) EXPECT_EQ(t.m_aTotal[i], before.m_aTotal[i]);
            continue;
        }
        const int i = c.place - 1;
        EXPECT_EQ(t.m_aMoves[i], c.moves);
        EXPECT_EQ(t.m_aSeconds[i], c.seconds);
        EXPECT_EQ(t.m_aTotal[i], c.moves + c.seconds);
        EXPECT_EQ(t.m_aDate[i], CTime(77));
        // Everything below moved down by one, all five values.
        for (int j = i + 1; j <= (c.place == 10 ? 10 : 9); ++j) {
            // Slot 10 is compared just for place 10, where it must hold the old tenth entry. For
            // the other places the name string has already shown the spare still empty.
            EXPECT_EQ(t.m_aMoves[j], before.m_aMoves[j - 1]);
            EXPECT_EQ(t.m_aTotal[j], before.m_aTotal[j - 1]);
            EXPECT_EQ(t.m_aDate[j], before.m_aDate[j - 1]);
        }
    }
}

TEST(Results, CopyAndAssignmentTakeOnlyTheRankedEntries) {
    CResults t = Ladder();
    // A filled spare slot makes it visible if copying were to take it along.
    t.m_aName[10] = "spare";
    t.m_aTotal[10] = 555;

    const CResults copy(t);
    EXPECT_EQ(Names(copy, 10), Names(t, 10));
    // A copy-constructed table starts with a spare slot as new, not with the source's.
    EXPECT_EQ(copy.m_aName[10], CString(""));
    EXPECT_EQ(copy.m_aTotal[10], 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(copy.m_aDate[i], t.m_aDate[i]);

    CResults target;
    // The target's own spare name must survive the assignment; its spare total is still 0 from
    // construction, so a copied 555 would show.
    target.m_aName[10] = "mine";
    target = t;
    EXPECT_EQ(Names(target, 10), Names(t, 10));
    EXPECT_EQ(target.m_aName[10], CString("mine"));
    EXPECT_EQ(target.m_aTotal[10], 0);
}

TEST(Results, ConstructionIsEmptyAtTheCurrentTime) {
    // Two clock readings enclose the construction, so the test holds even when the second changes
    // in between.
    const uint32_t before = CTime::GetCurrentTime().GetTime();
    const CResults t;
    const uint32_t after = CTime::GetCurrentTime().GetTime();
    for (int i = 0; i < 11; ++i) {
        EXPECT_TRUE(t.m_aName[i].IsEmpty());
        // The OR of the three numbers is 0 only if each of them is 0, negative values included.
        EXPECT_EQ(t.m_aMoves[i] | t.m_aSeconds[i] | t.m_aTotal[i], 0);
        EXPECT_GE(t.m_aDate[i].GetTime(), before);
        EXPECT_LE(t.m_aDate[i].GetTime(), after);
    }
}

TEST_F(Tables, EntryBytesAndFileOrder) {
    CListResults list;
    // Each table told apart by its moves: size index * 10 + kind (0 time, 1 moves, 2 total).
    for (int s = 0; s < 8; ++s) {
        // This order, time, moves, total within one size, is the order in the file; the offsets
        // checked below depend on it.
        CResults* kinds[3] = {&list.m_resTime[s], &list.m_resMoves[s], &list.m_resTotal[s]};
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 10; ++j) {
                // An empty name is stored as its zero length byte, which makes an entry 1 + 4 * 4
                // = 17 bytes.
                kinds[k]->m_aName[j] = "";
                kinds[k]->m_aMoves[j] = s * 10 + k;
            }
    }
    list.m_resTime[0].m_aName[0] = CString("Знайка");
    // 95, 60 and 155 appear below as 0x5F, 0x3C and 0x9B, three different bytes, so swapped fields
    // would be noticed.
    list.m_resTime[0].m_aMoves[0] = 95;
    list.m_resTime[0].m_aSeconds[0] = 60;
    list.m_resTime[0].m_aTotal[0] = 155;
    list.m_resTime[0].m_aDate[0] = CTime(1104537600);  // 2005-01-01 00:00:00 UTC
    list.m_resTime[0].m_aName[1] = "0123456789";
    // Were the spare slot written, the file would be longer than the size asserted below.
    list.m_resTime[0].m_aName[10] = "never stored";
    SaveResultsFile("r", list);

    const Bytes b = ReadAll("r");
    // 8 sizes * 3 tables * 10 entries * 17 bytes = 4080, plus the 6 and 10 characters of the two
    // names.
    ASSERT_EQ(b.size(), 4080u + 6 + 10);
    // One length byte, six bytes of Windows-1251 text, then moves, seconds, total and date as
    // little-endian 32-bit numbers: 23 bytes.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 23),
              (Bytes{0x06, 0xC7, 0xED, 0xE0, 0xE9, 0xEA, 0xE0, 0x5F, 0x00, 0x00, 0x00, 0x3C,
                     0x00, 0x00, 0x00, 0x9B, 0x00, 0x00, 0x00, 0x00, 0xE8, 0xD5, 0x41}));
    EXPECT_EQ(b[23], 10);  // the 10-character name: a 27-byte entry
    // After the two long entries every entry is 17 bytes; table k starts its moves at 1.
    size_t at = 23 + 27 + 8 * 17;
    // Table 1 starts at 23 + 27 + 136 = 186, and the following ones are 10 * 17 = 170 bytes apart.
    for (int k = 1; k < 24; ++k) {
        EXPECT_EQ(b[at], 0) << k;
        // Table 5, for example, is size 1, kind 2, so its moves are 12. The largest value is 72,
        // so the low byte is enough.
        EXPECT_EQ(b[at + 1], (k / 3) * 10 + k % 3) << k;
        at += 170;
    }
}

TEST_F(Tables, RoundTripKeepsNamesAndNumbers) {
    CListResults list;
    int n = 0;
    // Numbers run through one kind after another, while the file goes size by size, so tables
    // exchanged on the way would not match.
    for (CResults* group : {list.m_resTime, list.m_resMoves, list.m_resTotal})
        for (int s = 0; s < 8; ++s)
            for (int j = 0; j < 10; ++j, ++n) {
                CResults& t = group[s];
                std::string name;
                // Entry 13 gets a name of 13 % 11 = 2 bytes: 13 * 7 = 91, hence 0xDB and 0xDC.
                for (int c = 0; c < n % 11; ++c) name += static_cast<char>(0x80 + (n * 7 + c) % 128);
                t.m_aName[j] = CString::FromCp1251(name);  // lengths 0 ... 10, bytes 0x80 ... 0xFF
                t.m_aMoves[j] = n;
                t.m_aSeconds[j] = -n;
                t.m_aTotal[j] = n * 3;
                // Dates near the top of the unsigned range show whether all 32 bits survive.
                t.m_aDate[j] = CTime(0xFFFFFFFFu - n);
            }
    SaveResultsFile("r", list);
    CListResults back;
    LoadResultsFile("r", back);
    for (int s = 0; s < 8; ++s)
        for (auto [a, b] :
             {std::pair{&list.m_resTime[s], &back.m_resTime[s]}, std::pair{&list.m_resMoves[s], &back.m_resMoves[s]},
              std::pair{&list.m_resTotal[s], &back.m_resTotal[s]}})
            for (int j = 0; j < 10; ++j) {
                EXPECT_EQ(a->m_aName[j], b->m_aName[j]);
                EXPECT_EQ(a->m_aMoves[j], b->m_aMoves[j]);
                EXPECT_EQ(a->m_aSeconds[j], b->m_aSeconds[j]);
                EXPECT_EQ(a->m_aTotal[j], b->m_aTotal[j]);
                EXPECT_EQ(a->m_aDate[j], b->m_aDate[j]);
            }
}

TEST_F(Tables, TruncationAtEveryOffsetKeepsTheEntriesBeforeTheCut) {
    CListResults list;
    std::vector<size_t> ends;  // end offset of every entry in file order
    size_t at = 0;
    for (int s = 0; s < 8; ++s)
        for (CResults* t : {&list.m_resTime[s], &list.m_resMoves[s], &list.m_resTotal[s]})
            for (int j = 0; j < 10; ++j) {
                // Number of this entry in file order, taken before its end is added.
                const int e = int(ends.size());
                // Names of 0 to 3 characters vary the entry length: the first four entries end at
                // 17, 35, 54 and 74.
                t->m_aName[j] = CString(std::string(size_t(e % 4), 'x'));
                // Starts at 1 so that 0, the value of a new table, means not loaded.
                t->m_aMoves[j] = e + 1;
                at += 17 + size_t(e % 4);
                ends.push_back(at);
            }
    SaveResultsFile("r", list);
    const Bytes full = ReadAll("r");
    // Confirms the computed ends before the loop below relies on them.
    ASSERT_EQ(full.size(), at);

    for (size_t cut = 0; cut < full.size(); ++cut) {
        WriteAll("cut", Bytes(full.begin(), full.begin() + cut));
        CListResults back;
        // The exception leaves in the list what was read before it, which is what the loops below
        // inspect. A cut at 0, an empty file, must throw as well.
        EXPECT_THROW(LoadResultsFile("cut", back), CArchiveException);
        // Entries wholly before the cut are loaded, the first one after it is not.
        size_t whole = 0;
        while (whole < ends.size() && ends[whole] <= cut) ++whole;
        int e = 0;
        for (int s = 0; s < 8; ++s)
            for (CResults* t : {&back.m_resTime[s], &back.m_resMoves[s], &back.m_resTotal[s]})
                for (int j = 0; j < 10; ++j, ++e) {
                    // The entry that contains the cut, e == whole, is left unchecked: its moves
                    // may have been read already. With cut 25, entry 1 spans 17 to 35 and its
                    // moves end at 23.
                    if (size_t(e) < whole) {
                        ASSERT_EQ(t->m_aMoves[j], e + 1) << cut;
                    } else if (size_t(e) > whole) {
                        ASSERT_EQ(t->m_aMoves[j], 0) << cut;
                    }
                }
    }
}
