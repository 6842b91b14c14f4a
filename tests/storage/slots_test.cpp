// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/Random.h"
#include "storage/Archive.h"
#include "storage/Slots.h"
#include "tests/storage/TempDir.h"
#include "tests/support/Board.h"
#include "tests/support/FakeSessionHost.h"

namespace {

namespace fs = std::filesystem;

using Slots = InTempDir;

// Integers lie in the file with the low byte first, so 21 is stored as the bytes 21, 0, 0, 0. Each
// byte is widened before it is shifted, and the caller keeps off + 4 within the buffer.
uint32_t At(const Bytes& b, size_t off) {
    return uint32_t(b[off]) | uint32_t(b[off + 1]) << 8 | uint32_t(b[off + 2]) << 16 | uint32_t(b[off + 3]) << 24;
}

// Every member of every cell a different number, so any slip in the order shows.
void Distinct(CField& f) {
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) {
            CFieldRect& x = f.Cell(c, r);
            // Cells are 100 apart and use base + 1 to base + 17, so no two cells share a number:
            // cell (3, 7) has base 3700 and holds 3701 to 3717.
            const int32_t base = (c * 10 + r) * 100;
            x.m_nCol = base + 1;
            x.m_nRow = base + 2;
            // The bottom edge is negative so that a lost sign shows up as well.
            x.m_rect = CRect(base + 3, base + 4, base + 5, -(base + 6));
            x.m_nTile = base + 7;
            x.m_nNeighbours = base + 8;
            x.m_bMovable = base + 9;
            x.m_bUp = base + 10;
            x.m_bMayUp = base + 11;
            x.m_bDown = base + 12;
            x.m_bMayDown = base + 13;
            x.m_bLeft = base + 14;
            x.m_bMayLeft = base + 15;
            x.m_bRight = base + 16;
            x.m_bMayRight = base + 17;
        }
    // 21 to 27 fall in the gap between cell (0, 0), which ends at 17, and cell (0, 1), which
    // starts at 101, so a header value cannot pass for a cell's.
    f.m_nBlankCol = 21;
    f.m_nBlankRow = 22;
    f.m_nSavedSize = 23;
    f.m_nSavedLastTile = 24;
    f.m_nSavedMoves = 25;
    f.m_nSavedSeconds = 26;
    f.m_strSavedClock = "57";
    f.m_bSavedTraining = 27;
}

// Compares the blank and all 100 cells, also those outside the live block. The m_nSaved members
// are left out because parking fills them in, so a copy taken before the park may differ there.
void ExpectSameCells(const CField& a, const CField& b) {
    EXPECT_EQ(a.m_nBlankCol, b.m_nBlankCol);
    EXPECT_EQ(a.m_nBlankRow, b.m_nBlankRow);
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) EXPECT_EQ(a.Cell(c, r), b.Cell(c, r)) << c << "," << r;
}

// For boards that went through a file or must not have been touched at all: the saved header
// members have to agree too.
void ExpectSameBoard(const CField& a, const CField& b) {
    ExpectSameCells(a, b);
    EXPECT_EQ(a.m_nSavedSize, b.m_nSavedSize);
    EXPECT_EQ(a.m_nSavedLastTile, b.m_nSavedLastTile);
    EXPECT_EQ(a.m_nSavedMoves, b.m_nSavedMoves);
    EXPECT_EQ(a.m_nSavedSeconds, b.m_nSavedSeconds);
    EXPECT_EQ(a.m_strSavedClock, b.m_strSavedClock);
    EXPECT_EQ(a.m_bSavedTraining, b.m_bSavedTraining);
}

// The session is given the host, so host is declared first: it is constructed before s and
// destroyed after it.
struct Game : InTempDir {
    FakeSessionHost host;
    CSlotSession s{host};

    void SetUp() override {
        // The base set-up comes first because GamesFiles, like the other paths in these tests, is
        // relative to the current folder.
        InTempDir::SetUp();
        fs::create_directory("GamesFiles");
        // A fixed seed deals the same boards on each run, so a failure can be repeated.
        s.m_random.Seed(12345);
        host.Drive(s);
    }
    // A game in play, a few moves and seconds into it.
    void Play(uint32_t size) {
        s.ApplyParameters(TrainingThreshold(size), size);
        s.OnNewGame();
        for (int i = 0; i < 3; ++i) {
            for (int c = 0; c < int(size); ++c)
                for (int r = 0; r < int(size); ++r)
                    if (s.m_field.Cell(c, r).m_bMovable) {
                        s.PlayTile(c, r);
                        // One move a round: with both indices at the end, both loops stop. The
                        // move has changed which cells are movable, so the next round scans again
                        // from (0, 0).
                        c = r = int(size);
                    }
            host.Tick(s);
        }
    }
};

}  // namespace

TEST_F(Slots, FileLayoutIsExact) {
    CField f;
    Distinct(f);
    SaveFieldFile("g", f);
    const Bytes b = ReadAll("g");
    // Six integers make 24 bytes, the clock text 1 + 2, the training flag 4 and the cells 100 * 17
    // * 4 = 6800, together 6831.
    ASSERT_EQ(b.size(), 6831u);
    const uint32_t header[] = {21, 22, 23, 24, 25, 26};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(At(b, 4 * i), header[i]) << i;
    // A short text is stored as one length byte and then its characters, with no terminator. That
    // puts the training flag at 24 + 3 = 27 and the first cell at 31.
    EXPECT_EQ(Bytes(b.begin() + 24, b.begin() + 27), (Bytes{2, '5', '7'}));
    EXPECT_EQ(At(b, 27), 27u);
    // Record e is column e / 10, row e % 10; its 17 fields in file order.
    for (int e : {0, 9, 10, 37, 99}) {
        // Record 37 is cell (3, 7): it starts at 31 + 68 * 37 = 2547 and its first integer is
        // 3701. Records 9 and 10 straddle the step from one column to the next, and 99 ends the
        // file.
        const int32_t base = e * 100;
        const int32_t want[17] = {base + 1,  base + 2,  base + 3,  base + 4,  base + 5,  -(base + 6),
                                  base + 7,  base + 8,  base + 9,  base + 10, base + 11, base + 12,
                                  base + 13, base + 14, base + 15, base + 16, base + 17};
        for (int i = 0; i < 17; ++i) EXPECT_EQ(int32_t(At(b, 31 + 68 * e + 4 * i)), want[i]) << e << ":" << i;
    }

    // Copy construction and copy assignment are both used here, so a member that either one drops
    // shows in the comparison at the end. The cells are then cleared, so that their values can
    // come from nowhere but the file.
    CField back(f);
    back = CField(f);
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) back.Cell(c, r) = CFieldRect{};
    LoadFieldFile("g", back);
    ExpectSameBoard(back, f);
}

TEST_F(Slots, RoundTripKeepsStaleCellsAndSetsTheLiveSize) {
    // A 10 x 10 game after a 3 x 3 one: the first three columns of the 3 x 3 board were
    // overwritten, everything else comes from earlier builds and walks.
    CField f;
    CRandom random;
    BuildBoard(f, 10);
    f.Shuffle(500, random);
    BuildBoard(f, 3);
    f.Shuffle(60, random);
    f.m_nSavedSize = 3;
    f.m_strSavedClock = "";
    SaveFieldFile("g", f);

    CField back(f);
    // The target starts with another size, other faces and another live block, so a load that
    // skips any of these leaves a visible difference.
    back.Build(5, 0, 0, 1);
    back.SetLiveSize(5);
    LoadFieldFile("g", back);
    ExpectSameBoard(back, f);
    EXPECT_EQ(back.LiveSize(), 3u);
}

TEST_F(Slots, TruncatedFileIsEndOfFileAtEveryOffset) {
    CField f;
    Distinct(f);
    SaveFieldFile("g", f);
    const Bytes full = ReadAll("g");
    // Runs from an empty file to 6830 bytes, one short of the whole, so each field is cut at each
    // of its bytes.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        WriteAll("cut", Bytes(full.begin(), full.begin() + cut));
        CField back(f);
        // The marks of -1 tell a member that was read from one that was not, since the file holds
        // 21, 23 and 9917 in these places.
        back.m_nBlankCol = back.m_nSavedSize = -1;
        back.Cell(9, 9).m_bMayRight = -1;
        try {
            LoadFieldFile("cut", back);
            ADD_FAILURE() << "loaded at " << cut;
        } catch (const CArchiveException& e) {
            // An ASSERT ends the test at the first bad offset instead of repeating the failure for
            // thousands of cuts.
            ASSERT_EQ(e.m_cause, CArchiveException::endOfFile) << cut;
        }
        // What lay before the cut is read; the last member is never reached.
        ASSERT_EQ(back.m_nBlankCol, cut >= 4 ? 21 : -1) << cut;
        // The size is the third integer, bytes 8 to 11, so it is complete from a cut at 12
        // onwards.
        ASSERT_EQ(back.m_nSavedSize, cut >= 12 ? 23 : -1) << cut;
        ASSERT_EQ(back.Cell(9, 9).m_bMayRight, -1) << cut;
    }
}

TEST(SlotBoard, ValidityOfAParkedBoard) {
    const CBoardArea area = kBoardArea;
    CField good;
    CRandom random;
    BuildBoard(good, 4);
    good.Shuffle(200, random);
    good.m_nSavedSize = 4;
    good.m_nSavedMoves = 0;
    good.m_nSavedSeconds = 0;
    // The unspoilt board has to pass first, otherwise the rejections below would prove nothing
    // about the change each case makes.
    EXPECT_TRUE(IsValidParkedBoard(good));

    struct Case {
        const char* what;
        void (*spoil)(CField&);
    };
    // Each case breaks one rule on a 4 x 4 board whose blank may be anywhere, so the cells are
    // picked relative to it. The far tile is at least two columns away in the blank's row: column
    // 0 for a blank in 2 or 3, column 3 for one in 0 or 1.
    const Case cases[] = {
        {"size 2", [](CField& f) { f.m_nSavedSize = 2; }},
        {"size 11", [](CField& f) { f.m_nSavedSize = 11; }},
        {"size larger than the live block", [](CField& f) { f.m_nSavedSize = 5; }},
        {"blank column outside", [](CField& f) { f.m_nBlankCol = 4; }},
        {"blank row negative", [](CField& f) { f.m_nBlankRow = -1; }},
        {"blank cell without n*n",
         [](CField& f) {
             // The other cell is one column on, modulo 4, so it is never the blank itself. After
             // the swap 1 to 16 are still there once each, and what is wrong is where the 16 lies.
             std::swap(f.Cell(f.m_nBlankCol, f.m_nBlankRow).m_nTile, f.Cell((f.m_nBlankCol + 1) % 4, 0).m_nTile);
         }},
        {"a tile twice",
         [](CField& f) { f.Cell((f.m_nBlankCol + 1) % 4, 0).m_nTile = f.Cell((f.m_nBlankCol + 2) % 4, 0).m_nTile; }},
        {"tile 0", [](CField& f) { f.Cell((f.m_nBlankCol + 1) % 4, 1).m_nTile = 0; }},
        {"negative moves", [](CField& f) { f.m_nSavedMoves = -1; }},
        {"negative seconds", [](CField& f) { f.m_nSavedSeconds = INT32_MIN; }},
        {"a far tile marked movable",
         [](CField& f) { f.Cell(f.m_nBlankCol >= 2 ? 0 : 3, f.m_nBlankRow).m_bMovable = 1; }},
        {"a neighbour of the blank not movable",
         [](CField& f) { f.Cell(f.m_nBlankCol == 0 ? 1 : f.m_nBlankCol - 1, f.m_nBlankRow).m_bMovable = 0; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        CField f(good);
        c.spoil(f);
        EXPECT_FALSE(IsValidParkedBoard(f)) << c.what;
    }
    // Every size the builder makes in that area is accepted, stale cells outside aside.
    for (uint32_t n = 3; n <= 10; ++n) {
        // The copy still holds the 4 x 4 board, so building 3 x 3 on it leaves old cells outside
        // the block. The saved size must follow the built one or the check would judge the wrong
        // block.
        CField f(good);
        const CBoardPlacement at = PlaceBoard(area, n);
        f.Build(n, at.left, at.top, at.step);
        f.Shuffle(50, random);
        f.m_nSavedSize = int32_t(n);
        EXPECT_TRUE(IsValidParkedBoard(f)) << n;
    }

    // Faces of another layout, or spoilt ones, say nothing about the tiles: the board is
    // played with the faces the builder gives it here, never over the buttons.
    const Case faces[] = {
        {"a face one pixel wider", [](CField& f) { f.Cell(3, 3).m_rect.right += 1; }},
        {"a face moved over the buttons", [](CField& f) { f.Cell(0, 0).m_rect.OffsetRect(-200, 0); }},
        {"face far outside the window", [](CField& f) { f.Cell(1, 1).m_rect.right = 2000000000; }},
        {"empty face", [](CField& f) { f.Cell(2, 0).m_rect.bottom = f.Cell(2, 0).m_rect.top; }},
        {"two faces swapped", [](CField& f) { std::swap(f.Cell(0, 1).m_rect, f.Cell(1, 0).m_rect); }},
        {"built with the step of a 5 x 5 board",
         [](CField& f) {
             // Building on a copy and taking over just the rectangles leaves the shuffled tiles
             // and the blank of f as they were.
             CField other(f);
             other.Build(4, 20, 21, 56);
             for (int c = 0; c < 4; ++c)
                 for (int r = 0; r < 4; ++r) f.Cell(c, r).m_rect = other.Cell(c, r).m_rect;
         }},
    };
    for (const Case& c : faces) {
        CField f(good);
        c.spoil(f);
        EXPECT_TRUE(IsValidParkedBoard(f)) << c.what;
        // The placed faces must equal those BuildBoard gave: for n = 4 they start at 287 + 3 = 290
        // with a step of 280 / 4 - 1 = 69. The parked rectangles have no say in it.
        PlaceParkedFaces(f, area);
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_EQ(f.Cell(col, row).m_rect, good.Cell(col, row).m_rect) << c.what << " " << col << "," << row;
    }
}

TEST_F(Game, ParkThenResumeGivesTheGameBack) {
    Play(5);
    s.m_bTraining = 1;
    const CField board = s.m_field;
    // Parked one and a half seconds after the last tick: the whole one counts.
    host.now += 1500;
    // Taken before the press, which ends this game. The expected seconds are one above the last
    // tick because parking has to count the whole second that has passed since.
    const int32_t moves = s.m_nGameMoves, last = s.m_nLastTile, seconds = s.m_nGameSeconds + 1;
    CString clock;
    clock.Format("%d", seconds);
    ASSERT_GT(moves, 0);

    s.PressSlot(2);
    EXPECT_TRUE(CFile::GetStatus("GamesFiles/Game3.GM"));
    // Without the clock text a file is 24 + 1 + 4 + 6800 = 6829 bytes, and each digit adds one.
    EXPECT_EQ(ReadAll("GamesFiles/Game3.GM").size(), 6829u + clock.GetLength());
    EXPECT_EQ(s.m_bSlotUsed[2], 1);
    EXPECT_EQ(s.m_bSlotPressed[2], 1);
    EXPECT_EQ(s.m_bRunning, 0);
    EXPECT_FALSE(host.clock);
    EXPECT_TRUE(s.m_field.IsSolved(5));
    EXPECT_TRUE(host.Repainted(Region::SlotButton, 2));

    // These values tell what a resume restores from what it leaves alone: training comes back from
    // the file, the total view is closed, and the step count and the detail view stay as set here.
    s.m_nSteps = 777;
    s.m_bTraining = 0;
    s.m_bViewTotal = 1;
    s.m_bViewDetail = 1;
    // Forgets the requests made while parking, so that the checks below see those of the resume.
    host.repaints.clear();
    host.now += 3600 * 1000;  // an hour parked counts nothing
    s.PressSlot(2);
    // A resume uses the file up: it is removed and the slot is free again.
    EXPECT_EQ(Listing("GamesFiles"), std::vector<std::string>{});
    EXPECT_EQ(s.m_bSlotUsed[2], 0);
    EXPECT_EQ(s.m_nSize, 5u);
    EXPECT_EQ(s.m_nGameMoves, moves);
    EXPECT_EQ(s.m_nLastTile, last);
    EXPECT_EQ(s.m_nGameSeconds, seconds);
    EXPECT_EQ(s.m_strClock, clock);
    EXPECT_EQ(s.m_bTraining, 1);
    EXPECT_EQ(s.m_nSteps, 777u);
    EXPECT_EQ(s.m_bRunning, 1);
    EXPECT_EQ(s.m_bTitle, 0);
    EXPECT_EQ(s.m_bViewTotal, 0);
    EXPECT_EQ(s.m_bViewDetail, 1);
    EXPECT_TRUE(host.clock);
    for (Region r : {Region::MovesBox, Region::ClockBox, Region::BoardFrame, Region::ResultsPanel})
        EXPECT_TRUE(host.Repainted(r));
    EXPECT_TRUE(host.Repainted(Region::SlotButton, 2));
    ExpectSameCells(s.m_field, board);
    EXPECT_EQ(s.m_field.LiveSize(), 5u);

    // The resumed game plays on from its saved seconds.
    host.Tick(s);
    EXPECT_EQ(s.m_nGameSeconds, seconds + 1);
}

TEST_F(Game, FreeSlotWithoutAGameOnlyLooksPressed) {
    s.ScanSlots();
    s.PressSlot(0);
    EXPECT_EQ(s.m_bSlotPressed[0], 1);
    EXPECT_EQ(s.m_bSlotUsed[0], 0);
    EXPECT_EQ(s.m_bTitle, 1);
    EXPECT_EQ(Listing("GamesFiles"), std::vector<std::string>{});
}

TEST_F(Game, ScanFindsTheFilesPresent) {
    // A file's presence alone marks the slot as used, so the empty one counts. Game9.GM lies
    // beyond the eight slots and is ignored.
    WriteAll("GamesFiles/Game2.GM", {});
    WriteAll("GamesFiles/Game8.GM", {1});
    WriteAll("GamesFiles/Game9.GM", {1});
    // Slot 4 has no file, yet looks pressed; the scan has to clear that too.
    s.m_bSlotPressed[4] = 1;
    s.ScanSlots();
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(s.m_bSlotUsed[k], k == 1 || k == 7) << k;
        EXPECT_EQ(s.m_bSlotPressed[k], 0);
        EXPECT_EQ(s.m_strSlotFile[k].Bytes(), "Game" + std::to_string(k + 1) + ".GM");
    }
    EXPECT_EQ(s.SlotPath(7), fs::path("GamesFiles/Game8.GM"));
}

TEST_F(Game, DamagedSlotIsSetAsideAndTheGameInPlayStays) {
    // A good parked 4 x 4 game to spoil in various ways.
    Play(4);
    s.PressSlot(0);
    const Bytes good = ReadAll("GamesFiles/Game1.GM");

    // Overwrites one integer of the good file, low byte first. Header offsets are 0 for the blank
    // column, 8 for the size, 16 for the moves and 20 for the seconds.
    auto with = [&](size_t offset, uint32_t value) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) b.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
        return b;
    };
    // Skips the header, the length byte, the text and the training flag: 30 for a text of one
    // digit. The tile is the seventh integer of a record, hence cells + 24.
    const size_t cells = 25 + good[24] + 4;  // first cell record
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"empty", {}},
        {"cut in the header", Bytes(good.begin(), good.begin() + 10)},
        {"cut in the clock text", Bytes(good.begin(), good.begin() + 25)},
        {"cut in the cells", Bytes(good.begin(), good.begin() + 3000)},
        {"one byte short", Bytes(good.begin(), good.end() - 1)},
        {"size 11", with(8, 11)},
        {"size 0", with(8, 0)},
        {"blank outside", with(0, 7)},
        {"blank cell holds a tile", with(cells + 24, 3)},
        {"negative moves", with(16, 0xFFFFFFFF)},
        {"seconds that leave the moves no room in the score", with(20, 0x7FFFFFFF)},
        {"a clock text far longer than any written",
         [&] {
             // From 255 characters on, the length byte is 0xFF and two more bytes give the length:
             // 0x88, 0x13 is 0x1388 = 5000. The rest of the good file follows, so the text's
             // length is what is wrong and not a missing end.
             Bytes b(good.begin(), good.begin() + 24);
             b.insert(b.end(), {0xFF, 0x88, 0x13});  // 5000 bytes, all there
             b.insert(b.end(), 5000, '9');
             b.insert(b.end(), good.begin() + 25 + good[24], good.end());
             return b;
         }()},
        {"a wide clock text far longer than any written",
         [&] {
             // 0xFF and then 0xFFFE announce wide characters, after which the length starts
             // afresh: 0xFF and 0x1000 = 4096 characters, two bytes each.
             Bytes b(good.begin(), good.begin() + 24);
             b.insert(b.end(), {0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x10});  // 4096 wide characters
             b.insert(b.end(), 8192, '9');
             b.insert(b.end(), good.begin() + 25 + good[24], good.end());
             return b;
         }()},
        {"text prefix of 4 GiB",
         [&] {
             // With 0xFFFF in the two-byte length, four more bytes hold the real one, here
             // 0xFFFFFFFF. The file ends right there.
             Bytes b(good.begin(), good.begin() + 24);
             b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
             return b;
         }()},
    };

    // A different size from the damaged 4 x 4 file, so that anything taken over from it into the
    // game in play would show.
    Play(6);
    // Each damaged file is kept under a name of its own; none replaces one set aside before.
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first copy is Game4.GM.bad, the next ones Game4.GM.bad.1, Game4.GM.bad.2 and so on.
        const std::string bad =
            "GamesFiles/Game4.GM.bad" + (kept.empty() ? std::string() : "." + std::to_string(kept.size()));
        WriteAll("GamesFiles/Game4.GM", c.file);
        // The slot must count as used, otherwise the press would park the game in play instead of
        // resuming.
        s.ScanSlots();
        ASSERT_EQ(s.m_bSlotUsed[3], 1);
        const CField before = s.m_field;
        const int32_t moves = s.m_nGameMoves;
        host.repaints.clear();
        try {
            s.PressSlot(3);
            ADD_FAILURE() << "resumed";
        } catch (const CArchiveException& e) {
            // The comma after the path matters: without it, a search for Game4.GM.bad would also
            // match a message that names Game4.GM.bad.1.
            EXPECT_NE(std::string(e.what()).find((fs::current_path() / bad).string() + ","), std::string::npos)
                << e.what();
            EXPECT_EQ(e.m_strFileName, "GamesFiles/Game4.GM");
        }
        kept.push_back(bad);
        EXPECT_EQ(s.m_bSlotUsed[3], 0);
        EXPECT_FALSE(CFile::GetStatus("GamesFiles/Game4.GM"));
        // The copy must be the damaged file byte for byte, since it is all that remains of the
        // parked game.
        EXPECT_EQ(ReadAll(bad), c.file);
        EXPECT_TRUE(host.Repainted(Region::SlotButton, 3));
        EXPECT_EQ(s.m_nSize, 6u);
        EXPECT_EQ(s.m_nGameMoves, moves);
        EXPECT_EQ(s.m_bRunning, 1);
        EXPECT_TRUE(host.clock);
        EXPECT_EQ(s.m_field.LiveSize(), 6u);
        ExpectSameBoard(s.m_field, before);
    }
    // Every copy is still there as it was.
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(ReadAll(kept[i]), cases[i].file) << kept[i];
    // The same damage again is kept once: the message names the copy already there.
    WriteAll("GamesFiles/Game4.GM", cases[2].file);
    // cases[2] was set aside as Game4.GM.bad.2, so that name is expected in the message and the
    // folder must not gain another file.
    s.ScanSlots();
    try {
        s.PressSlot(3);
        ADD_FAILURE() << "resumed";
    } catch (const CArchiveException& e) {
        EXPECT_NE(std::string(e.what()).find((fs::current_path() / kept[2]).string() + ","), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(CFile::GetStatus("GamesFiles/Game4.GM"));
    EXPECT_EQ(s.m_bSlotUsed[3], 0);
    EXPECT_EQ(Listing("GamesFiles").size(), kept.size() + 1);  // the copies and Game1.GM
    // The good slot still resumes.
    s.PressSlot(0);
    EXPECT_EQ(s.m_nSize, 4u);
}

TEST_F(Game, VanishedSlotFileFreesTheSlot) {
    WriteAll("GamesFiles/Game5.GM", {});
    s.ScanSlots();
    // Removed after the scan, so the slot is still marked as used when it is pressed. The failure
    // is then one of opening a file, not of damaged content.
    fs::remove("GamesFiles/Game5.GM");
    EXPECT_THROW(s.PressSlot(4), CFileException);
    EXPECT_EQ(s.m_bSlotUsed[4], 0);
    EXPECT_EQ(s.m_bTitle, 1);
}

TEST_F(Game, FailedParkKeepsTheGameInPlayAndTheSlotFree) {
    Play(4);
    // This works on an empty folder alone, which holds because nothing has been parked yet.
    fs::remove("GamesFiles");
    WriteAll("GamesFiles", {1});  // a file where the folder should be
    const int32_t moves = s.m_nGameMoves;
    try {
        s.PressSlot(1);
        ADD_FAILURE() << "parked";
    } catch (const CFileException& e) {
        EXPECT_NE(std::string(e.what()).find("GamesFiles/Game2.GM"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.m_bSlotUsed[1], 0);
    EXPECT_EQ(s.m_bRunning, 1);
    EXPECT_EQ(s.m_nGameMoves, moves);
    EXPECT_TRUE(host.clock);
}

TEST_F(Game, FullSlotsResumeButDoNotPark) {
    Play(3);
    for (int k = 0; k < 8; ++k) {
        s.PressSlot(k);
        ASSERT_EQ(s.m_bSlotUsed[k], 1);
        // Parking ends the game, and a free slot needs a game in play to take, so another is dealt
        // for the next slot. The last one is still in play when the full slots are tried.
        s.OnNewGame();
    }
    // All occupied: the press resumes slot 6 over the game in play.
    s.PressSlot(5);
    EXPECT_EQ(s.m_bSlotUsed[5], 0);
    // Slot 6's file is used up and the game it replaced is not written anywhere, which leaves
    // seven.
    EXPECT_EQ(Listing("GamesFiles").size(), 7u);
}
