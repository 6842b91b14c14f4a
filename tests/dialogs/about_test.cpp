// SPDX-License-Identifier: MIT
// The About box through its real window: the cat's ping-pong, the partial
// repaint of a timer step, the full repaint on expose, the timer's life.
#include <QtTest>

#include "DialogTestSupport.h"
#include "res/Resource.h"
#include "res/Templates.h"
#include "ui/dialogs/AboutDlg.h"

using namespace dlgtest;
using kit::testing::FireTimer;
using kit::testing::RenderClient;
using kit::testing::RunModal;

namespace {

const int kResources[7] = {IDB_CAT0, IDB_CAT1, IDB_CAT2, IDB_CAT3, IDB_CAT4, IDB_CAT5, IDB_CAT6};
const QPoint kOrigin(CAboutDlg::kFrameX, CAboutDlg::kFrameY);
const QRect kAnimated(240, 40, 35, 40);

QImage Frame(int frame) {
    return QImage(QString(":/bitmap/%1").arg(kResources[frame])).convertToFormat(QImage::Format_RGB32);
}

// The client pixels the cat covers, as an image of the frame's size.
QImage CatArea(const QImage& client) { return client.copy(QRect(kOrigin, QSize(69, 66))); }

}  // namespace

class AboutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterResources(); }

    void framesPingPong_data();
    void framesPingPong();
    void timerStepRepaintsOnlyEyeAndMouth();
    void everyCloseEndsAndNextOpeningRestarts_data();
    void everyCloseEndsAndNextOpeningRestarts();
};

void AboutTest::framesPingPong_data() {
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("frame");
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0, 1, 2};
    for (int n = 0; n < int(std::size(expected)); ++n) QTest::addRow("%d s", n) << n << expected[n];
    QTest::newRow("24 s") << 24 << 0;
    QTest::newRow("30 s") << 30 << 6;
}

// After n seconds the box shows the frame of the ping-pong, pixel for pixel
// the bitmap of that frame once the whole box is repainted.
void AboutTest::framesPingPong() {
    QFETCH(int, steps);
    QFETCH(int, frame);
    CAboutDlg dlg;
    dlg.Create();
    QVERIFY(kit::testing::IsTimerSet(dlg, CAboutDlg::kTimerId));
    QCOMPARE(kit::testing::TimerPeriod(dlg, CAboutDlg::kTimerId), 1000u);
    for (int i = 0; i < steps; ++i) QVERIFY(FireTimer(dlg, CAboutDlg::kTimerId));
    QCOMPARE(dlg.m_frame, frame);
    QCOMPARE(CatArea(RenderClient(dlg)), Frame(frame));
    dlg.DestroyWindow();
}

// A step invalidates just (240, 40)–(275, 80): outside it the client stays as
// the last full paint left it (a marker pixel shows that), until an expose
// repaints the whole frame.
void AboutTest::timerStepRepaintsOnlyEyeAndMouth() {
    CAboutDlg dlg;
    dlg.Create();
    QImage img = RenderClient(dlg);
    QCOMPARE(CatArea(img), Frame(0));
    const QPoint marker(235, 20);  // on the cat, outside the animated rectangle
    const QRgb magenta = Rgb(255, 0, 255);
    img.setPixel(marker, magenta);
    for (int i = 1; i <= 6; ++i) {
        QVERIFY(FireTimer(dlg, CAboutDlg::kTimerId));
        QCOMPARE(kit::testing::PendingUpdate(dlg), QRegion(kAnimated));
        QVERIFY(kit::testing::PendingErase(dlg));
        kit::testing::RenderUpdate(dlg, img);
        QCOMPARE(img.copy(kAnimated), Frame(i).copy(kAnimated.translated(-kOrigin)));
        QCOMPARE(At(img, marker.x(), marker.y()), magenta);
    }
    QCOMPARE(CatArea(RenderClient(dlg)), Frame(6));
    dlg.DestroyWindow();
}

void AboutTest::everyCloseEndsAndNextOpeningRestarts_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("close box") << QString("close") << IDCANCEL;
    QTest::newRow("OK") << QString("ok") << IDOK;
    QTest::newRow("Enter") << QString("enter") << IDOK;
    QTest::newRow("Escape") << QString("escape") << IDCANCEL;
}

void AboutTest::everyCloseEndsAndNextOpeningRestarts() {
    QFETCH(QString, how);
    QFETCH(int, result);
    CAboutDlg dlg;
    for (int opening = 0; opening < 2; ++opening) {
        int frameAtStart = -1, risingAtStart = -1;
        bool timerAtStart = false;
        const int got = RunModal(dlg, [&](CDialog&) {
            frameAtStart = dlg.m_frame;
            risingAtStart = dlg.m_rising;
            timerAtStart = kit::testing::IsTimerSet(dlg, CAboutDlg::kTimerId);
            for (int i = 0; i < 8; ++i) FireTimer(dlg, CAboutDlg::kTimerId);  // falling at 4
            if (how == "close") {
                kit::testing::FrameWidget(dlg)->close();
            } else if (how == "ok") {
                ClickControl(dlg, IDOK);
            } else {
                const int key = how == "enter" ? Qt::Key_Return : Qt::Key_Escape;
                kit::testing::KeyPress(dlg, key);
                kit::testing::KeyRelease(dlg, key);
            }
        });
        QCOMPARE(got, result);
        QCOMPARE(frameAtStart, 0);
        QCOMPARE(risingAtStart, 1);
        QVERIFY(timerAtStart);
        QVERIFY(!kit::testing::IsTimerSet(dlg, CAboutDlg::kTimerId));
    }
}

QTEST_MAIN(AboutTest)
#include "about_test.moc"
