// SPDX-License-Identifier: MIT
// Message tables, default processing, the error dispatcher, timers, input and invalidation.
#include <QtTest>
#include <new>

#include "Support.h"
#include "base/Exceptions.h"

namespace {

// Sends commands, messages, input and timer ticks to a dialog whose message map is two levels
// deep, and checks which handlers ran, in what order and with what arguments. The handlers append
// to one shared list, `log`, or throw, so a test acts on the dialog and then compares the list. A
// lookup starts in the derived map, falls back to the base map and then to that of CDialog. Each
// test gets a new dialog with an empty log; tests with a second phase clear it by hand. The
// invalidation test uses a paint probe of its own and compares pixels instead.
class CBaseDlg : public CDialog {
public:
    CBaseDlg() : CDialog(PlainTemplate()) {}
    QStringList log;
    void OnShared() { log << "base-shared"; }
    void OnBaseOnly() { log << "base-only"; }
    // Does not call CDialog::OnOK, so the log entry is the trace that IDOK leaves.
    void OnOK() override { log << "OnOK"; }
    const CMessageMap* GetMessageMap() const override {
        // Built on the first call and shared by the instances. Id 100 is also in the derived map,
        // which must hide this entry; 102 is here alone, so it can be found only by falling back.
        static const CMessageMap map(CDialog::GetMessageMap(), {
                                                                   OnCommand(100, &CBaseDlg::OnShared),
                                                                   OnCommand(102, &CBaseDlg::OnBaseOnly),
                                                               });
        return &map;
    }
};

class CDerivedDlg : public CBaseDlg {
public:
    // OnFirst and OnSecond are both mapped to id 100; the log tells which of the two entries was
    // taken.
    void OnFirst() { log << "derived-first"; }
    void OnSecond() { log << "derived-second"; }
    // Gets the id that matched, so one handler can serve 200 to 209: command 205 logs "range-205".
    void OnRange(UINT id) { log << QString("range-%1").arg(id); }
    // Logs before it hands the message on with Default(), so a test can check both that the
    // handler ran and that default processing followed it.
    void OnClose() {
        log << "close";
        Default();
    }
    void OnTimer(uintptr_t id) { log << QString("timer-%1").arg(id); }
    void OnLButtonDown(UINT, CPoint p) { log << QString("ldown %1,%2").arg(p.x).arg(p.y); }
    void OnLButtonUp(UINT, CPoint p) { log << QString("lup %1,%2").arg(p.x).arg(p.y); }
    void OnRButtonDown(UINT, CPoint p) { log << QString("rdown %1,%2").arg(p.x).arg(p.y); }
    void OnMouseMove(UINT, CPoint p) { log << QString("move %1,%2").arg(p.x).arg(p.y); }
    // The repeat count and the KF_REPEAT bit are logged apart: a held F gives "down F 1 rep", one
    // repeat per message with the bit set.
    void OnKeyDown(UINT c, UINT n, UINT f) {
        log << QString("down %1 %2 %3").arg(QChar(c)).arg(n).arg((f & KF_REPEAT) ? "rep" : "new");
    }
    void OnKeyUp(UINT c, UINT, UINT) { log << QString("up %1").arg(QChar(c)); }
    // The path is passed twice, inside the text and as the file name; the box is expected to show
    // the text unchanged.
    void OnThrowFile() {
        throw CFileException("Cannot write the file GamesFiles/Results.RES.", "GamesFiles/Results.RES");
    }
    void OnThrowMemory() { throw std::bad_alloc(); }
    void OnThrowOther() { throw std::runtime_error("other failure"); }
    const CMessageMap* GetMessageMap() const override {
        // The parent map is fetched with a qualified call, which is not virtual. An unqualified
        // GetMessageMap() would enter this function again while its static is still being built.
        // The order of the two entries for 100 matters, since the first one has to win.
        static const CMessageMap map(CBaseDlg::GetMessageMap(), {
                                                                    OnCommand(100, &CDerivedDlg::OnFirst),
                                                                    OnCommand(100, &CDerivedDlg::OnSecond),
                                                                    OnCommandRange(200, 209, &CDerivedDlg::OnRange),
                                                                    OnMsg<WM_CLOSE>(&CDerivedDlg::OnClose),
                                                                    OnMsg<WM_TIMER>(&CDerivedDlg::OnTimer),
                                                                    OnMsg<WM_LBUTTONDOWN>(&CDerivedDlg::OnLButtonDown),
                                                                    OnMsg<WM_LBUTTONUP>(&CDerivedDlg::OnLButtonUp),
                                                                    OnMsg<WM_RBUTTONDOWN>(&CDerivedDlg::OnRButtonDown),
                                                                    OnMsg<WM_MOUSEMOVE>(&CDerivedDlg::OnMouseMove),
                                                                    OnMsg<WM_KEYDOWN>(&CDerivedDlg::OnKeyDown),
                                                                    OnMsg<WM_KEYUP>(&CDerivedDlg::OnKeyUp),
                                                                    OnCommand(300, &CDerivedDlg::OnThrowFile),
                                                                    OnCommand(301, &CDerivedDlg::OnThrowMemory),
                                                                    OnCommand(302, &CDerivedDlg::OnThrowOther),
                                                                });
        return &map;
    }
};

}  // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each data row, so rows
// cannot see each other's log. A slot ending in _data supplies the rows for the slot of the same
// name.
class WndTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dlg = std::make_unique<CDerivedDlg>();
        // When this check fails, Qt Test does not run the test body, so the tests can count on a
        // created window.
        QVERIFY(dlg->Create());
    }
    void cleanup() { dlg.reset(); }

    void tableOrderAndFallback_data();
    void tableOrderAndFallback();
    void closeDefaultEndsWithCancel();
    void errorDispatcherReportsAndGoesOn_data();
    void errorDispatcherReportsAndGoesOn();
    void timersPerId();
    void mouseInClientCoordinates();
    void virtualKeys_data();
    void virtualKeys();
    void autoRepeatFolding();
    void invalidationErasesJustTheRegion();

private:
    std::unique_ptr<CDerivedDlg> dlg;
};

void WndTest::tableOrderAndFallback_data() {
    QTest::addColumn<UINT>("id");
    QTest::addColumn<QStringList>("expected");
    // Id 100 has three entries, two derived and one base. A single logged line shows that the
    // search stops at the first match.
    QTest::newRow("first entry of the derived table wins") << 100u << QStringList{"derived-first"};
    QTest::newRow("base table when derived has none") << 102u << QStringList{"base-only"};
    QTest::newRow("range passes the id") << 205u << QStringList{"range-205"};
    // The cast is needed because the column holds UINT and Qt Test checks the type of each value
    // put into a row.
    QTest::newRow("IDOK not in a table runs OnOK") << UINT(IDOK) << QStringList{"OnOK"};
    QTest::newRow("unknown command does nothing") << 555u << QStringList{};
}

void WndTest::tableOrderAndFallback() {
    QFETCH(UINT, id);
    QFETCH(QStringList, expected);
    dlg->SendCommand(id);
    // Comparing the whole list also catches a second handler that ran when it should not have.
    QCOMPARE(dlg->log, expected);
}

void WndTest::closeDefaultEndsWithCancel() {
    dlg->SendMessage(WM_CLOSE);
    QCOMPARE(dlg->log, QStringList{"close"});
    QCOMPARE(dlg->m_nModalResult, IDCANCEL);
    // The system menu's close item goes the same way.
    dlg->log.clear();
    // Without this reset the last check would pass on the value left by the first close.
    dlg->m_nModalResult = 0;
    QVERIFY(kit::testing::TriggerSystemMenuItem(*dlg, SC_CLOSE));
    QCOMPARE(dlg->log, QStringList{"close"});
    QCOMPARE(dlg->m_nModalResult, IDCANCEL);
}

void WndTest::errorDispatcherReportsAndGoesOn_data() {
    QTest::addColumn<UINT>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<UINT>("icon");
    QTest::newRow("file exception") << 300u << "Cannot write the file GamesFiles/Results.RES." << MB_ICONSTOP;
    QTest::newRow("out of memory") << 301u << "Out of memory." << MB_ICONEXCLAMATION;
    QTest::newRow("other exception") << 302u << "other failure" << MB_ICONSTOP;
}

void WndTest::errorDispatcherReportsAndGoesOn() {
    QFETCH(UINT, id);
    QFETCH(QString, text);
    QFETCH(UINT, icon);
    // Has to be in place before the command is sent, because the box is raised while SendCommand
    // runs.
    kit::testing::MessageBoxRecorder boxes;
    dlg->SendCommand(id);
    // QCOMPARE leaves the test when it fails, so the reads of calls[0] below cannot run past an
    // empty list.
    QCOMPARE(boxes.calls.size(), size_t(1));
    QCOMPARE(boxes.calls[0].text, text);
    QCOMPARE(boxes.calls[0].caption, QString("Tilvara"));
    // The type also carries button bits, so it is masked down to the icon before the comparison.
    QCOMPARE(boxes.calls[0].type & MB_ICONMASK, icon);
    dlg->SendCommand(102);  // the next event is handled as usual
    // The throwing handlers log nothing, so the one entry comes from the second command.
    QCOMPARE(dlg->log, QStringList{"base-only"});
}

void WndTest::timersPerId() {
    using namespace kit::testing;
    // A period of 1000 ms is long enough for FireTimer, not the clock, to produce the tick of
    // timer 1 before it is killed.
    dlg->SetTimer(1, 1000);
    dlg->SetTimer(2, 1);
    QCOMPARE(TimerPeriod(*dlg, 1), 1000u);
    QVERIFY(FireTimer(*dlg, 1));
    QCOMPARE(dlg->log, QStringList{"timer-1"});
    QVERIFY(dlg->KillTimer(1));
    QVERIFY(!IsTimerSet(*dlg, 1));
    // Once a timer is gone, both firing it and killing it again report false.
    QVERIFY(!FireTimer(*dlg, 1));
    QVERIFY(!dlg->KillTimer(1));
    // Timer 2 keeps running and arrives through the event loop with its own id.
    QTRY_VERIFY(dlg->log.contains("timer-2"));
    QCOMPARE(dlg->log.count("timer-1"), 1);  // killed: never again
    dlg->KillTimer(2);
}

void WndTest::mouseInClientCoordinates() {
    using namespace kit::testing;
    MouseMove(*dlg, {30, 20});  // no button held: still delivered
    // The pointer is already at 30,20, so this press adds no move entry; the right press at 7,8
    // below does.
    MouseDown(*dlg, {30, 20});
    MouseUp(*dlg, {30, 20});
    MouseDown(*dlg, {7, 8}, Button::Right);  // the pointer moves there first
    QCOMPARE(dlg->log, (QStringList{"move 30,20", "ldown 30,20", "lup 30,20", "move 7,8", "rdown 7,8"}));
}

// Expected codes follow the place of the key on a Russian keyboard, not the look of the letter:
// Cyrillic Es looks like a Latin C and shares its key, but Er looks like P and sits on H. A scan
// of 0 leaves the key and the text to decide.
void WndTest::virtualKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<uint>("scan");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("vk");
    QTest::newRow("Latin F") << int(Qt::Key_F) << 0u << "f" << uint('F');
    QTest::newRow("Cyrillic A is F") << 0x0410 << 0u << QString::fromUtf8("а") << uint('F');
    QTest::newRow("Cyrillic Es is C") << 0x0421 << 0u << QString::fromUtf8("с") << uint('C');
    QTest::newRow("Cyrillic Pe is G") << 0x041F << 0u << QString::fromUtf8("п") << uint('G');
    QTest::newRow("Cyrillic Yery is S") << 0x042B << 0u << QString::fromUtf8("ы") << uint('S');
    QTest::newRow("Cyrillic Er is H") << 0x0420 << 0u << QString::fromUtf8("р") << uint('H');
    QTest::newRow("Cyrillic Ya is Z") << 0x042F << 0u << QString::fromUtf8("я") << uint('Z');
    QTest::newRow("text only") << 0 << 0u << QString::fromUtf8("й") << uint('Q');
    // The key and text alone would give C, as in the row without a scan code; keycode 41 must
    // override them and give F.
    QTest::newRow("X11 keycode wins over layout") << 0x0421 << 41u << QString::fromUtf8("с") << uint('F');
    QTest::newRow("X11 keycode H") << int(Qt::Key_H) << 43u << "h" << uint('H');
    QTest::newRow("digit") << int(Qt::Key_7) << 0u << "7" << uint('7');
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0u << "" << uint(VK_NEXT);
    QTest::newRow("Space") << int(Qt::Key_Space) << 0u << " " << uint(VK_SPACE);
}

void WndTest::virtualKeys() {
    QFETCH(int, key);
    QFETCH(uint, scan);
    QFETCH(QString, text);
    QFETCH(uint, vk);
    QCOMPARE(kit::testing::VirtualKeyFor(key, scan, text), vk);
}

void WndTest::autoRepeatFolding() {
    using namespace kit::testing;
    // A held Cyrillic key as X11 sends it: press, then release/press pairs, then the release.
    const int key = 0x0410;
    const QString t = QString::fromUtf8("а");
    KeyPress(*dlg, key, {}, t);
    // The last argument marks the event as auto-repeat. A marked release must be dropped, and the
    // marked press after it arrives as a down with the repeat bit, so six events become four log
    // entries.
    KeyRelease(*dlg, key, {}, t, true);
    KeyPress(*dlg, key, {}, t, true);
    KeyRelease(*dlg, key, {}, t, true);
    KeyPress(*dlg, key, {}, t, true);
    KeyRelease(*dlg, key, {}, t);
    QCOMPARE(dlg->log, (QStringList{"down F 1 new", "down F 1 rep", "down F 1 rep", "up F"}));
    // The same hold from a server asked for detectable auto-repeat: unmarked
    // presses and one release.
    dlg->log.clear();
    // Nothing marks these as repeats; the second and third can be told only by the missing release
    // between them.
    for (int i = 0; i < 3; ++i) KeyPress(*dlg, key, {}, t);
    KeyRelease(*dlg, key, {}, t);
    // A press after a real release must count as new, so the release has to clear the held state.
    KeyPress(*dlg, key, {}, t);
    KeyRelease(*dlg, key, {}, t);
    QCOMPARE(dlg->log, (QStringList{"down F 1 new", "down F 1 rep", "down F 1 rep", "up F", "down F 1 new", "up F"}));
}

void WndTest::invalidationErasesJustTheRegion() {
    CPaintProbe w;
    bool drawAll = true;
    // Captures drawAll by reference, so changing the flag later changes what the next paint draws.
    w.paint = [&](CDC& dc) {
        if (drawAll)
            dc.FillSolidRect(CRect(0, 0, 150, 97), RGB(255, 0, 0));
        else
            dc.FillSolidRect(CRect(12, 12, 14, 14), RGB(0, 0, 255));  // the handler runs after the erase
    };
    QVERIFY(w.Create());
    QImage img = kit::testing::RenderClient(w, false);
    QCOMPARE(Px(img, 40, 40), Q(qRgb(255, 0, 0)));
    (void)kit::testing::RenderUpdate(w, img);  // whatever the window system asked for so far

    drawAll = false;
    // The right and bottom edges are exclusive: 10 to 20 covers pixels 10 to 19, the same as
    // QRegion's 10 by 10 at 10,10. So 19,19 is erased and 20,19 stays red.
    const CRect r(10, 10, 20, 20);
    w.InvalidateRect(&r, TRUE);
    QCOMPARE(kit::testing::PendingUpdate(w), QRegion(10, 10, 10, 10));
    QVERIFY(kit::testing::PendingErase(w));
    QCOMPARE(kit::testing::RenderUpdate(w, img), QRegion(10, 10, 10, 10));
    // The handler now fills just 12 to 13 in blue, so the face colour here can come only from the
    // erase.
    QCOMPARE(Px(img, 10, 10), Rgb(kFace));
    QCOMPARE(Px(img, 19, 19), Rgb(kFace));
    QCOMPARE(Px(img, 12, 13), Q(qRgb(0, 0, 255)));
    QCOMPARE(Px(img, 20, 19), Q(qRgb(255, 0, 0)));
    QCOMPARE(Px(img, 9, 10), Q(qRgb(255, 0, 0)));
    QVERIFY(kit::testing::PendingUpdate(w).isEmpty());

    // Without erase, what was there stays under the handler's drawing.
    const CRect r2(30, 30, 40, 40);
    w.InvalidateRect(&r2, FALSE);
    QVERIFY(!kit::testing::PendingErase(w));
    kit::testing::RenderUpdate(w, img);
    // The handler still draws only its small square near 12,12, outside this rectangle, so the red
    // is left from the first paint.
    QCOMPARE(Px(img, 35, 35), Q(qRgb(255, 0, 0)));
}

QTEST_MAIN(WndTest)
#include "wnd_test.moc"
