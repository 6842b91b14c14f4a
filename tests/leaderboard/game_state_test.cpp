// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "core/Random.h"
#include "leaderboard/GameState.h"
#include "storage/SetAside.h"
#include "tests/storage/SystemFixtures.h"
#include "tests/storage/TempDir.h"
#include "tests/support/FakeSessionHost.h"

namespace {

namespace fs = std::filesystem;

// Checks the results tables of a game state and the file that stores them, from generated defaults
// through loading, saving and resetting to ranking and naming a result. A test acts on the
// fixture's state, then compares its tables with the file read back or with a copy taken earlier.
// This path is relative, and the fixture makes the folder anew for each test. Failures are told
// apart by exception type: an archive exception means damaged content, which is moved aside where
// a name is free, and a file exception means that reading or writing failed. After a failed load,
// ResultsUnread() tells whether the file still holds something that was not taken in.
const char* const kPath = "GamesFiles/Results.RES";

// Uses EXPECT rather than ASSERT, so one run reports every differing field, with its rank printed
// after it.
void ExpectSameTable(const CResults& a, const CResults& b) {
    for (int j = 0; j < 10; ++j) {
        EXPECT_EQ(a.m_aName[j], b.m_aName[j]) << j;
        EXPECT_EQ(a.m_aMoves[j], b.m_aMoves[j]) << j;
        EXPECT_EQ(a.m_aSeconds[j], b.m_aSeconds[j]) << j;
        EXPECT_EQ(a.m_aTotal[j], b.m_aTotal[j]) << j;
        EXPECT_EQ(a.m_aDate[j], b.m_aDate[j]) << j;
    }
}

// Index s stands for board size s + 3: size 3 uses tables 0 and size 10 uses tables 7.
void ExpectSameTables(const CListResults& a, const CListResults& b) {
    for (int s = 0; s < 8; ++s) {
        SCOPED_TRACE(s);
        ExpectSameTable(a.m_resTime[s], b.m_resTime[s]);
        ExpectSameTable(a.m_resMoves[s], b.m_resMoves[s]);
        ExpectSameTable(a.m_resTotal[s], b.m_resTotal[s]);
    }
}

// Every table filled with one recognisable entry.
void Fill(CListResults& list, const char* name, int32_t moves, CTime date) {
    for (int s = 0; s < 8; ++s)
        for (CResults* t : {&list.m_resTime[s], &list.m_resMoves[s], &list.m_resTotal[s]})
            for (int j = 0; j < 10; ++j) {
                t->m_aName[j] = name;
                t->m_aMoves[j] = moves;
                t->m_aSeconds[j] = moves;
                // Keeps the total equal to moves plus seconds, as in real entries: 50 moves give
                // 50 seconds and a total of 100.
                t->m_aTotal[j] = 2 * moves;
                t->m_aDate[j] = date;
            }
}

// 13 days, 11 hours, 59 minutes and 59 seconds, or 1166399 seconds: one second short of thirteen
// and a half days.
constexpr uint32_t kMostBack = ((13 * 24 + 11) * 60 + 59) * 60 + 59;

// What generated defaults must look like, with every slot's date at most kMostBack
// before `from` (its date before generation).
void ExpectDefaults(const CGameState& g, uint32_t from, uint32_t to) {
    // One row per board size: lowest and highest moves, then lowest and highest seconds, all four
    // inclusive. Size 3 allows 41 to 150 moves and 21 to 100 seconds.
    static const int32_t kRange[8][4] = {{41, 150, 21, 100},       {91, 250, 41, 200},      {241, 400, 111, 350},
                                         {531, 900, 271, 800},     {851, 1500, 601, 1200},  {1201, 2200, 1001, 2000},
                                         {2001, 3000, 1501, 2500}, {2501, 5000, 2001, 4000}};
    // Names are only checked for membership, so the same name may fill several slots.
    std::set<std::string> names;
    for (const char* n :
         {"Знайка", "Незнайка", "Шпунтик", "Винтик", "Кубик", "Кнопочка", "Ниточка", "Буковка", "Листик", "Клепка"})
        names.insert(CString(n).Bytes());
    for (int s = 0; s < 8; ++s) {
        SCOPED_TRACE(s + 3);
        const CResults& t = g.m_listResults.m_resTotal[s];
        // Defaults give the three tables of a size the same content, so the slot checks below need
        // to look at one of them.
        ExpectSameTable(g.m_listResults.m_resTime[s], t);
        ExpectSameTable(g.m_listResults.m_resMoves[s], t);
        for (int j = 0; j < 10; ++j) {
            EXPECT_TRUE(names.count(t.m_aName[j].Bytes()));
            EXPECT_GE(t.m_aMoves[j], kRange[s][0]);
            EXPECT_LE(t.m_aMoves[j], kRange[s][1]);
            EXPECT_GE(t.m_aSeconds[j], kRange[s][2]);
            EXPECT_LE(t.m_aSeconds[j], kRange[s][3]);
            EXPECT_EQ(t.m_aTotal[j], t.m_aMoves[j] + t.m_aSeconds[j]);
            if (j > 0) {
                // Moves and seconds are each in rising order, equal neighbours allowed, so the
                // totals rise too. That is why one list can serve as the ranking by time, by moves
                // and by total.
                EXPECT_LE(t.m_aMoves[j - 1], t.m_aMoves[j]);
                EXPECT_LE(t.m_aSeconds[j - 1], t.m_aSeconds[j]);
            }
            // The subtraction is unsigned, so `from` must be at least kMostBack or the bound wraps
            // round. With 5000000 the earliest date allowed is 3833601.
            EXPECT_GE(t.m_aDate[j].GetTime(), from - kMostBack);
            EXPECT_LE(t.m_aDate[j].GetTime(), to);
        }
    }
}

size_t ExpectedFileSize(const CListResults& list) {
    // 8 sizes, 3 tables and 10 ranks make 240 entries, and 4080 is 17 bytes for each. The names
    // come on top, counted in CP1251, where a Cyrillic letter takes one byte and not two as in
    // UTF-8.
    size_t size = 4080;
    for (int s = 0; s < 8; ++s)
        for (const CResults* t : {&list.m_resTime[s], &list.m_resMoves[s], &list.m_resTotal[s]})
            for (int j = 0; j < 10; ++j) size += t->m_aName[j].ToCp1251().size();
    return size;
}

struct Board : InTempDir {
    FakeSessionHost host;
    // Declared before `g` because members are initialised in order of declaration: the clock is
    // read first, so the dates that `g` takes at construction cannot be earlier than this.
    uint32_t start = CTime::GetCurrentTime().GetTime();
    CGameState g{host};

    void SetUp() override {
        // The base goes first, so that the relative folder below is made inside the temporary one.
        InTempDir::SetUp();
        fs::create_directory("GamesFiles");
    }
};

}  // namespace

TEST_F(Board, FillSortedRandomDrawsFromTheSharedSource) {
    // The classic runtime's first ten values after seed 1: 41, 18467, 6334, 26500, 19169,
    // 15724, 11478, 29358, 26962, 24464; scaled to 110 values above 40 and sorted.
    g.m_random.Seed(1);
    // The lower bound is exclusive and the upper one inclusive. The draw 41 scales to offset 0 and
    // gives 41; 18467 * 110 / 32768 is cut to 61 and gives 102.
    g.FillSortedRandom(g.m_random, 40, 150);
    EXPECT_EQ(std::vector<int32_t>(std::begin(g.m_nRandom), std::end(g.m_nRandom)),
              (std::vector<int32_t>{41, 62, 79, 93, 102, 105, 123, 129, 131, 139}));
}

TEST_F(Board, DefaultsAndTheNextDealDrawFromTheSessionsOneStream) {
    // The defaults reseed the session's source from the clock and take five draws for each
    // of the 80 ranked slots and twenty for each size; the next deal goes on from there.
    const uint32_t before = CTime::GetCurrentTime().GetTime();
    g.CreateDefaultResults(g.m_random);
    const uint32_t after = CTime::GetCurrentTime().GetTime();
    bool seededFromClock = false;
    // The clock may tick during the call, so every second between the two readings is tried as the
    // seed.
    for (uint32_t t = before; t <= after; ++t) {
        CRandom expected;
        expected.Seed(t);
        // 400 draws for the slots and 160 for the sizes, 560 in all. One draw more or less would
        // leave a different state.
        for (int i = 0; i < 8 * 10 * 5 + 8 * 20; ++i) expected.Draw();
        seededFromClock |= expected.State() == g.m_random.State();
    }
    EXPECT_TRUE(seededFromClock);

    // Copied before OnNewBoard(), so a draw made there would shift the stream and show up as a
    // different deal.
    CRandom stream = g.m_random;
    g.OnNewBoard();
    CField dealt = g.m_field;
    // Repeats the deal by hand on a copy of the field, with the step count read before OnNewGame()
    // runs.
    dealt.Shuffle(static_cast<int32_t>(g.m_nSteps) + 1, stream);
    g.OnNewGame();
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) ASSERT_EQ(g.m_field.Cell(c, r), dealt.Cell(c, r));
    // Equal states show that the deal took exactly the draws of the shuffle and no others.
    EXPECT_EQ(g.m_random.State(), stream.State());
}

TEST_F(Board, DefaultsAtStartAreWrittenAndReadBack) {
    const uint32_t before = CTime::GetCurrentTime().GetTime();
    CGameState fresh(host);  // dates from construction time
    fresh.CreateDefaultResults(fresh.m_random);
    const uint32_t after = CTime::GetCurrentTime().GetTime();
    ExpectDefaults(fresh, before, after);
    EXPECT_EQ(fresh.m_strDefaultName[1], CString("Незнайка"));

    fresh.SaveResults();
    const Bytes file = ReadAll(kPath);
    EXPECT_EQ(file.size(), ExpectedFileSize(fresh.m_listResults));
    // The shortest default name has 5 letters and the longest 8, so the limits are 4080 + 240 * 5
    // = 5280 and 4080 + 240 * 8 = 6000.
    EXPECT_GE(file.size(), 5280u);
    EXPECT_LE(file.size(), 6000u);

    // Read into another object than the one that saved, so the match can come only from the file.
    g.LoadResults();
    ExpectSameTables(g.m_listResults, fresh.m_listResults);
    // Neither a temporary file nor a set-aside copy may be left next to the results.
    EXPECT_EQ(Listing("GamesFiles"), std::vector<std::string>{"Results.RES"});
}

TEST_F(Board, MissingFileMeansDefaults) {
    g.LoadResults();
    // The defaults are dated back from the dates the tables held before, which here were set when
    // `g` was constructed, hence `start` as the lower reading.
    ExpectDefaults(g, start, CTime::GetCurrentTime().GetTime());
    CListResults back;
    LoadResultsFile(kPath, back);
    ExpectSameTables(back, g.m_listResults);
}

TEST_F(Board, WholeFileReplacesTheTablesAndTrailingBytesAreIgnored) {
    CListResults stored;
    Fill(stored, "file", 7, CTime(42));
    // An empty name has to survive the round trip as well.
    stored.m_resTotal[7].m_aName[9] = "";
    SaveResultsFile(kPath, stored);
    Bytes b = ReadAll(kPath);
    b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2});
    WriteAll(kPath, b);

    g.LoadResults();
    ExpectSameTables(g.m_listResults, stored);
    // A good file is not written again on loading, so even the extra bytes at its end are still
    // there.
    EXPECT_EQ(ReadAll(kPath), b);
}

TEST_F(Board, DamagedFileIsSetAsideForFreshDefaults) {
    CListResults stored;
    Fill(stored, "file", 7, CTime(42));
    SaveResultsFile("whole", stored);
    const Bytes whole = ReadAll("whole");

    struct Case {
        const char* what;
        Bytes file;
    };
    // The cut at 21 bytes falls exactly between two entries: 17 fixed bytes and the four letters
    // of "file". The loader must notice the missing rest even when no entry is broken.
    const Case cases[] = {
        {"empty", {}},
        {"one byte", Bytes(whole.begin(), whole.begin() + 1)},
        {"cut after the first entry", Bytes(whole.begin(), whole.begin() + 21)},
        {"cut in the middle", Bytes(whole.begin(), whole.begin() + 3000)},
        {"one byte short", Bytes(whole.begin(), whole.end() - 1)},
        {"name prefix of 4 GiB", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'x'}},
    };
    // One damaged file after another: each is kept under a name of its own.
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Predicts the name from the number of copies so far: ".bad" for the first, then ".bad.1",
        // ".bad.2" and on.
        const std::string bad = std::string(kPath) + ".bad" + (kept.empty() ? "" : "." + std::to_string(kept.size()));
        WriteAll(kPath, c.file);
        // A known old date in every slot makes the dates of the new defaults predictable without
        // the clock.
        Fill(g.m_listResults, "mem", 3, CTime(5000000));
        try {
            g.LoadResults();
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find((fs::current_path() / kPath).string() + ":"), std::string::npos) << what;
            EXPECT_NE(what.find((fs::current_path() / bad).string() + "."), std::string::npos) << what;
            // The message carries full paths, but the exception's own field keeps the path as it
            // was given.
            EXPECT_EQ(e.m_strFileName, kPath);
        }
        kept.push_back(bad);
        EXPECT_EQ(ReadAll(bad), c.file);
        // The damaged bytes are now under another name and this path holds good defaults, so
        // nothing on disk is left unread.
        EXPECT_FALSE(g.ResultsUnread());
        // Not half-loaded: fresh defaults, from the dates the tables held, and on disk.
        ExpectDefaults(g, 5000000, 5000000);
        CListResults back;
        LoadResultsFile(kPath, back);
        ExpectSameTables(back, g.m_listResults);
    }
    // Looks at every copy again at the end, to show that a later one did not replace an earlier
    // one.
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(ReadAll(kept[i]), cases[i].file) << kept[i];
}

// A file that cannot be read is not damaged: it stays, and so do the tables in memory.
TEST_F(Board, UnreadableFileIsLeftAloneAndTheTablesStay) {
    // A folder exists under the name but cannot be read as a file, so it must not pass for a
    // missing file, which would bring defaults.
    fs::create_directory(kPath);  // a folder in the file's place
    Fill(g.m_listResults, "mem", 3, CTime(5000000));
    const CListResults before = g.m_listResults;
    try {
        g.LoadResults();
        ADD_FAILURE() << "loaded";
    } catch (const CFileException& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find((fs::current_path() / kPath).string() + ": на этом месте находится папка."),
                  std::string::npos)
            << what;
        EXPECT_EQ(e.m_strFileName, kPath);
    }
    // Set here, unlike after a file was moved aside, because what lies at the path was not taken
    // in.
    EXPECT_TRUE(g.ResultsUnread());
    EXPECT_TRUE(fs::is_directory(kPath));
    EXPECT_EQ(Listing("GamesFiles"), std::vector<std::string>{"Results.RES"});
    ExpectSameTables(g.m_listResults, before);
}

// A pipe in the file's place would hold the start up for ever: it is not a file, so it
// is not read, not set aside and not written over.
TEST_F(Board, PipeInTheFilesPlaceIsUnreadableAtOnce) {
    // Must succeed: with nothing at the path the load would take the missing-file route and create
    // defaults.
    ASSERT_EQ(::mkfifo(kPath, 0666), 0);
    try {
        g.LoadResults();
        ADD_FAILURE() << "loaded";
    } catch (const CFileException& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find((fs::current_path() / kPath).string() + ": на этом месте находится не обычный файл"),
                  std::string::npos)
            << what;
    }
    EXPECT_TRUE(g.ResultsUnread());
    EXPECT_TRUE(fs::is_fifo(kPath));
    EXPECT_EQ(Listing("GamesFiles"), std::vector<std::string>{"Results.RES"});
}

// With every name for a copy taken, the damaged file stays, the message says so, and
// the defaults in memory never replace it.
TEST_F(Board, DamagedFileAtTheCapOfCopiesStaysAsItIs) {
    // Takes ".bad" and then ".bad.1" up to the last number tried, so the search for a free name
    // finds none.
    for (int i = 0; i < kMaxSetAside; ++i) {
        const std::string name = std::string(kPath) + ".bad" + (i == 0 ? "" : "." + std::to_string(i));
        // Two bytes of the index give each copy content of its own: copy 300 holds 44 and 1.
        WriteAll(name, {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)});
    }
    const Bytes damaged = {9, 9, 9};
    WriteAll(kPath, damaged);
    try {
        g.LoadResults();
        ADD_FAILURE() << "loaded";
    } catch (const CArchiveException& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("уже отложено 10000 поврежденных копий"), std::string::npos) << what;
        EXPECT_NE(what.find("оставлен как есть и не будет перезаписан при закрытии игры"), std::string::npos) << what;
    }
    EXPECT_TRUE(g.ResultsUnread());
    EXPECT_EQ(ReadAll(kPath), damaged);
    // The copies and the damaged file itself, with no extra copy and no temporary file.
    EXPECT_EQ(Listing("GamesFiles").size(), size_t(kMaxSetAside) + 1);
}

TEST_F(Board, FileWithoutReadPermissionIsLeftAlone) {
    CListResults stored;
    Fill(stored, "file", 7, CTime(42));
    SaveResultsFile(kPath, stored);
    const Bytes bytes = ReadAll(kPath);
    // Leaves write permission only, so the file is there but cannot be opened for reading.
    fs::permissions(kPath, fs::perms::owner_write);
    // A folder the player may write: setting the file aside would be possible.
    fs::permissions(m_dir, fs::perms::all);
    fs::permissions("GamesFiles", fs::perms::all);
    // Run as another user because root may read a file whatever its mode. The outcome comes back
    // as text: empty for success, "skip:" at the start when the switch is not possible, anything
    // else as the reason for failure.
    const std::string result = AsUnprivilegedUser([&]() -> std::string {
        Fill(g.m_listResults, "mem", 3, CTime(5000000));
        const CListResults before = g.m_listResults;
        try {
            g.LoadResults();
            return "loaded";
        } catch (const CFileException& e) {
            const std::string what = e.what();
            if (what.find((fs::current_path() / kPath).string() + ": нет прав доступа.") == std::string::npos)
                return "message: " + what;
        } catch (const CException& e) {
            // Reached by exceptions other than a file error. The file error has to be caught
            // first, since the base class would take it too.
            return std::string("treated as damaged: ") + e.what();
        }
        if (!g.ResultsUnread()) return "not marked unread";
        for (int s = 0; s < 8; ++s)
            if (g.m_listResults.m_resTime[s].m_aName[0] != before.m_resTime[s].m_aName[0]) return "tables replaced";
        return "";
    });
    if (result.rfind("skip:", 0) == 0) GTEST_SKIP() << result;
    EXPECT_EQ(result, "");
    EXPECT_EQ(Listing("GamesFiles"), std::vector<std::string>{"Results.RES"});
    // Read permission is put back so that the bytes can be compared.
    fs::permissions(kPath, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadAll(kPath), bytes);
}

// The reasons a player can act on are given in Russian, with the full path.
TEST_F(Board, SaveFailuresNameThePathAndTheReason) {
    CListResults stored;
    Fill(stored, "file", 7, CTime(42));
    // Turns a save into its error text, or "saved", so that each case below can compare the whole
    // message at once.
    auto failure = [&]() -> std::string {
        try {
            g.SaveResults();
        } catch (const CFileException& e) {
            return e.what();
        }
        return "saved";
    };
    const std::string full = (fs::current_path() / kPath).string();

    fs::remove("GamesFiles");
    EXPECT_EQ(failure(), "Не удалось записать файл " + full + ": нет такого файла или папки.");

    fs::create_directory("GamesFiles");
    fs::permissions(m_dir, fs::perms::all);
    // The parent folder is open to everyone, so this mode is the one obstacle for the other user,
    // who is not the owner.
    fs::permissions("GamesFiles", fs::perms::owner_all);  // not the player's
    const std::string result = AsUnprivilegedUser([&]() -> std::string {
        const std::string what = failure();
        return what == "Не удалось записать файл " + full + ": нет прав доступа." ? "" : what;
    });
    if (result.rfind("skip:", 0) == 0) GTEST_SKIP() << result;
    EXPECT_EQ(result, "");

    // A full disk and a read-only one, on a small file system of the test's own.
    fs::remove("GamesFiles");
    {
        ScopedTmpfs disk("GamesFiles", 16);
        if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs for a full disk: " << disk.Why();
        // Written while there is still room, so that the failed saves below have an old file to
        // spare.
        SaveResultsFile(kPath, stored);
        const Bytes before = ReadAll(kPath);
        disk.Fill();
        EXPECT_EQ(failure(), "Не удалось записать файл " + full + ": на диске нет свободного места.");
        EXPECT_EQ(ReadAll(kPath), before);  // the old file stays whole
        EXPECT_EQ(Listing("GamesFiles"), (std::vector<std::string>{"Results.RES", "filler"}));

        // Frees the space again, so the next failure can come only from the read-only state.
        fs::remove("GamesFiles/filler");
        ASSERT_TRUE(disk.MakeReadOnly());
        EXPECT_EQ(failure(), "Не удалось записать файл " + full + ": файловая система доступна только для чтения.");
        EXPECT_EQ(ReadAll(kPath), before);
    }
}

TEST_F(Board, SaveWithoutTheFolderIsAFileError) {
    fs::remove("GamesFiles");
    try {
        g.SaveResults();
        ADD_FAILURE() << "saved";
    } catch (const CFileException& e) {
        EXPECT_NE(std::string(e.what()).find(kPath), std::string::npos) << e.what();
    }
    // The failed save must not create the missing folder either.
    EXPECT_EQ(Listing("."), std::vector<std::string>{});
}

TEST_F(Board, ResetWritesFreshDefaultsOnlyWhenTheFileExists) {
    Fill(g.m_listResults, "mem", 3, CTime(7000000));
    // With no file on disk a reset does nothing: no file appears, the tables keep their entries
    // and no repaint is asked for.
    g.OnResetResults();
    EXPECT_FALSE(CFile::GetStatus(kPath));
    EXPECT_EQ(g.m_listResults.m_resTime[2].m_aName[4], CString("mem"));
    EXPECT_TRUE(host.repaints.empty());

    // Three bytes are no valid table; for the reset it counts only that the file exists.
    WriteAll(kPath, {1, 2, 3});
    // Values that the reset has to leave alone, checked at the end.
    g.m_bViewMoves = 1;
    g.m_nLastPlaceMoves = 4;
    g.OnResetResults();
    ExpectDefaults(g, 7000000, 7000000);
    CListResults back;
    LoadResultsFile(kPath, back);
    ExpectSameTables(back, g.m_listResults);
    EXPECT_TRUE(host.Repainted(Region::ResultsPanel));
    EXPECT_EQ(g.m_bViewMoves, 1);
    EXPECT_EQ(g.m_nLastPlaceMoves, 4);
}

TEST_F(Board, NamedResultGoesIntoEveryTableEnteredAndTheFile) {
    Fill(g.m_listResults, "", 50, CTime(1));  // totals 100
    for (CResults* t : {&g.m_listResults.m_resTime[0], &g.m_listResults.m_resMoves[0], &g.m_listResults.m_resTotal[0]})
        for (int j = 0; j < 10; ++j) t->m_aName[j] = CString("n" + std::to_string(j));
    const CListResults before = g.m_listResults;
    g.m_nSize = 3;
    // 60 moves lose to the 50 in the table, but 1 second beats 50 and the total of 61 beats 100,
    // so the result comes first in two tables and misses the third.
    g.m_nGameMoves = 60;  // too many moves for the moves table
    g.m_nGameSeconds = 1;
    // A marker: a table that was not entered must keep its earlier last place.
    g.m_nLastPlaceMoves = 9;
    const CPlaces p = g.RankResult();
    EXPECT_EQ(p.total, 1);
    EXPECT_EQ(p.moves, 0);
    EXPECT_EQ(p.time, 1);
    const CResults& time = g.m_listResults.m_resTime[0];
    EXPECT_EQ(time.m_aTotal[0], 61);
    // Ranking shifts the entries down and fills in the numbers but not the name, so "n0" stands in
    // both slots until NameResult() is called.
    EXPECT_EQ(time.m_aName[0], time.m_aName[1]);  // still the displaced name
    const uint32_t when = time.m_aDate[0].GetTime();
    // One date is used for both tables, so the entries can be matched as the same result.
    EXPECT_EQ(g.m_listResults.m_resTotal[0].m_aDate[0].GetTime(), when);

    g.NameResult(CString("Вася"), p);
    EXPECT_EQ(g.m_listResults.m_resTime[0].m_aName[0], CString("Вася"));
    EXPECT_EQ(g.m_listResults.m_resTotal[0].m_aName[0], CString("Вася"));
    EXPECT_EQ(g.m_listResults.m_resTotal[0].m_aName[1], CString("n0"));
    ExpectSameTable(g.m_listResults.m_resMoves[0], before.m_resMoves[0]);
    EXPECT_EQ(g.m_nLastPlaceTime, 1);
    EXPECT_EQ(g.m_nLastPlaceTotal, 1);
    EXPECT_EQ(g.m_nLastPlaceMoves, 9);
    CListResults back;
    LoadResultsFile(kPath, back);
    ExpectSameTables(back, g.m_listResults);
    EXPECT_TRUE(host.Repainted(Region::ResultsPanel));
}

TEST_F(Board, PanelShowsTheTableOfTheBestPlace) {
    g.LoadResults();
    struct Case {
        CPlaces places;
        int total, moves, time;  // view flags afterwards
    };
    // Place 0 means not entered. The lowest other place picks the table, and a tie goes to total,
    // then moves, then time: 2, 1, 5 shows moves, 3, 3, 3 shows total and 0, 4, 4 shows moves.
    const Case cases[] = {
        {{2, 1, 5}, 0, 1, 0}, {{3, 3, 3}, 1, 0, 0}, {{0, 4, 4}, 0, 1, 0},
        {{5, 0, 5}, 1, 0, 0}, {{0, 0, 7}, 0, 0, 1}, {{10, 0, 1}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.places.total << c.places.moves << c.places.time);
        g.m_bViewTotal = g.m_bViewMoves = g.m_bViewTime = 0;
        // Set beforehand so that the check below can see it being cleared.
        g.m_bViewDetail = 1;
        g.NameResult("x", c.places);
        EXPECT_EQ(g.m_bViewTotal, c.total);
        EXPECT_EQ(g.m_bViewMoves, c.moves);
        EXPECT_EQ(g.m_bViewTime, c.time);
        EXPECT_EQ(g.m_bViewDetail, 0);
    }
}

TEST_F(Board, WithdrawnResultLeavesTablesAndFileAsBefore) {
    // No file exists yet, so this writes the defaults and gives the test a file to compare with.
    g.LoadResults();
    const Bytes file = ReadAll(kPath);
    const CListResults before = g.m_listResults;
    g.m_nSize = 10;
    g.m_nGameMoves = 1;
    // One move and one second are below the lowest defaults for size 10, 2501 and 2001, so the
    // result must come first in all three tables.
    g.m_nGameSeconds = 1;
    const CPlaces p = g.RankResult();
    EXPECT_EQ(p.total, 1);
    EXPECT_EQ(p.moves, 1);
    EXPECT_EQ(p.time, 1);
    // Takes no places: the state itself has to remember what the ranking displaced, including the
    // tenth entries pushed out.
    g.WithdrawResult();
    ExpectSameTables(g.m_listResults, before);
    // Ranking and withdrawing leave the file as it was; it is NameResult() that saves.
    EXPECT_EQ(ReadAll(kPath), file);
    EXPECT_EQ(g.m_nLastPlaceTotal, 0);

    // A result that enters nothing changes nothing.
    g.m_nGameMoves = 1 << 30;
    g.m_nGameSeconds = 1 << 30;
    const CPlaces none = g.RankResult();
    EXPECT_FALSE(none.Any());
    ExpectSameTables(g.m_listResults, before);
}
