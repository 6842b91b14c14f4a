// Playing through the real main window: mouse, keys, slots and a won game.
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

#include "WindowTestSupport.h"
#include "kit/App.h"
#include "kit/Testing.h"
#include "res/Resource.h"
#include "storage/Slots.h"
#include "tests/support/ParkedGame.h"
#include "leaderboard/CongratsDlg.h"
#include "ui/main/GameDlg.h"

namespace {

CPoint Centre(const CRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

bool FileHas(const std::filesystem::path& path, const std::string& bytes) {
    const auto data = ReadFileBytes(path);
    return std::string(data.begin(), data.end()).find(bytes) != std::string::npos;
}

}  // namespace

class PlayTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScopedWorkDir> m_dir;
    std::unique_ptr<CGameDlg> m_dlg;

    CGameDlg& Open() {
        m_dlg = OpenMainWindow();
        kit::testing::RenderClient(*m_dlg, false);  // lays out the regions
        return *m_dlg;
    }
    void Click(const CRect& r) { kit::testing::Click(*m_dlg, Centre(r)); }

private slots:
    void init() { m_dir = std::make_unique<ScopedWorkDir>(); }
    void cleanup() {
        if (m_dlg) m_dlg->DestroyWindow();
        m_dlg.reset();
        AfxGetApp()->m_pMainWnd = nullptr;
        m_dir.reset();
    }

    void winFromAParkedGameRecordsTheName() {
        ParkNearlySolvedGame(3, 5, 57);
        CGameDlg& dlg = Open();
        QCOMPARE(dlg.m_bSlotUsed[2], 1);
        Click(dlg.m_rectSlot[2]);  // resume
        QCOMPARE(dlg.m_bRunning, 1);
        QCOMPARE(dlg.m_strClock, CString("57"));
        QVERIFY(!std::filesystem::exists("GamesFiles/Game3.GM"));

        int shownTotal = -1, shownMoves = -1;
        kit::testing::OnNextModal([&](CDialog& d) {
            auto& congrats = static_cast<CCongratsDlg&>(d);
            shownTotal = congrats.m_nPlaceTotal;
            shownMoves = congrats.m_nPlaceMoves;
            kit::testing::TypeText(d, QString::fromUtf8("Вася"));
            kit::testing::KeyPress(d, Qt::Key_Return);
        });
        Click(dlg.m_field.Cell(3, 3).m_rect);  // the last move; the release finds it solved
        QCOMPARE(dlg.m_bRunning, 0);
        QCOMPARE(dlg.m_nGameMoves, 6);
        QCOMPARE(shownTotal, 1);  // 63 beats every default total of 4 x 4
        QCOMPARE(shownMoves, 1);
        QVERIFY(FileHas("GamesFiles/Results.RES", "\x04\xC2\xE0\xF1\xFF"));
        QCOMPARE(dlg.m_listResults.m_resTotal[1].m_aName[0], Cyr("Вася"));
        // The panel shows the total table (best place, total before moves) with row 1 blue.
        QCOMPARE(dlg.m_bViewTotal, 1);
        QCOMPARE(dlg.m_nLastPlaceTotal, 1);
        const QImage img = kit::testing::RenderClient(dlg, false);
        QVERIFY(CountNear(img, CRect(20, 115, 265, 130), Rgb(0, 0, 255)) > 20);
        QCOMPARE(CountNear(img, CRect(20, 130, 265, 270), Rgb(0, 0, 255)), 0);
    }

    void escapeWithdrawsTheResult() {
        ParkNearlySolvedGame(1, 5, 57);
        CGameDlg& dlg = Open();
        const CResults before = dlg.m_listResults.m_resTotal[1];
        const auto fileBefore = ReadFileBytes("GamesFiles/Results.RES");
        Click(dlg.m_rectSlot[0]);
        bool shown = false;
        kit::testing::OnNextModal([&](CDialog& d) {
            shown = true;
            kit::testing::TypeText(d, "Nobody");
            kit::testing::KeyPress(d, Qt::Key_Escape);
        });
        Click(dlg.m_field.Cell(3, 3).m_rect);
        QVERIFY(shown);
        for (int e = 0; e < 10; ++e) {
            QCOMPARE(dlg.m_listResults.m_resTotal[1].m_aName[e], before.m_aName[e]);
            QCOMPARE(dlg.m_listResults.m_resTotal[1].m_aTotal[e], before.m_aTotal[e]);
        }
        QVERIFY(ReadFileBytes("GamesFiles/Results.RES") == fileBefore);
        QCOMPARE(dlg.m_nLastPlaceTotal, 0);
    }

    void resultOutsideEveryTableShowsNothing() {
        ParkNearlySolvedGame(1, 100000, 100000);
        CGameDlg& dlg = Open();
        const auto fileBefore = ReadFileBytes("GamesFiles/Results.RES");
        Click(dlg.m_rectSlot[0]);
        bool shown = false;
        kit::testing::OnNextModal([&](CDialog& d) {
            shown = true;
            d.EndDialog(IDOK);
        });
        Click(dlg.m_field.Cell(3, 3).m_rect);
        QCOMPARE(dlg.m_bRunning, 0);
        QVERIFY(!shown);
        QVERIFY(ReadFileBytes("GamesFiles/Results.RES") == fileBefore);
        CDialog spare(IDD_TITLE);  // takes the unused hook, so no later test inherits it
        spare.DoModal();
        QVERIFY(shown);
    }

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
        dlg.OnResults();
        dlg.NameResult(CString("X"), CPlaces{total, moves, time});
        QCOMPARE(dlg.m_bViewTotal, view == 0 ? 1 : 0);
        QCOMPARE(dlg.m_bViewMoves, view == 1 ? 1 : 0);
        QCOMPARE(dlg.m_bViewTime, view == 2 ? 1 : 0);
        QCOMPARE(dlg.m_bViewDetail, 0);
    }

    void boardButtonActsOnThePressParametersOnTheRelease() {
        CGameDlg& dlg = Open();
        dlg.OnNewGame();
        const CPoint board = Centre(dlg.m_rectButton[CGameDlg::kButtonBoard]);
        kit::testing::MouseDown(dlg, board);
        QCOMPARE(dlg.m_bRunning, 0);  // ended on the press
        QVERIFY(dlg.m_field.IsSolved(4));
        kit::testing::MouseUp(dlg, board);

        const CPoint params = Centre(dlg.m_rectButton[CGameDlg::kButtonParams]);
        bool opened = false;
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
        const uint32_t steps = dlg.m_nSteps;
        kit::testing::KeyPress(dlg, Qt::Key_G);
        QCOMPARE(dlg.m_nSteps, steps + 1);
        for (int i = 0; i < 5; ++i) kit::testing::KeyPress(dlg, Qt::Key_G, {}, "g", true);
        kit::testing::KeyRelease(dlg, Qt::Key_G);
        QCOMPARE(dlg.m_nSteps, steps + 1);
        QCOMPARE(dlg.m_bPressed[CGameDlg::kButtonGame], 0);
        // The same physical key under a Russian layout ("П" on G).
        kit::testing::KeyPress(dlg, 0x041F, {}, QString::fromUtf8("п"));
        kit::testing::KeyRelease(dlg, 0x041F, {}, QString::fromUtf8("п"));
        QCOMPARE(dlg.m_nSteps, steps + 2);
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
        dlg.OnResults();
        std::vector<int32_t> dealt;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) dealt.push_back(dlg.m_field.Cell(c, r).m_nTile);
        const uint32_t steps = dlg.m_nSteps;
        bool opened = false;
        kit::testing::OnNextModal([&](CDialog& d) {
            opened = true;
            d.EndDialog(IDCANCEL);
        });
        kit::testing::KeyPress(dlg, key, Qt::AltModifier, text);
        kit::testing::KeyRelease(dlg, key, Qt::AltModifier, text);
        QCOMPARE(dlg.m_bRunning, 1);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) QCOMPARE(dlg.m_field.Cell(c, r).m_nTile, dealt[size_t(c * 4 + r)]);
        QCOMPARE(dlg.m_nSteps, steps);
        QCOMPARE(dlg.m_bViewTotal, 1);
        for (int b = 0; b < CGameDlg::kButtons; ++b) QCOMPARE(dlg.m_bShown[b], 0);
        QVERIFY(!opened);
        kit::testing::ForgetNextModal();  // not left for a later test
    }

    void altWithAMnemonicOpensItsMenu() {
        CGameDlg& dlg = Open();
        QTRY_COMPARE(QApplication::activeWindow(), kit::testing::FrameWidget(dlg));
        dlg.OnNewGame();
        kit::testing::KeyPress(dlg, 0x0413, Qt::AltModifier, QString::fromUtf8("г"));  // "И&гра"
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->title(), QString::fromUtf8("И&гра"));
        menu->close();
        kit::testing::KeyRelease(dlg, 0x0413, Qt::AltModifier, QString::fromUtf8("г"));
        QCOMPARE(dlg.m_bRunning, 1);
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
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            ++boxes;
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
        closer.start(10);
        int focusAfterBox = 0;  // the control of the dialog that has the keyboard after its box
        kit::testing::OnNextModal([&](CDialog& d) {
            QWidget* own = kit::testing::FrameWidget(d);
            (void)QTest::qWaitFor([own] { return QApplication::activeWindow() == own; });  // up, as a user sees it
            d.SetDlgItemText(IDC_STEPS, CString(steps.toLatin1().constData()));
            kit::testing::KeyPress(d, Qt::Key_Return);
            kit::testing::KeyRelease(d, Qt::Key_Return);
            if (inDialog) {
                if (QTest::qWaitFor([own] { return QGuiApplication::focusWindow() == own->windowHandle(); }))
                    if (CWnd* f = CWnd::FromHandle(QApplication::focusWidget())) focusAfterBox = f->GetDlgCtrlID();
                d.EndDialog(IDCANCEL);
            }
        });
        dlg.OnParameters();
        QCOMPARE(boxes, 1);
        if (inDialog) QCOMPARE(focusAfterBox, IDC_STEPS);
        QTRY_COMPARE(QGuiApplication::focusWindow(), mainFrame->windowHandle());
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_G);
        QCOMPARE(dlg.m_bRunning, 1);
    }

    void keyOverTheHoveredButtonDoesNothing() {
        CGameDlg& dlg = Open();
        dlg.OnNewBoard();
        kit::testing::MouseMove(dlg, Centre(dlg.m_rectButton[CGameDlg::kButtonGame]));
        kit::testing::KeyPress(dlg, Qt::Key_G);
        kit::testing::KeyRelease(dlg, Qt::Key_G);
        QCOMPARE(dlg.m_bRunning, 0);
        // C over "В" still opens the parameters on key-up.
        kit::testing::MouseMove(dlg, Centre(dlg.m_rectButton[CGameDlg::kButtonParams]));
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

    void slotPressedOutsideReleaseStaysPressed() {
        CGameDlg& dlg = Open();
        kit::testing::MouseDown(dlg, Centre(dlg.m_rectSlot[4]));
        kit::testing::MouseUp(dlg, {5, 5});
        QCOMPARE(dlg.m_bSlotPressed[4], 1);
        QImage img = kit::testing::RenderClient(dlg, false);
        QCOMPARE(img.pixel(dlg.m_rectSlot[4].left, dlg.m_rectSlot[4].top) & 0xFFFFFF, Rgb(128, 128, 128) & 0xFFFFFF);
        kit::testing::Click(dlg, Centre(dlg.m_rectSlot[4]));
        QCOMPARE(dlg.m_bSlotPressed[4], 0);
        QCOMPARE(dlg.m_bSlotUsed[4], 0);  // free slot, no game: nothing parked
    }

    void tilePressesThatMustNotMove() {
        CGameDlg& dlg = Open();
        dlg.OnNewBoard();
        dlg.m_field.Shuffle(0, dlg.m_random);  // neighbours movable, yet no game runs
        Click(dlg.m_field.Cell(2, 3).m_rect);
        QVERIFY(dlg.m_field.IsSolved(4));
        QCOMPARE(dlg.m_nGameMoves, 0);

        dlg.OnNewGame();
        const int bc = dlg.m_field.m_nBlankCol, br = dlg.m_field.m_nBlankRow;
        const int c = bc >= 2 ? bc - 2 : bc + 2;  // two cells away: not next to the blank
        const CField before = dlg.m_field;
        Click(dlg.m_field.Cell(c, br).m_rect);
        QCOMPARE(dlg.m_nGameMoves, 0);
        QCOMPARE(dlg.m_field.m_nBlankCol, before.m_nBlankCol);
        QVERIFY(dlg.m_field.Cell(c, br) == before.Cell(c, br));
    }

    void parkAndResumeThroughTheButtons() {
        CGameDlg& dlg = Open();
        dlg.OnNewGame();
        dlg.OnTimer(1);
        const CField dealt = dlg.m_field;
        Click(dlg.m_rectSlot[5]);
        QCOMPARE(dlg.m_bSlotUsed[5], 1);
        QCOMPARE(dlg.m_bRunning, 0);
        QVERIFY(std::filesystem::exists("GamesFiles/Game6.GM"));
        Click(dlg.m_rectSlot[5]);
        QCOMPARE(dlg.m_bRunning, 1);
        QCOMPARE(dlg.m_strClock, CString("1"));
        QVERIFY(kit::testing::IsTimerSet(dlg, 1));
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) QCOMPARE(dlg.m_field.Cell(c, r).m_nTile, dealt.Cell(c, r).m_nTile);
    }
};

QTEST_MAIN(PlayTest)
#include "play_test.moc"
