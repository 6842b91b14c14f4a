// SPDX-License-Identifier: MIT
// The main window's drawing, start-up and shutdown, read off the exact pixels
// of a headless paint.
#include <QtTest>

#include "WindowTestSupport.h"
#include "kit/App.h"
#include "kit/testing/Testing.h"
#include "leaderboard/GameState.h"
#include "res/Resource.h"
#include "res/Templates.h"
#include "storage/Archive.h"
#include "tests/support/ParkedGame.h"
#include "ui/main/GameDlg.h"

// QtTest keeps data-table cells in QVariants, so addColumn<CRect> and QFETCH in boardFrames need
// CRect registered as a metatype. The macro specialises a Qt template and must stay at global
// scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(CRect)

namespace {

// The four tones of the two-pixel edges. From the outside in, a raised edge runs face, white at
// the top left and dark, shadow at the bottom right; a sunken one runs shadow, dark and then
// white, face.
const QRgb kFace = Rgb(212, 208, 200), kWhite = Rgb(255, 255, 255), kShadow = Rgb(128, 128, 128),
           kDark = Rgb(64, 64, 64);

// A macro and not a function, so that the return inside QVERIFY2 leaves the test itself and the
// failure is reported at the caller's line. The mask drops the alpha byte, so only red, green and
// blue are compared. The arguments are evaluated more than once, so pass none with side effects.
#define PIXEL_IS(img, x, y, colour)                                     \
    QVERIFY2(((img).pixel((x), (y)) & 0xFFFFFF) == ((colour)&0xFFFFFF), \
             qPrintable(QString("pixel (%1, %2) is %3, expected %4")    \
                            .arg(x)                                     \
                            .arg(y)                                     \
                            .arg(Describe((img).pixel((x), (y))))       \
                            .arg(Describe(colour))))

// The window owns its game and is only its host: the rules are not a base of the window.
static_assert(!std::is_base_of_v<CGameSession, CGameDlg> && std::is_base_of_v<ISessionHost, CGameDlg>);

}  // namespace

// QtTest runs each private slot as a test; a slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row. The tests mostly set the window's and the
// game's fields directly and paint into an image, so a look can be checked without the input that
// would lead to it.
class MainWindowTest : public MainWindowTestCase {
    Q_OBJECT

private slots:
    // Opposite corners are sampled because an edge shows its direction only by which corner is
    // light. The last pixel is (584, 322), and the inner frame's far corner is 6 less each way:
    // (578, 316).
    void clientSizeAndWindowFrames() {
        auto dlg = OpenMainWindow();
        const QImage img = kit::testing::RenderClient(*dlg, false);
        QCOMPARE(img.size(), QSize(585, 323));
        // Raised outer frame, sunken inner frame 6 pixels in.
        PIXEL_IS(img, 0, 0, kFace);
        PIXEL_IS(img, 1, 1, kWhite);
        PIXEL_IS(img, 584, 322, kDark);
        PIXEL_IS(img, 583, 321, kShadow);
        PIXEL_IS(img, 6, 6, kShadow);
        PIXEL_IS(img, 7, 7, kDark);
        PIXEL_IS(img, 578, 316, kWhite);
        PIXEL_IS(img, 577, 315, kFace);
        dlg->DestroyWindow();
    }

    void slotButtons() {
        std::filesystem::create_directory("GamesFiles");
        // File numbers start at one and slot indexes at zero, so Game2.GM fills slot 1. It has to
        // exist before the window opens, because the slots are looked up at start-up.
        WriteFileBytes("GamesFiles/Game2.GM", {0});
        auto dlg = OpenMainWindow();
        // Slot 2 is pressed through its flag alone, with no pointer involved; slots 0 and 1 stay
        // up for comparison.
        dlg->Game().m_bSlotPressed[2] = 1;
        const QImage img = kit::testing::RenderClient(*dlg, false);
        QCOMPARE(dlg->m_rectSlot[0], CRect(79, 284, 99, 299));
        // Slots are 20 wide and start 24 apart: slot 7 begins at 79 + 7 * 24 = 247.
        QCOMPARE(dlg->m_rectSlot[7], CRect(247, 284, 267, 299));
        // Free slot 0: dark rings; slot 1 (file Game2.GM) occupied: yellow middle.
        PIXEL_IS(img, 82, 287, Rgb(135, 0, 0));
        // The same ring as in slot 0, one step of 24 to the right. An occupied slot keeps red at
        // 255 and puts the ring's value into green.
        PIXEL_IS(img, 106, 287, Rgb(255, 135, 0));
        // The value grows by 40 a ring: 135 at inset 3, 255 at inset 6, 295 at inset 7, and 295 -
        // 256 = 39. Inset 7 leaves 20 - 14 = 6 by 15 - 14 = 1 pixels, starting at (79 + 7, 284 +
        // 7) = (86, 291).
        for (int x = 86; x < 92; ++x) {  // the innermost 6 x 1 line: 295 wrapped to 39
            PIXEL_IS(img, x, 291, Rgb(39, 0, 0));
            PIXEL_IS(img, x + 24, 291, Rgb(255, 39, 0));
        }
        PIXEL_IS(img, 85, 291, Rgb(255, 0, 0));  // ring 6 of a free slot
        // Raised edge when up, sunken when pressed.
        PIXEL_IS(img, 80, 285, kWhite);
        // Slot 2 starts at x = 79 + 2 * 24 = 127.
        PIXEL_IS(img, 127, 284, kShadow);
        PIXEL_IS(img, 128, 285, kDark);
        dlg->DestroyWindow();
    }

    // Steps one button through its looks by its two flags: plain, highlighted, highlighted and
    // pressed, pressed only. The flags carry over from step to step, so the order of the blocks
    // matters.
    void commandButtonLooks() {
        auto dlg = OpenMainWindow();
        const CRect& r = dlg->m_rectButton[CGameDlg::kButtonBoard];
        QImage img = kit::testing::RenderClient(*dlg, false);
        QCOMPARE(r, CRect(189, 35, 212, 70));
        PIXEL_IS(img, 189, 35, Rgb(220, 220, 220));
        // Right and bottom of a CRect are exclusive, so the last pixel of (189, 35, 212, 70) is
        // (211, 69).
        PIXEL_IS(img, 211, 69, Rgb(150, 150, 150));
        PIXEL_IS(img, 191, 37, kFace);
        // The letter is located by the bounds of its pure black pixels, which gives a reference
        // for the later looks. The check for an empty rectangle matters: without it, two paints
        // with no letter at all would compare as equal.
        const CRect plainLetter = BoundsOfColour(img, r, Rgb(0, 0, 0));
        QVERIFY(!plainLetter.IsRectEmpty());

        dlg->m_bHighlighted[CGameDlg::kButtonBoard] = 1;
        img = kit::testing::RenderClient(*dlg, false);
        PIXEL_IS(img, 191, 37, Rgb(235, 235, 255));
        PIXEL_IS(img, 189, 35, Rgb(240, 240, 240));
        PIXEL_IS(img, 211, 69, Rgb(150, 150, 150));
        QCOMPARE(BoundsOfColour(img, r, Rgb(0, 0, 0)), plainLetter);

        // The highlight is still set from the block above, and this look needs both flags. The
        // light and dark sides of the frame change places and the letter moves one pixel right and
        // down.
        dlg->m_bPressed[CGameDlg::kButtonBoard] = 1;
        img = kit::testing::RenderClient(*dlg, false);
        PIXEL_IS(img, 189, 35, Rgb(150, 150, 150));
        PIXEL_IS(img, 211, 69, Rgb(240, 240, 240));
        CRect shifted = plainLetter;
        shifted.OffsetRect(1, 1);
        QCOMPARE(BoundsOfColour(img, r, Rgb(0, 0, 0)), shifted);

        // Pressed but not highlighted: plain frame, no letter.
        dlg->m_bHighlighted[CGameDlg::kButtonBoard] = 0;
        img = kit::testing::RenderClient(*dlg, false);
        PIXEL_IS(img, 189, 35, Rgb(220, 220, 220));
        // The searched area is the button less its one-pixel frame, so only the inside is tested
        // for a letter.
        QCOMPARE(CountColour(img, CRect(190, 36, 211, 69), Rgb(0, 0, 0)), 0);
        dlg->DestroyWindow();
    }

    // One row per board size. Left and top of the sunken frame move by one pixel a size (left is
    // 277 + n, top is 15 + n), while its far side varies with the size. In each row the raised
    // frame lies 4 pixels outside the sunken one.
    void boardFrames_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<CRect>("sunken");
        QTest::addColumn<CRect>("raised");
        QTest::newRow("3") << 3 << CRect(280, 18, 566, 304) << CRect(276, 14, 570, 308);
        QTest::newRow("4") << 4 << CRect(281, 19, 565, 303) << CRect(277, 15, 569, 307);
        QTest::newRow("5") << 5 << CRect(282, 20, 566, 304) << CRect(278, 16, 570, 308);
        QTest::newRow("6") << 6 << CRect(283, 21, 563, 301) << CRect(279, 17, 567, 305);
        QTest::newRow("7") << 7 << CRect(284, 22, 568, 306) << CRect(280, 18, 572, 310);
        QTest::newRow("8") << 8 << CRect(285, 23, 561, 299) << CRect(281, 19, 565, 303);
        QTest::newRow("9") << 9 << CRect(286, 24, 560, 298) << CRect(282, 20, 564, 302);
        QTest::newRow("10") << 10 << CRect(287, 25, 561, 299) << CRect(283, 21, 565, 303);
    }

    void boardFrames() {
        QFETCH(int, n);
        QFETCH(CRect, sunken);
        QFETCH(CRect, raised);
        auto dlg = OpenMainWindow();
        kit::testing::RenderClient(*dlg, false);  // the first paint stores the board area
        // The parameters are set first and the board built from them after, so the second paint
        // shows a board of n by n.
        dlg->Game().ApplyParameters(TrainingThreshold(n), n);
        dlg->OnNewBoard();
        const QImage img = kit::testing::RenderClient(*dlg, false);
        PIXEL_IS(img, sunken.left, sunken.top, kShadow);
        PIXEL_IS(img, sunken.left + 1, sunken.top + 1, kDark);
        PIXEL_IS(img, sunken.right - 1, sunken.bottom - 1, kWhite);
        // The outermost top left pixel of a raised edge has the face colour and could not be told
        // from the background, so the white line one pixel further in is tested instead.
        PIXEL_IS(img, raised.left + 1, raised.top + 1, kWhite);
        PIXEL_IS(img, raised.right - 1, raised.bottom - 1, kDark);
        // The blank is green and sunken; the board frame itself has no edge now.
        const CRect blank = dlg->Game().m_field.Cell(n - 1, n - 1).m_rect;
        // On a newly built board the blank is the last cell, row and column n - 1.
        PIXEL_IS(img, blank.left, blank.top, kShadow);
        PIXEL_IS(img, (blank.left + blank.right) / 2, (blank.top + blank.bottom) / 2, Rgb(0, 255, 0));
        // These two points are the corners that titleStateDrawsNoBoard finds dark and white. They
        // lie outside the raised frame of every size: the widest, for 7, ends before (572, 310),
        // and the leftmost, for 3, starts at (276, 14).
        PIXEL_IS(img, 572, 310, kFace);
        PIXEL_IS(img, 275, 13, kFace);
        // Tile numbers in dark blue inside a tile, none in the blank.
        QVERIFY(CountNear(img, dlg->Game().m_field.Cell(0, 0).m_rect, Rgb(0, 0, 120)) > 0);
        QCOMPARE(CountNear(img, blank, Rgb(0, 0, 120)), 0);
        dlg->DestroyWindow();
    }

    // Nothing is clicked or set after opening, so this also pins the start values: title showing,
    // size 4, 100 steps.
    void titleStateDrawsNoBoard() {
        auto dlg = OpenMainWindow();
        const QImage img = kit::testing::RenderClient(*dlg, false);
        QCOMPARE(dlg->Game().m_bTitle, 1);
        QCOMPARE(dlg->Game().m_nSize, 4u);
        QCOMPARE(dlg->Game().m_nSteps, 100u);
        // Raised board frame, sunken title card, credits strip black, no green blank.
        PIXEL_IS(img, 275, 13, kWhite);
        PIXEL_IS(img, 572, 310, kDark);
        PIXEL_IS(img, 280, 18, kShadow);
        PIXEL_IS(img, 290, 300, Rgb(245, 245, 255));
        QCOMPARE(dlg->m_rectCredits, CRect(284, 22, 484, 42));
        PIXEL_IS(img, 285, 23, Rgb(0, 0, 0));
        // Pure green marks the blank, so a count of zero over the whole board area shows that no
        // board was painted under the title.
        QCOMPARE(CountColour(img, CRect(280, 18, 567, 305), Rgb(0, 255, 0)), 0);
        QVERIFY(CountColour(img, CRect(280, 18, 567, 305), Rgb(100, 100, 255)) > 50);  // title mark
        QVERIFY(CountNear(img, CRect(280, 18, 567, 305), Rgb(55, 55, 55), 40) > 20);   // slogan
        dlg->DestroyWindow();
    }

    // The banner and the table share one area of the panel. The banner's yellow must be there
    // while the table is hidden and be gone once it shows.
    void resultsPanelHiddenAndShown() {
        auto dlg = OpenMainWindow();
        const CRect banner(20, 161, 266, 221);
        QImage img = kit::testing::RenderClient(*dlg, false);
        QCOMPARE(dlg->m_rectResults, CRect(15, 82, 265, 271));
        QVERIFY(CountColour(img, banner, Rgb(255, 255, 0)) > 50);
        QVERIFY(CountColour(img, banner, Rgb(255, 30, 0)) > 0);

        dlg->OnNewBoard();  // shows the table by total
        // Places count from one: place 3 is the row at 115 + 15 * 2 = 145, which is row3 below and
        // must be blue, while its neighbour row2 stays black.
        dlg->Game().m_nLastPlaceTotal = 3;
        img = kit::testing::RenderClient(*dlg, false);
        QCOMPARE(CountColour(img, banner, Rgb(255, 255, 0)), 0);
        PIXEL_IS(img, 16, 83, kWhite);
        PIXEL_IS(img, 264, 270, kWhite);
        QVERIFY(CountColour(img, CRect(20, 86, 60, 106), Rgb(0, 255, 0)) > 20);  // size label plate
        const CRect row3(20, 145, 265, 160), row2(20, 130, 265, 145);
        QVERIFY(CountNear(img, row3, Rgb(0, 0, 255)) > 20);
        QCOMPARE(CountNear(img, row2, Rgb(0, 0, 255)), 0);
        QVERIFY(CountNear(img, row2, Rgb(0, 0, 0)) > 20);
        dlg->DestroyWindow();
    }

    // The stored rectangle must already have room for the text one second later, so that the next
    // tick's repaint covers it. At 9 it is as wide as at 10, and at 99 as wide as at 100.
    void clockTextRectangleLeadsTheNextDigit() {
        auto dlg = OpenMainWindow();
        dlg->OnNewGame();
        auto widthAt = [&](int seconds) {
            // Starts one second short and lets a tick do the last step, so that the clock text
            // comes from the game's own path; the paint then measures it.
            dlg->Game().m_nGameSeconds = seconds - 1;
            TickSecond(*dlg);
            kit::testing::RenderClient(*dlg, false);
            return dlg->m_rectClockText.Width();
        };
        // Each call changes the same window, but the declarators of one declaration are evaluated
        // from left to right, so the widths are taken in rising order.
        const int w8 = widthAt(8), w9 = widthAt(9), w10 = widthAt(10), w99 = widthAt(99), w100 = widthAt(100);
        QVERIFY(w9 > w8);
        QCOMPARE(w9, w10);
        QCOMPARE(w99, w100);
        QVERIFY(w99 > w10);
        // Centred on the clock box (101, 35, 185, 70).
        QCOMPARE((dlg->m_rectClockText.left + dlg->m_rectClockText.right) / 2, 143);
        dlg->DestroyWindow();
    }

    // Where the clock text changes other than by one tick, the repaint shows
    // the whole new text, not the strip that the old text was measured on.
    void clockBoxAfterAJump_data() {
        // "how" picks the way the text changes: by resuming a parked game, by laying out a new
        // board, or by a tick. For a resume, "seconds" is the time parked with the game; otherwise
        // it is the time on the clock before the change.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("seconds");
        QTest::newRow("resume at 30 s") << "resume" << 30;
        QTest::newRow("resume at 997 s") << "resume" << 997;
        QTest::newRow("new board after 1234 s") << "board" << 1234;
        QTest::newRow("tick from 99999 s") << "tick" << 99999;
    }
    void clockBoxAfterAJump() {
        QFETCH(QString, how);
        QFETCH(int, seconds);
        // The game is parked before the window opens, so that start-up finds its slot occupied and
        // the click below can resume it.
        if (how == "resume") ParkNearlySolvedGame(1, 5, seconds);
        auto dlg = OpenMainWindow();
        if (how != "resume") {
            dlg->OnNewGame();
            // The number and the text are separate fields, and setting one does not change the
            // other, so both are set to make the first paint measure the long text.
            dlg->Game().m_nGameSeconds = seconds;
            dlg->Game().m_strClock.Format("%d", seconds);
        }
        // A full paint, then an update to use up whatever is still pending. After that, only what
        // the change itself invalidates is left to repaint.
        QImage img = kit::testing::RenderClient(*dlg, false);
        (void)kit::testing::RenderUpdate(*dlg, img);
        if (how == "resume") {
            kit::testing::Click(*dlg, dlg->m_rectSlot[0].CenterPoint());
        } else if (how == "board") {
            kit::testing::KeyPress(*dlg, Qt::Key_F);  // "П", the ordered board
            kit::testing::KeyRelease(*dlg, Qt::Key_F);
        } else {
            QVERIFY(TickSecond(*dlg));
        }
        // The update paints over the old image and the full paint starts afresh, so a difference
        // inside the box is a part of the new text that was not invalidated.
        kit::testing::RenderUpdate(*dlg, img);
        const QImage whole = kit::testing::RenderClient(*dlg, false);
        // QRect takes width and height, so this is the clock box (101, 35, 185, 70).
        const QRect box(101, 35, 84, 35);
        QVERIFY2(img.copy(box) == whole.copy(box),
                 qPrintable("the clock box shows \"" + QString::fromLatin1(dlg->Game().m_strClock.Bytes().c_str()) +
                            "\" cut off"));
        dlg->DestroyWindow();
    }

    // A name of ten wide letters is cut at its column in each view of the tables, at
    // scale 1 and 2: every pixel of the panel outside the name's column is as with a
    // short name.
    void wideNamesStayInTheirColumn_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("scale 1") << qreal(1);
        QTest::newRow("scale 2") << qreal(2);
    }
    void wideNamesStayInTheirColumn() {
        QFETCH(qreal, ratio);
        auto dlg = OpenLaidOutMainWindow();
        const CRect name(43, 115 + 15 * 2, 123, 115 + 15 * 3);  // the third row's name column
        // Six views: by total, by moves and by time, each without and with detail.
        for (int detail = 0; detail < 2; ++detail)
            for (int v = 0; v < 3; ++v) {
                CGameState& game = dlg->Game();
                game.m_bViewTotal = v == 0, game.m_bViewMoves = v == 1, game.m_bViewTime = v == 2;
                game.m_bViewDetail = detail;
                // The name goes into all three tables, so whichever one the view reads shows it.
                // Index 1 is the table on show at the starting size of 4, and name 2 is the third
                // row. Nothing else changes between the two paints.
                auto renderWith = [&](const char* who) {
                    for (CResults* t : {&game.m_listResults.m_resTotal[1], &game.m_listResults.m_resMoves[1],
                                        &game.m_listResults.m_resTime[1]})
                        t->m_aName[2] = CString(who);
                    return kit::testing::RenderClientAt(*dlg, ratio, false);
                };
                const QImage wide = renderWith("ЩЩЩЩЩЩЩЩЩЩ"), narrow = renderWith("Ы");
                const CRect& panel = dlg->m_rectResults;
                int outside = 0, inside = 0;
                // The loops run over device pixels and divide back to window units for the column
                // test. At scale 2, device columns 86 and 87 both map to 43, the first column of
                // the name.
                for (int y = int(panel.top * ratio); y < int(panel.bottom * ratio); ++y)
                    for (int x = int(panel.left * ratio); x < int(panel.right * ratio); ++x) {
                        if (wide.pixel(x, y) == narrow.pixel(x, y)) continue;
                        if (name.PtInRect(int(x / ratio), int(y / ratio)))
                            ++inside;
                        else
                            ++outside;
                    }
                // Guards the next check, which would pass with nothing proved if neither name had
                // been painted.
                QVERIFY2(inside > 0, "the wide name is not drawn");
                QVERIFY2(outside == 0, qPrintable(QString("view %1%2: %3 device pixels changed outside the name's "
                                                          "column")
                                                      .arg(v)
                                                      .arg(detail ? " in detail" : "")
                                                      .arg(outside)));
            }
        dlg->DestroyWindow();
    }

    // Game2.GM holds three bytes and Game7.GM none, yet both slots count as used: the file's
    // presence decides, not its content.
    void startupCreatesDataAndFindsSlots() {
        std::filesystem::create_directory("GamesFiles");
        WriteFileBytes("GamesFiles/Game2.GM", {1, 2, 3});
        WriteFileBytes("GamesFiles/Game7.GM", {});
        auto dlg = OpenMainWindow();
        QVERIFY(std::filesystem::is_regular_file("GamesFiles/Results.RES"));
        for (int k = 0; k < 8; ++k) QCOMPARE(dlg->Game().m_bSlotUsed[k], (k == 1 || k == 6) ? 1 : 0);

        // 240 entries of 17 bytes plus the names; what was written is what was read.
        const auto bytes = ReadFileBytes("GamesFiles/Results.RES");
        // Each name is stored once in each of the three tables, hence the factor 3, at one byte a
        // character. The fixed part is 3 * 8 * 10 = 240 entries, and 240 * 17 = 4080 bytes.
        size_t names = 0;
        CListResults fromFile;
        {
            // The archive is declared after the file, so it is destroyed first, while the file it
            // reads from is still open.
            CFile file("GamesFiles/Results.RES", CFile::modeRead);
            CArchive ar(&file, CArchive::load);
            fromFile.Serialize(ar);
        }
        for (int s = 0; s < 8; ++s)
            for (int e = 0; e < 10; ++e) {
                names += 3 * size_t(fromFile.m_resTotal[s].m_aName[e].GetLength());
                QCOMPARE(fromFile.m_resTotal[s].m_aName[e], dlg->Game().m_listResults.m_resTotal[s].m_aName[e]);
                QCOMPARE(fromFile.m_resTime[s].m_aTotal[e], dlg->Game().m_listResults.m_resTime[s].m_aTotal[e]);
            }
        QCOMPARE(bytes.size(), 4080 + names);
        dlg->DestroyWindow();
    }

    void closeBoxSavesEscapeAndExitDoNot_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("saves");
        QTest::newRow("close box") << "close" << true;
        QTest::newRow("Alt+F4, taken by no window manager") << "alt+f4" << true;
        QTest::newRow("exit menu") << "exit" << false;
        QTest::newRow("escape") << "escape" << false;
        QTest::newRow("enter") << "enter" << false;
    }

    // Runs the dialog modally, so that both its return code and the file it leaves behind can be
    // checked for each way out.
    void closeBoxSavesEscapeAndExitDoNot() {
        QFETCH(QString, how);
        QFETCH(bool, saves);
        RegisterResources();
        CGameDlg dlg;
        TestApp().m_pMainWnd = &dlg;
        const int result = kit::testing::RunModal(dlg, [&](CDialog&) {
            dlg.OnNewGame();  // a game in play is neither parked nor recorded
            // A marker made after start-up has written the results file, so it can reach the disk
            // only if closing saves again.
            dlg.Game().m_listResults.m_resTotal[0].m_aName[0] = CString("Changed");
            if (how == "close")
                CloseThroughTheWindow(dlg);  // as the window manager asks
            else if (how == "alt+f4")
                kit::testing::KeyPress(dlg, Qt::Key_F4, Qt::AltModifier);
            else if (how == "exit")
                QVERIFY(kit::testing::TriggerMenuItem(dlg, ID_GAME_EXIT));
            else
                kit::testing::KeyPress(dlg, how == "escape" ? Qt::Key_Escape : Qt::Key_Return);
            // Ends the modal loop if the dialog is still open, so the test does not hang; -2 is
            // neither IDOK nor IDCANCEL, so the comparison below then fails.
            if (kit::testing::ModalRunning(dlg)) dlg.EndDialog(-2);  // the way out did not work
        });
        // The return code does not tell whether results were saved: the close box and Escape both
        // give IDCANCEL, but only the close box saves.
        QCOMPARE(result, how == "enter" || how == "exit" ? IDOK : IDCANCEL);
        // Timer 1 must not outlive the dialog; a window that no longer has a handle counts as
        // stopped too.
        QVERIFY(!kit::testing::IsTimerSet(dlg, 1) || !dlg.GetSafeHwnd());
        const auto bytes = ReadFileBytes("GamesFiles/Results.RES");
        const std::string text(bytes.begin(), bytes.end());
        QCOMPARE(text.find("Changed") != std::string::npos, saves);
        for (int k = 0; k < 8; ++k) QVERIFY(!std::filesystem::exists(dlg.Game().SlotPath(k)));
    }

    void systemMenuHasTheAboutItem() {
        auto dlg = OpenMainWindow();
        const std::vector<kit::testing::MenuEntry> items = kit::testing::SystemMenuEntries(*dlg);
        // Compared first because a failed QCOMPARE returns from the test, which keeps the fixed
        // indexes below within the list.
        QCOMPARE(items.size(), size_t(9));
        QCOMPARE(items[8].id, UINT(IDM_ABOUTBOX));
        QCOMPARE(items[7].id, 0u);  // separator
        QCOMPARE(items[2].id, UINT(SC_SIZE));
        // Sizing and maximizing are greyed out while minimizing stays available, as suits a window
        // of fixed size.
        QVERIFY(!items[2].enabled);
        QCOMPARE(items[4].id, UINT(SC_MAXIMIZE));
        QVERIFY(!items[4].enabled);
        QCOMPARE(items[3].id, UINT(SC_MINIMIZE));
        QVERIFY(items[3].enabled);
        QCOMPARE(items[8].text, QString("&About Tilvara..."));
        dlg->DestroyWindow();
    }
};

// Supplies main() with an application object. The .moc file has to be included after the class,
// because a Q_OBJECT class defined in a .cpp file gets its meta-object code from there.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
