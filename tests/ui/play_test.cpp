// SPDX-License-Identifier: MIT
// Playing through the real main window: mouse, keys, slots and a won game.
#include <QMenu>
#include <QMessageBox>
#include <QtTest>
#include <functional>
#include <memory>

#include "WindowTestSupport.h"
#include "kit/App.h"
#include "kit/testing/Testing.h"
#include "leaderboard/CongratsDlg.h"
#include "res/Resource.h"
#include "storage/Slots.h"
#include "tests/support/ParkedGame.h"
#include "ui/main/GameDlg.h"

namespace {

// Drives the main window with simulated mouse and key input, then checks the game state, the
// painted pixels and the files under GamesFiles. A test that needs a saved game parks it first and
// then calls Open, which fills the window pointer that Click and cleanup use. A dialog runs
// modally inside the input that raises it, so a test registers its OnNextModal hook before sending
// that input. A hook that no dialog has taken stays armed, so tests that expect no dialog use it
// up or drop it at the end.
bool FileHas(const std::filesystem::path& path, const std::string& bytes) {
    const auto data = ReadFileBytes(path);
    // Going through std::string lets find search binary data: a zero byte in the file does not end
    // the search.
    return std::string(data.begin(), data.end()).find(bytes) != std::string::npos;
}

// The arrow keys and the side of the blank whose tile each one moves.
struct Arrow {
    int key;
    // Column and row offset from the blank to the tile that moves. Left is (1, 0): the tile on the
    // right of the blank slides left, and the blank goes one column right.
    int dc, dr;
};
// ArrowsToSolve uses the indexes 0 to 3 of this table as digits and has the count 4 written into
// its carry, so a change of length must be made there too.
const Arrow kArrows[] = {{Qt::Key_Left, 1, 0}, {Qt::Key_Right, -1, 0}, {Qt::Key_Up, 0, 1}, {Qt::Key_Down, 0, -1}};

// Arrow keys that put a board a few moves from order back in order, shortest first.
std::vector<int> ArrowsToSolve(const CField& start, int n, int maxDepth) {
    // Depth 0 tries the empty sequence, so a board already in order is found at once. With
    // maxDepth 4 the search replays at most 1 + 4 + 16 + 64 + 256 = 341 sequences.
    for (int depth = 0; depth <= maxDepth; ++depth) {
        // One base-4 digit for each move, lowest digit first; all zeros is the first sequence of
        // this length.
        std::vector<int> seq(depth, 0);
        for (;;) {
            // Each sequence is replayed on a fresh copy, because the moves of the one before have
            // changed its board.
            CField f = start;
            bool ok = true;
            for (int k : seq) {
                const int c = f.m_nBlankCol + kArrows[k].dc, r = f.m_nBlankRow + kArrows[k].dr;
                // A step off the board rules out the whole sequence: the real key would move
                // nothing there, and the move count would no longer match the number of keys.
                if (c < 0 || c >= n || r < 0 || r >= n) {
                    ok = false;
                    break;
                }
                f.MoveTile(c, r);
            }
            if (ok && f.IsSolved(n)) {
                std::vector<int> keys;
                for (int k : seq) keys.push_back(kArrows[k].key);
                return keys;
            }
            // Adds one with carry: {3, 0} becomes {0, 1}, and {3, 3} becomes {0, 0} with i at 2.
            int i = 0;
            while (i < depth && ++seq[i] == 4) seq[i++] = 0;
            // The carry ran out of the last digit, so all sequences of this length are done. At
            // depth 0 this holds after the first pass.
            if (i == depth) break;
        }
    }
    // Nothing was found within maxDepth. A solved start gives an empty list too, so the caller has
    // to tell the two apart with IsSolved.
    return {};
}

}  // namespace

// QtTest runs each private slot as a test, once for each row where a slot of the same name ending
// in _data supplies rows. The helpers stay outside the slots section so that they are not run as
// tests.
class PlayTest : public MainWindowTestCase {
    Q_OBJECT

private:
    // Null until a test calls Open; cleanup empties it again, so no window is carried from one
    // test to the next.
    std::unique_ptr<CGameDlg> m_dlg;

    CGameDlg& Open() {
        m_dlg = OpenLaidOutMainWindow();
        return *m_dlg;
    }
    // Needs an open window, since it dereferences m_dlg. The rectangle is in the client
    // coordinates of the window.
    void Click(const CRect& r) { kit::testing::Click(*m_dlg, r.CenterPoint()); }
    // A game in play on the ordered 4 x 4 board, blank at (3, 3).
    void PlayOrdered(CGameDlg& dlg) {
        // Starts a running game first; the next two lines then swap only the board under it, so
        // the moves are still counted and a win is still handled.
        dlg.OnNewGame();
        dlg.Game().m_field.Build(4, dlg.m_nBoardLeft + 3, dlg.m_nBoardTop + 3, dlg.m_nBoardWidth / 4 - 1);
        dlg.Game().m_field.Shuffle(0, dlg.Game().m_random);  // marks the blank's neighbours movable
    }

private slots:
    // QtTest calls this after each test and each data row, also after a failed check has returned
    // early, so teardown belongs here and not at the end of a test. The window is destroyed before
    // its object is freed, and the base class cleans up last.
    void cleanup() {
        if (m_dlg) m_dlg->DestroyWindow();
        m_dlg.reset();
        MainWindowTestCase::cleanup();
    }

    void winFromAParkedGameRecordsTheName() {
        // Slot 3 with 5 moves and 57 seconds. Slot numbers here and in the file names start at 1,
        // while m_bSlotUsed and m_rectSlot start at 0, so slot 3 is index 2.
        ParkNearlySolvedGame(3, 5, 57);
        CGameDlg& dlg = Open();
        QCOMPARE(dlg.Game().m_bSlotUsed[2], 1);
        Click(dlg.m_rectSlot[2]);  // resume
        QCOMPARE(dlg.Game().m_bRunning, 1);
        QCOMPARE(dlg.Game().m_strClock, CString("57"));
        // Resuming takes the game out of its slot, file included.
        QVERIFY(!std::filesystem::exists("GamesFiles/Game3.GM"));

        // No place is -1, so a hook that never ran fails the checks below.
        int shownTotal = -1, shownMoves = -1;
        kit::testing::OnNextModal([&](CDialog& d) {
            // The cast is unchecked: it relies on the congratulations being the next dialog to
            // open.
            auto& congrats = static_cast<CCongratsDlg&>(d);
            shownTotal = congrats.m_nPlaceTotal;
            shownMoves = congrats.m_nPlaceMoves;
            kit::testing::TypeText(d, QString::fromUtf8("Вася"));
            kit::testing::KeyPress(d, Qt::Key_Return);
        });
        // The tile in the corner slides into the blank beside it, which leaves the blank at (3,
        // 3), where the ordered board has it.
        Click(dlg.Game().m_field.Cell(3, 3).m_rect);  // the last move; the release finds it solved
        QCOMPARE(dlg.Game().m_bRunning, 0);
        QCOMPARE(dlg.Game().m_nGameMoves, 6);
        // The total is moves plus seconds: 6 + 57 = 63.
        QCOMPARE(shownTotal, 1);  // 63 beats every default total of 4 x 4
        QCOMPARE(shownMoves, 1);
        // The name as the file holds it: its four letters in Windows-1251, after a byte 4 that
        // equals its length.
        QVERIFY(FileHas("GamesFiles/Results.RES", "\x04\xC2\xE0\xF1\xFF"));
        // Index 1 is the table for 4 x 4, and its entry 0 is place 1.
        QCOMPARE(dlg.Game().m_listResults.m_resTotal[1].m_aName[0], CString("Вася"));
        // The panel shows the total table (best place, total before moves) with row 1 blue.
        QCOMPARE(dlg.Game().m_bViewTotal, 1);
        QCOMPARE(dlg.Game().m_nLastPlaceTotal, 1);
        const QImage img = kit::testing::RenderClient(dlg, false);
        // A lower bound and not an exact count, as the number of blue pixels depends on how the
        // font is drawn. The next check wants no blue at all in the rows below.
        QVERIFY(CountNear(img, CRect(20, 115, 265, 130), Rgb(0, 0, 255)) > 20);
        QCOMPARE(CountNear(img, CRect(20, 130, 265, 270), Rgb(0, 0, 255)), 0);
    }

    void escapeWithdrawsTheResult() {
        ParkNearlySolvedGame(1, 5, 57);
        CGameDlg& dlg = Open();
        // A copy, so that it keeps the old rows whatever the game does to its own table.
        const CResults before = dlg.Game().m_listResults.m_resTotal[1];
        const auto fileBefore = ReadFileBytes("GamesFiles/Results.RES");
        Click(dlg.m_rectSlot[0]);
        bool shown = false;
        kit::testing::OnNextModal([&](CDialog& d) {
            shown = true;
            // A name is typed before Escape, so that there is something to discard.
            kit::testing::TypeText(d, "Nobody");
            kit::testing::KeyPress(d, Qt::Key_Escape);
        });
        Click(dlg.Game().m_field.Cell(3, 3).m_rect);
        // Without this check the comparisons below would also pass if the dialog had never opened.
        QVERIFY(shown);
        for (int e = 0; e < 10; ++e) {
            QCOMPARE(dlg.Game().m_listResults.m_resTotal[1].m_aName[e], before.m_aName[e]);
            QCOMPARE(dlg.Game().m_listResults.m_resTotal[1].m_aTotal[e], before.m_aTotal[e]);
        }
        QVERIFY(ReadFileBytes("GamesFiles/Results.RES") == fileBefore);
        // Place 0 means that the result is in no table.
        QCOMPARE(dlg.Game().m_nLastPlaceTotal, 0);
    }

    void resultOutsideEveryTableShowsNothing() {
        // After the last move this is 100001 moves and a total of 200001, too many for any of the
        // three tables.
        ParkNearlySolvedGame(1, 100000, 100000);
        CGameDlg& dlg = Open();
        const auto fileBefore = ReadFileBytes("GamesFiles/Results.RES");
        Click(dlg.m_rectSlot[0]);
        bool shown = false;
        kit::testing::OnNextModal([&](CDialog& d) {
            shown = true;
            // If the dialog did open, it has to be closed here, or the click below would not
            // return.
            d.EndDialog(IDOK);
        });
        Click(dlg.Game().m_field.Cell(3, 3).m_rect);
        QCOMPARE(dlg.Game().m_bRunning, 0);
        QVERIFY(!shown);
        QVERIFY(ReadFileBytes("GamesFiles/Results.RES") == fileBefore);
        CDialog spare(IDD_TITLE);  // takes the unused hook, so no later test inherits it
        spare.DoModal();
        // The hook does fire when a dialog opens, so the earlier check that it had not was a real
        // one.
        QVERIFY(shown);
    }

    // The panel turns to the table with the best place, where 0 is no place and not the best one.
    // Equal places go to total, then moves, then time: 3 3 3 shows total, 0 4 4 shows moves, and 5
    // 0 5 shows total.
    void panelChoiceAfterANamedResult_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("view");  // 0 total, 1 moves, 2 time
        QTest::newRow("2 1 5") << 2 << 1 << 5 << 1;
        QTest::newRow("3 3 3") << 3 << 3 << 3 << 0;
        QTest::newRow("0 4 4") << 0 << 4 << 4 << 1;
        QTest::newRow("5 0 5") << 5 << 0 << 5 << 0;
        QTest::newRow("0 0 7") << 0 << 0 << 7 << 2;
    }

    void panelChoiceAfterANamedResult() {
        QFETCH(int, total);
        QFETCH(int, moves);
        QFETCH(int, time);
        QFETCH(int, view);
        CGameDlg& dlg = Open();
        // Opens the results panel first, so that there is a view for the new result to change.
        dlg.OnResults();
        // Names the result directly, with no game played, so that any mix of places can be tried.
        dlg.Game().NameResult(CString("X"), CPlaces{total, moves, time});
        QCOMPARE(dlg.Game().m_bViewTotal, view == 0 ? 1 : 0);
        QCOMPARE(dlg.Game().m_bViewMoves, view == 1 ? 1 : 0);
        QCOMPARE(dlg.Game().m_bViewTime, view == 2 ? 1 : 0);
        QCOMPARE(dlg.Game().m_bViewDetail, 0);
    }

    void boardButtonActsOnThePressParametersOnTheRelease() {
        CGameDlg& dlg = Open();
        // A game must be running, or the check after the press would hold without the button doing
        // anything.
        dlg.OnNewGame();
        const CPoint board = dlg.m_rectButton[CGameDlg::kButtonBoard].CenterPoint();
        kit::testing::MouseDown(dlg, board);
        QCOMPARE(dlg.Game().m_bRunning, 0);  // ended on the press
        QVERIFY(dlg.Game().m_field.IsSolved(4));
        kit::testing::MouseUp(dlg, board);

        const CPoint params = dlg.m_rectButton[CGameDlg::kButtonParams].CenterPoint();
        bool opened = false;
        // Registered before the press, so that a dialog opening too early would set the flag and
        // fail the next check.
        kit::testing::OnNextModal([&](CDialog& d) {
            opened = true;
            d.EndDialog(IDCANCEL);
        });
        kit::testing::MouseDown(dlg, params);
        QVERIFY(!opened);
        QCOMPARE(dlg.m_bPressed[CGameDlg::kButtonParams], 1);
        kit::testing::MouseUp(dlg, params);
        QVERIFY(opened);
        QCOMPARE(dlg.m_bPressed[CGameDlg::kButtonParams], 0);
    }

    void heldKeyRunsItsCommandOnce() {
        CGameDlg& dlg = Open();
        dlg.OnNewGame();
        // A deal raises this counter by one, so it shows how many times the command ran.
        const uint32_t steps = dlg.Game().m_nSteps;
        kit::testing::KeyPress(dlg, Qt::Key_G);
        QCOMPARE(dlg.Game().m_nSteps, steps + 1);
        // The last argument marks the press as an auto-repeat, which is what a held key sends.
        for (int i = 0; i < 5; ++i) kit::testing::KeyPress(dlg, Qt::Key_G, {}, "g", true);
        kit::testing::KeyRelease(dlg, Qt::Key_G);
        QCOMPARE(dlg.Game().m_nSteps, steps + 1);
        QCOMPARE(dlg.m_bPressed[CGameDlg::kButtonGame], 0);
        // The same physical key under a Russian layout ("П" on G).
        kit::testing::KeyPress(dlg, 0x041F, {}, QString::fromUtf8("п"));
        // 0x041F is the Unicode code of the capital "П", which Qt reports as the key code under
        // that layout.
        kit::testing::KeyRelease(dlg, 0x041F, {}, QString::fromUtf8("п"));
        QCOMPARE(dlg.Game().m_nSteps, steps + 2);
    }

    // Alt with a letter is a system key: the menu bar's mnemonics see it, the
    // window's key handlers never do.
    void altLettersReachOnlyTheMenuBar_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << "f";
        QTest::newRow("Alt+G") << int(Qt::Key_G) << "g";
        QTest::newRow("Alt+S") << int(Qt::Key_S) << "s";
        QTest::newRow("Alt+H") << int(Qt::Key_H) << "h";
        QTest::newRow("Alt+C") << int(Qt::Key_C) << "c";
    }
    void altLettersReachOnlyTheMenuBar() {
        QFETCH(int, key);
        QFETCH(QString, text);
        CGameDlg& dlg = Open();
        dlg.OnNewGame();
        // With the panel open, S would switch the table if it got through, and the view check
        // below would show it.
        dlg.OnResults();
        // The tiles are noted column by column, so cell (c, r) is entry c * 4 + r. A new deal by G
        // would change them.
        std::vector<int32_t> dealt;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) dealt.push_back(dlg.Game().m_field.Cell(c, r).m_nTile);
        const uint32_t steps = dlg.Game().m_nSteps;
        bool opened = false;
        // Without Alt, C opens the parameters on the release; the hook catches it if that happens
        // here.
        kit::testing::OnNextModal([&](CDialog& d) {
            opened = true;
            d.EndDialog(IDCANCEL);
        });
        kit::testing::KeyPress(dlg, key, Qt::AltModifier, text);
        kit::testing::KeyRelease(dlg, key, Qt::AltModifier, text);
        QCOMPARE(dlg.Game().m_bRunning, 1);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) QCOMPARE(dlg.Game().m_field.Cell(c, r).m_nTile, dealt[size_t(c * 4 + r)]);
        QCOMPARE(dlg.Game().m_nSteps, steps);
        QCOMPARE(dlg.Game().m_bViewTotal, 1);
        for (int b = 0; b < CGameDlg::kButtons; ++b) QCOMPARE(dlg.m_bShown[b], 0);
        QVERIFY(!opened);
        kit::testing::ForgetNextModal();  // not left for a later test
    }

    void altWithAMnemonicOpensItsMenu() {
        CGameDlg& dlg = Open();
        // The window system activates a window some time after it is shown, so this polls until
        // the main window is active.
        QTRY_COMPARE(QApplication::activeWindow(), kit::testing::FrameWidget(dlg));
        dlg.OnNewGame();
        // 0x0413 is the capital "Г", the letter after the ampersand in the menu title.
        kit::testing::KeyPress(dlg, 0x0413, Qt::AltModifier, QString::fromUtf8("г"));  // "И&гра"
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Stops the test before the null pointer is used if no menu came up.
        QVERIFY(menu);
        QCOMPARE(menu->title(), QString::fromUtf8("И&гра"));
        // Closed by hand, so that no popup is left over the window for the key release and the
        // teardown.
        menu->close();
        kit::testing::KeyRelease(dlg, 0x0413, Qt::AltModifier, QString::fromUtf8("г"));
        QCOMPARE(dlg.Game().m_bRunning, 1);
    }

    // A real message box, closed by a key; the next key goes wherever the
    // keyboard focus is then, as a user's would.
    void messageBoxHandsTheKeyboardBack_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("inDialog");  // the box was over the parameters dialog
        QTest::newRow("training warning, then the main window") << "99" << false;
        QTest::newRow("steps-box message, then the dialog") << "x" << true;
    }
    void messageBoxHandsTheKeyboardBack() {
        QFETCH(QString, steps);
        QFETCH(bool, inDialog);
        CGameDlg& dlg = Open();
        QWidget* mainFrame = kit::testing::FrameWidget(dlg);
        QTRY_COMPARE(QApplication::activeWindow(), mainFrame);
        // Closes each message box with Enter as soon as it is up.
        QTimer closer;
        int boxes = 0;
        // The box runs an event loop of its own inside the key press that raised it. The timer
        // still fires in that loop, and so can close the box while the test is waiting.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The timer also fires while the parameters dialog or no dialog is up. The cast then
            // gives null and the tick does nothing.
            if (!box || !box->isVisible()) return;
            // Counts ticks that found a box, so one box that stayed up after Enter would count
            // twice and fail the check for 1.
            ++boxes;
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
        closer.start(10);
        // Stays 0 if the keyboard does not come back to the dialog in time, and the comparison
        // with IDC_STEPS then fails.
        int focusAfterBox = 0;  // the control of the dialog that has the keyboard after its box
        kit::testing::OnNextModal([&](CDialog& d) {
            QWidget* own = kit::testing::FrameWidget(d);
            (void)QTest::qWaitFor([own] { return QApplication::activeWindow() == own; });  // up, as a user sees it
            kit::testing::ClickControl(d, IDC_STEPS);
            // Selects the old number, so that the typed text replaces it instead of being added to
            // it.
            kit::testing::KeyPress(d, Qt::Key_A, Qt::ControlModifier);
            kit::testing::KeyRelease(d, Qt::Key_A, Qt::ControlModifier);
            kit::testing::TypeText(d, steps);
            kit::testing::KeyPress(d, Qt::Key_Return);
            kit::testing::KeyRelease(d, Qt::Key_Return);
            if (inDialog) {
                if (QTest::qWaitFor([own] { return QGuiApplication::focusWindow() == own->windowHandle(); }))
                    if (CWnd* f = kit::testing::FocusIn(d)) focusAfterBox = kit::testing::ControlId(*f);
                // After the steps-box message the dialog is still open, so the hook must end it.
                // In the other row Enter has accepted the parameters.
                d.EndDialog(IDCANCEL);
            }
        });
        kit::testing::KeyPress(dlg, Qt::Key_C);
        kit::testing::KeyRelease(dlg, Qt::Key_C);  // "В" opens the parameters on the release
        QCOMPARE(boxes, 1);
        if (inDialog) QCOMPARE(focusAfterBox, IDC_STEPS);
        QTRY_COMPARE(QGuiApplication::focusWindow(), mainFrame->windowHandle());
        // Sent to whichever window has the focus and not to dlg directly, so the game starts only
        // if the keyboard really came back.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_G);
        QCOMPARE(dlg.Game().m_bRunning, 1);
    }

    void keyOverTheHoveredButtonDoesNothing() {
        CGameDlg& dlg = Open();
        // An ordered board with no game running, so that a deal by G would show in m_bRunning.
        dlg.OnNewBoard();
        kit::testing::MouseMove(dlg, dlg.m_rectButton[CGameDlg::kButtonGame].CenterPoint());
        kit::testing::KeyPress(dlg, Qt::Key_G);
        kit::testing::KeyRelease(dlg, Qt::Key_G);
        QCOMPARE(dlg.Game().m_bRunning, 0);
        // C over "В" still opens the parameters on key-up.
        kit::testing::MouseMove(dlg, dlg.m_rectButton[CGameDlg::kButtonParams].CenterPoint());
        bool opened = false;
        kit::testing::OnNextModal([&](CDialog& d) {
            opened = true;
            d.EndDialog(IDCANCEL);
        });
        kit::testing::KeyPress(dlg, Qt::Key_C);
        QVERIFY(!opened);
        kit::testing::KeyRelease(dlg, Qt::Key_C);
        QVERIFY(opened);
    }

    // Arrows of both kinds, and the keypad with NumLock off (arrows) and on (digits).
    void arrowMovesTheTileBesideTheBlank_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("dc");
        QTest::addColumn<int>("dr");
        QTest::newRow("Left") << int(Qt::Key_Left) << false << 1 << 0;
        QTest::newRow("Right") << int(Qt::Key_Right) << false << -1 << 0;
        QTest::newRow("Up") << int(Qt::Key_Up) << false << 0 << 1;
        QTest::newRow("Down") << int(Qt::Key_Down) << false << 0 << -1;
        QTest::newRow("keypad Left") << int(Qt::Key_Left) << true << 1 << 0;
        QTest::newRow("keypad Down") << int(Qt::Key_Down) << true << 0 << -1;
        QTest::newRow("keypad 4") << int(Qt::Key_4) << true << 1 << 0;
        QTest::newRow("keypad 6") << int(Qt::Key_6) << true << -1 << 0;
        QTest::newRow("keypad 8") << int(Qt::Key_8) << true << 0 << 1;
        QTest::newRow("keypad 2") << int(Qt::Key_2) << true << 0 << -1;
    }
    void arrowMovesTheTileBesideTheBlank() {
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(int, dc);
        QFETCH(int, dr);
        CGameDlg& dlg = Open();
        PlayOrdered(dlg);
        // These two moves take the blank from (3, 3) to (2, 3) and then to (2, 2). They go
        // straight to the board and are not counted, so the key press below makes move 1.
        dlg.Game().m_field.MoveTile(2, 3);
        dlg.Game().m_field.MoveTile(2, 2);  // the blank at (2, 2), a tile on every side
        const int tile = dlg.Game().m_field.Cell(2 + dc, 2 + dr).m_nTile;
        const Qt::KeyboardModifiers mods = keypad ? Qt::KeypadModifier : Qt::NoModifier;
        // A digit key also carries its character as text. The codes from Key_0 to Key_9 equal the
        // character codes, so the key converts directly.
        const QString text = key >= Qt::Key_0 && key <= Qt::Key_9 ? QString(QChar(key)) : QString();
        kit::testing::KeyPress(dlg, key, mods, text);
        QCOMPARE(dlg.Game().m_field.m_nBlankCol, 2 + dc);
        QCOMPARE(dlg.Game().m_field.m_nBlankRow, 2 + dr);
        QCOMPARE(dlg.Game().m_field.Cell(2, 2).m_nTile, tile);
        QCOMPARE(dlg.Game().m_nGameMoves, 1);
        QCOMPARE(dlg.Game().m_nLastTile, tile);
        kit::testing::KeyRelease(dlg, key, mods, text);
        // The release tests the board, finds it out of order and lets the game go on.
        QCOMPARE(dlg.Game().m_bRunning, 1);
        // The digits outside the keypad are no arrows: 4 parks the game in slot 4.
        kit::testing::KeyPress(dlg, Qt::Key_4, {}, "4");
        kit::testing::KeyRelease(dlg, Qt::Key_4, {}, "4");
        QCOMPARE(dlg.Game().m_bSlotUsed[3], 1);
        // Parking sets the move count back to 0.
        QCOMPARE(dlg.Game().m_nGameMoves, 0);
    }

    // Every repeat of a held arrow is a move; the board is tested on the release,
    // which then runs the win handling.
    void heldArrowMovesOnEveryRepeatAndTheReleaseWins() {
        CGameDlg& dlg = Open();
        PlayOrdered(dlg);
        kit::testing::KeyPress(dlg, Qt::Key_Right);
        // With the first press that makes four tries: the blank goes from column 3 to 2, 1 and 0,
        // and the fourth finds the edge and counts no move.
        for (int i = 0; i < 3; ++i) kit::testing::KeyPress(dlg, Qt::Key_Right, {}, {}, true);
        QCOMPARE(dlg.Game().m_field.m_nBlankCol, 0);  // the last repeat found no tile left of the blank
        QCOMPARE(dlg.Game().m_nGameMoves, 3);
        kit::testing::KeyRelease(dlg, Qt::Key_Right);
        QCOMPARE(dlg.Game().m_bRunning, 1);
        kit::testing::KeyPress(dlg, Qt::Key_Left);
        kit::testing::KeyPress(dlg, Qt::Key_Left, {}, {}, true);
        kit::testing::KeyPress(dlg, Qt::Key_Left, {}, {}, true);
        QCOMPARE(dlg.Game().m_field.m_nBlankCol, 3);
        QCOMPARE(dlg.Game().m_nGameMoves, 6);
        QVERIFY(dlg.Game().m_field.IsSolved(4));
        QCOMPARE(dlg.Game().m_bRunning, 1);  // ordered, but not tested before the release
        bool congratulated = false;
        kit::testing::OnNextModal([&](CDialog& d) {
            congratulated = true;
            kit::testing::TypeText(d, "Keys");
            kit::testing::KeyPress(d, Qt::Key_Return);
        });
        kit::testing::KeyRelease(dlg, Qt::Key_Left);
        QVERIFY(congratulated);
        QCOMPARE(dlg.Game().m_bRunning, 0);
        QCOMPARE(dlg.Game().m_nGameMoves, 6);
        QCOMPARE(dlg.Game().m_listResults.m_resMoves[1].m_aName[0], CString("Keys"));
    }

    // A game started, played and won with keys only (a short training deal).
    void wholeGameFromTheKeyboard() {
        CGameDlg& dlg = Open();
        // Set before G, because the deal takes its size and length from the parameters.
        dlg.Game().ApplyParameters(1, 3);
        kit::testing::KeyPress(dlg, Qt::Key_G);
        kit::testing::KeyRelease(dlg, Qt::Key_G);
        QCOMPARE(dlg.Game().m_bRunning, 1);
        const std::vector<int> keys = ArrowsToSolve(dlg.Game().m_field, 3, 4);
        // An empty list is fine only for a board dealt in order; otherwise the search found no way
        // within 4 moves.
        QVERIFY(!keys.empty() || dlg.Game().m_field.IsSolved(3));
        for (int key : keys) {
            kit::testing::KeyPress(dlg, key);
            // The win is tested on the release, so each press needs its own.
            kit::testing::KeyRelease(dlg, key);
        }
        QCOMPARE(dlg.Game().m_nGameMoves, int(keys.size()));
        QCOMPARE(dlg.Game().m_bRunning, 0);
        QVERIFY(!kit::testing::IsTimerSet(dlg, 1));
    }

    void arrowsThatChangeNothing() {
        CGameDlg& dlg = Open();
        kit::testing::KeyPress(dlg, Qt::Key_Left);  // title state: no board yet
        kit::testing::KeyRelease(dlg, Qt::Key_Left);
        QCOMPARE(dlg.Game().m_bTitle, 1);
        dlg.OnNewBoard();  // ordered board, no game
        // With the blank at (3, 3), Left and Up have no tile to move, but Right and Down do. For
        // those two only the missing game holds the tile back.
        for (const Arrow& a : kArrows) {
            kit::testing::KeyPress(dlg, a.key);
            kit::testing::KeyRelease(dlg, a.key);
        }
        QCOMPARE(dlg.Game().m_field.m_nBlankCol, 3);
        QCOMPARE(dlg.Game().m_field.m_nBlankRow, 3);
        QCOMPARE(dlg.Game().m_nGameMoves, 0);
        // While a dialog is open the main window takes no key.
        dlg.OnNewGame();
        const CField dealt = dlg.Game().m_field;
        bool ran = false;
        // The keys go to the main window and not to the dialog d, as the test is whether the
        // window behind takes them.
        kit::testing::OnNextModal([&](CDialog& d) {
            for (const Arrow& a : kArrows) {
                kit::testing::KeyPress(dlg, a.key);
                kit::testing::KeyRelease(dlg, a.key);
            }
            ran = true;
            d.EndDialog(IDCANCEL);
        });
        dlg.OnHelpControls();
        QVERIFY(ran);
        QCOMPARE(dlg.Game().m_nGameMoves, 0);
        QCOMPARE(dlg.Game().m_field.m_nBlankCol, dealt.m_nBlankCol);
        QCOMPARE(dlg.Game().m_field.m_nBlankRow, dealt.m_nBlankRow);
    }

    void slotPressedOutsideReleaseStaysPressed() {
        CGameDlg& dlg = Open();
        kit::testing::MouseDown(dlg, dlg.m_rectSlot[4].CenterPoint());
        // The point (5, 5) lies outside the slot, so the slot never sees its release.
        kit::testing::MouseUp(dlg, {5, 5});
        QCOMPARE(dlg.Game().m_bSlotPressed[4], 1);
        QImage img = kit::testing::RenderClient(dlg, false);
        // The corner pixel is the grey edge of a pressed slot. The mask drops the alpha byte,
        // which pixel() fills in.
        QCOMPARE(img.pixel(dlg.m_rectSlot[4].left, dlg.m_rectSlot[4].top) & 0xFFFFFF, Rgb(128, 128, 128) & 0xFFFFFF);
        kit::testing::Click(dlg, dlg.m_rectSlot[4].CenterPoint());
        QCOMPARE(dlg.Game().m_bSlotPressed[4], 0);
        QCOMPARE(dlg.Game().m_bSlotUsed[4], 0);  // free slot, no game: nothing parked
    }

    void tilePressesThatMustNotMove() {
        CGameDlg& dlg = Open();
        dlg.OnNewBoard();
        // A shuffle of 0 steps keeps the order and only marks the neighbours, so the mark alone
        // must not be enough to move a tile.
        dlg.Game().m_field.Shuffle(0, dlg.Game().m_random);  // neighbours movable, yet no game runs
        Click(dlg.Game().m_field.Cell(2, 3).m_rect);
        QVERIFY(dlg.Game().m_field.IsSolved(4));
        QCOMPARE(dlg.Game().m_nGameMoves, 0);

        dlg.OnNewGame();
        const int bc = dlg.Game().m_field.m_nBlankCol, br = dlg.Game().m_field.m_nBlankRow;
        // Stays on the board for each blank column: 0 gives 2, 1 gives 3, 2 gives 0 and 3 gives 1.
        const int c = bc >= 2 ? bc - 2 : bc + 2;  // two cells away: not next to the blank
        const CField before = dlg.Game().m_field;
        Click(dlg.Game().m_field.Cell(c, br).m_rect);
        QCOMPARE(dlg.Game().m_nGameMoves, 0);
        QCOMPARE(dlg.Game().m_field.m_nBlankCol, before.m_nBlankCol);
        QVERIFY(dlg.Game().m_field.Cell(c, br) == before.Cell(c, br));
    }

    void parkAndResumeThroughTheButtons() {
        CGameDlg& dlg = Open();
        dlg.OnNewGame();
        // Brings the clock to 1, so that the check after resuming can tell a restored clock from
        // one started at 0.
        QVERIFY(TickSecond(dlg));
        const CField dealt = dlg.Game().m_field;
        Click(dlg.m_rectSlot[5]);
        QCOMPARE(dlg.Game().m_bSlotUsed[5], 1);
        QCOMPARE(dlg.Game().m_bRunning, 0);
        QVERIFY(std::filesystem::exists("GamesFiles/Game6.GM"));
        Click(dlg.m_rectSlot[5]);
        QCOMPARE(dlg.Game().m_bRunning, 1);
        QCOMPARE(dlg.Game().m_strClock, CString("1"));
        QVERIFY(kit::testing::IsTimerSet(dlg, 1));
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) QCOMPARE(dlg.Game().m_field.Cell(c, r).m_nTile, dealt.Cell(c, r).m_nTile);
    }

    // Whatever a step changes on screen is repainted: painting just what it
    // invalidated over the picture before it gives the picture a whole paint gives.
    void everyChangeIsRepainted() {
        ParkNearlySolvedGame(3, 5, 57);
        CGameDlg& dlg = Open();
        QImage shown = kit::testing::RenderClient(dlg, false);
        // Paints what opening the window left invalid, so that the first step is judged by its own
        // changes.
        kit::testing::RenderUpdate(dlg, shown);
        // A click is three steps (the pointer there, the press, the release) and a key two:
        // what one shows must not wait for the next.
        std::vector<std::pair<QString, std::function<void()>>> steps;
        // The place is a function and not a rectangle, since it is known only when the step runs:
        // which tile lies beside the blank depends on the steps before.
        auto click = [&](const char* what, std::function<CRect()> where) {
            // Shared by the three steps, so that the press and the release hit the point the
            // pointer moved to, even when the press has already moved the tile away.
            auto at = std::make_shared<CPoint>();
            steps.push_back({QString("the pointer onto %1").arg(what), [&dlg, at, where] {
                                 *at = where().CenterPoint();
                                 kit::testing::MouseMove(dlg, *at);
                             }});
            steps.push_back({QString("the press of %1").arg(what), [&dlg, at] { kit::testing::MouseDown(dlg, *at); }});
            steps.push_back({QString("the release of %1").arg(what), [&dlg, at] { kit::testing::MouseUp(dlg, *at); }});
        };
        auto key = [&](const char* what, int k) {
            steps.push_back({QString("%1 down").arg(what), [&dlg, k] { kit::testing::KeyPress(dlg, k); }});
            steps.push_back({QString("%1 up").arg(what), [&dlg, k] { kit::testing::KeyRelease(dlg, k); }});
        };
        auto step = [&](const char* what, std::function<void()> f) { steps.push_back({what, std::move(f)}); };
        auto button = [&dlg](int b) { return [&dlg, b] { return dlg.m_rectButton[b]; }; };
        auto slot = [&dlg](int k) { return [&dlg, k] { return dlg.m_rectSlot[k]; }; };
        // Gives the first movable tile, going down each column from the left.
        auto tile = [&dlg] {
            const CField& f = dlg.Game().Field();
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    if (f.Cell(c, r).m_bMovable) return f.Cell(c, r).m_rect;
            return CRect();
        };
        const CPoint kEmpty{150, 150};  // in the hidden results panel: nothing there acts on a move
        step("the pointer onto И",
             [&] { kit::testing::MouseMove(dlg, dlg.m_rectButton[CGameDlg::kButtonGame].CenterPoint()); });
        step("the pointer off И", [&] { kit::testing::MouseMove(dlg, kEmpty); });
        click("И, a deal", button(CGameDlg::kButtonGame));
        // A failed QVERIFY leaves only this lambda. The test is marked as failed, but the loop
        // over the steps goes on.
        step("a tick", [&] { QVERIFY(TickSecond(dlg)); });
        step("a second tick", [&] { QVERIFY(TickSecond(dlg)); });
        click("a tile beside the blank", tile);
        key("Left", Qt::Key_Left);
        key("Up", Qt::Key_Up);
        key("Right", Qt::Key_Right);
        key("Down", Qt::Key_Down);
        click("Р, the moves table", button(CGameDlg::kButtonResults));
        click("the panel, its detail", [&dlg] { return dlg.m_rectResults; });
        key("S, the time table", Qt::Key_S);
        click("С, the panel hidden", button(CGameDlg::kButtonHide));
        click("slot 6, the game parked", slot(5));
        click("slot 6, resumed", slot(5));
        // Slot 3 holds the game parked at the top of the test, so this resumes one game while
        // another is running.
        click("slot 3, resumed over it", slot(2));
        click("П, the ordered board", button(CGameDlg::kButtonBoard));
        key("G, a deal", Qt::Key_G);
        for (const auto& [name, run] : steps) {
            run();
            // The picture is carried from step to step and gets only the invalidated parts, so an
            // area that a step forgot keeps its old pixels and differs from the whole paint.
            kit::testing::RenderUpdate(dlg, shown);
            const QImage whole = kit::testing::RenderClient(dlg, false);
            int differ = 0;
            QString first;
            // Counts all differing pixels but describes only the first, which is enough to find
            // the area.
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x)
                    if (shown.pixel(x, y) != whole.pixel(x, y) && differ++ == 0)
                        first = QString("(%1, %2) shows %3, a whole paint %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(Describe(shown.pixel(x, y)))
                                    .arg(Describe(whole.pixel(x, y)));
            // Ends the test at the first bad step, as the stale pixels would stay in the picture
            // and blame the later ones.
            QVERIFY2(differ == 0,
                     qPrintable(QString("after %1: %2 pixels not repainted; %3").arg(name).arg(differ).arg(first)));
        }
        // Confirms that the script took effect: the last step dealt a game, and resuming slot 3
        // emptied it.
        QVERIFY(dlg.Game().IsRunning());
        QVERIFY(!dlg.Game().IsSlotUsed(2));
    }
};

// Makes a main function with a QApplication, which the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PlayTest)
#include "play_test.moc"
