// SPDX-License-Identifier: MIT
// The title panel through its real window: layout at 262 × 170, the drawn
// buttons' looks, the mouse rules, the views, Enter and Escape.
#include <QtTest>

#include "DialogTestSupport.h"
#include "res/Resource.h"
#include "res/Templates.h"
#include "ui/dialogs/TitleDlg.h"

using namespace dlgtest;
using kit::testing::MouseDown;
using kit::testing::MouseMove;
using kit::testing::MouseUp;
using kit::testing::RenderClient;
using kit::testing::RunModal;

namespace {

// Colours are compared exactly, so a button's state is read from single pixels: kPaper or kHover
// as its fill, kLight and kDark as its frame.
const QRgb kPaper = Rgb(255, 255, 240);
const QRgb kHover = Rgb(200, 255, 200);
const QRgb kLight = Rgb(220, 220, 220);
const QRgb kDark = Rgb(100, 100, 100);

// Right and bottom are exclusive: kCopy covers x 198 to 225 and y 147 to 164, so each button is 28
// by 18 pixels. Three pixels separate the two, and five remain to the panel's right and bottom
// edges.
const CRect kCopy(198, 147, 226, 165);
const CRect kOk(229, 147, 257, 165);
// The first two points are the button centres, for example (198 + 226) / 2 = 212; kOutside lies
// above and left of both buttons.
const CPoint kOnCopy{212, 156}, kOnOk{243, 156}, kOutside{100, 150};

// The margin of 60 over both red and green rejects greys and black, and also the paper, whose blue
// is below its red and green.
bool IsBlue(QRgb c) { return qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 60; }

// Frame colours of a button: (top-left pixel, bottom-right pixel).
QPair<QRgb, QRgb> FrameOf(const QImage& img, const CRect& r) {
    // The far corner steps back by one because right and bottom are exclusive; for kCopy it reads
    // (198, 147) and (225, 164).
    return {At(img, r.left, r.top), At(img, r.right - 1, r.bottom - 1)};
}

}  // namespace

class TitleTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test function.
    void initTestCase() { RegisterResources(); }

    void layoutAt262x170();
    void copyButtonTogglesViews();
    void hoverAndPressedLooks();
    void releaseCountsWherever_data();
    void releaseCountsWherever();
    void enterAndEscapeEnd_data();
    void enterAndEscapeEnd();
};

void TitleTest::layoutAt262x170() {
    CTitleDlg dlg;
    dlg.Create();
    // This has to precede the rectangle checks, since painting is what sets the button rectangles.
    const QImage img = RenderClient(dlg);
    QCOMPARE(img.size(), QSize(262, 170));
    QCOMPARE(dlg.m_rectCopy, kCopy);
    QCOMPARE(dlg.m_rectOk, kOk);
    QCOMPARE(dlg.m_showProduct, 0);

    QCOMPARE(At(img, 0, 0), Rgb(212, 208, 200));  // the one-pixel rim is not filled
    QCOMPARE(At(img, 1, 1), kPaper);
    QCOMPARE(At(img, 260, 168), kPaper);
    QCOMPARE(FrameOf(img, kCopy), qMakePair(kLight, kDark));
    QCOMPARE(FrameOf(img, kOk), qMakePair(kLight, kDark));
    QCOMPARE(At(img, kCopy.right - 1, kCopy.top), kDark);  // the bottom-right colour owns that corner

    // Blue lines in the four bands, each no taller than the 18-pixel font,
    // nothing above the first band or in the gap before the last.
    const int W = 262, H = 170;
    // Multiplying before the integer division gives bands with y from 24 to 48, 48 to 72, 72 to 97
    // and 109 to 133. The fourth stands apart from the others.
    const CRect bands[4] = {{0, H / 7, W, 2 * H / 7},
                            {0, 2 * H / 7, W, 3 * H / 7},
                            {0, 3 * H / 7, W, 4 * H / 7},
                            {0, 9 * H / 14, W, 11 * H / 14}};
    for (const CRect& band : bands) {
        const QRect ink = InkBox(img, band, IsBlue);
        QVERIFY(!ink.isEmpty());
        QVERIFY(ink.height() <= 18);
        // Compares the middle of the inked columns with 131, half the width; the three pixels of
        // slack absorb rounding and uneven glyph edges.
        QVERIFY(std::abs((ink.left() + ink.right()) / 2 - W / 2) <= 3);  // centred
    }
    QVERIFY(InkBox(img, CRect(0, 0, W, H / 7), IsBlue).isEmpty());
    // The gap runs from y 97 up to, but not including, 109.
    QVERIFY(InkBox(img, CRect(0, 4 * H / 7, W, 9 * H / 14), IsBlue).isEmpty());
    // Black captions inside the buttons.
    QVERIFY(!InkBox(img, CRect(kCopy.left + 1, kCopy.top + 1, kCopy.right - 1, kCopy.bottom - 1), IsDark).isEmpty());
    // The search is inset by one pixel on every side to keep the frame out of it.
    QVERIFY(!InkBox(img, CRect(kOk.left + 1, kOk.top + 1, kOk.right - 1, kOk.bottom - 1), IsDark).isEmpty());
    dlg.DestroyWindow();
}

void TitleTest::copyButtonTogglesViews() {
    CTitleDlg dlg;
    dlg.Create();
    QImage img = RenderClient(dlg);
    const QImage credits = img;
    for (int click = 1; click <= 2; ++click) {
        MouseDown(dlg, kOnCopy);
        MouseUp(dlg, kOnCopy);
        // The first click must give 1 and the second 0.
        QCOMPARE(dlg.m_showProduct, click % 2);
        QCOMPARE(kit::testing::PendingUpdate(dlg), QRegion(img.rect()));
        kit::testing::RenderUpdate(dlg, img);
        // Spans the first band's top to the last band's bottom and stops above the buttons, so a
        // hover look cannot account for the difference.
        const CRect text(0, 24, 262, 133);
        if (click == 1) QVERIFY(img.copy(ToQRect(text)) != credits.copy(ToQRect(text)));
    }
    // Back in the credits view: exactly what the panel showed at opening, once
    // the pointer has left the button.
    MouseMove(dlg, kOutside);
    QCOMPARE(RenderClient(dlg), credits);

    CString product[4];
    CTitleDlg::ViewLines(true, product);
    QCOMPARE(product[0], CString("TILVARA"));
    QCOMPARE(product[1], CString("within the Numerika"));
    CString creditLines[4];
    CTitleDlg::ViewLines(false, creditLines);
    QCOMPARE(product[3], CString(" ") + creditLines[3]);
    dlg.DestroyWindow();
}

// Entering or leaving a button repaints just that button; moving inside it
// repaints nothing. Pressed shows only while the cursor is on the button.
void TitleTest::hoverAndPressedLooks() {
    CTitleDlg dlg;
    dlg.Create();
    MouseMove(dlg, kOutside);  // wherever the pointer was left, it starts outside the buttons
    // A full picture to start from; the update drawn next clears what is pending, so the first
    // check below sees only the hover's repaint.
    QImage img = RenderClient(dlg);
    (void)kit::testing::RenderUpdate(dlg, img);
    const QRegion copyArea(ToQRect(kCopy));

    MouseMove(dlg, kOnCopy);
    QCOMPARE(kit::testing::PendingUpdate(dlg), copyArea);
    kit::testing::RenderUpdate(dlg, img);
    QCOMPARE(At(img, kCopy.left + 2, kCopy.top + 2), kHover);
    QCOMPARE(FrameOf(img, kCopy), qMakePair(kLight, kDark));
    QCOMPARE(At(img, kOk.left + 2, kOk.top + 2), kPaper);

    // (215, 157) is still inside kCopy.
    MouseMove(dlg, {kOnCopy.x + 3, kOnCopy.y + 1});
    QVERIFY(kit::testing::PendingUpdate(dlg).isEmpty());

    MouseDown(dlg, kOnCopy);
    QCOMPARE(kit::testing::PendingUpdate(dlg), copyArea);
    kit::testing::RenderUpdate(dlg, img);
    QCOMPARE(FrameOf(img, kCopy), qMakePair(kDark, kLight));

    // Leaving with the mouse button held drops both the hover fill and the pressed frame, but the
    // press itself is remembered, as the return below shows.
    MouseMove(dlg, kOutside);
    QCOMPARE(kit::testing::PendingUpdate(dlg), copyArea);
    kit::testing::RenderUpdate(dlg, img);
    QCOMPARE(FrameOf(img, kCopy), qMakePair(kLight, kDark));
    QCOMPARE(At(img, kCopy.left + 2, kCopy.top + 2), kPaper);

    MouseMove(dlg, kOnCopy);
    kit::testing::RenderUpdate(dlg, img);
    QCOMPARE(FrameOf(img, kCopy), qMakePair(kDark, kLight));

    MouseMove(dlg, kOnOk);
    // One move leaves one button and enters the other, so both rectangles are pending together.
    QCOMPARE(kit::testing::PendingUpdate(dlg), copyArea + QRegion(ToQRect(kOk)));
    kit::testing::RenderUpdate(dlg, img);
    QCOMPARE(FrameOf(img, kOk), qMakePair(kLight, kDark));  // hovered, not pressed
    QCOMPARE(At(img, kOk.left + 2, kOk.top + 2), kHover);
    dlg.DestroyWindow();
}

// The release point alone decides: on OK the dialog closes, on (C) the view changes, elsewhere
// nothing happens. The press point varies to show that it has no say.
void TitleTest::releaseCountsWherever_data() {
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("view");
    const QPoint copy(kOnCopy.x, kOnCopy.y), ok(kOnOk.x, kOnOk.y), out(kOutside.x, kOutside.y);
    QTest::newRow("(C) to outside") << copy << out << false << 0;
    QTest::newRow("(C) to OK") << copy << ok << true << 0;
    QTest::newRow("outside to (C)") << out << copy << false << 1;
    QTest::newRow("OK to OK") << ok << ok << true << 0;
    QTest::newRow("OK to outside") << ok << out << false << 0;
    QTest::newRow("OK to (C)") << ok << copy << false << 1;
}

void TitleTest::releaseCountsWherever() {
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(bool, closes);
    QFETCH(int, view);
    CTitleDlg dlg;
    bool endedByRelease = false;
    // Starts at a value the final check rejects, so a callback that never ran cannot pass.
    int pressedAfter = -1;
    const int result = RunModal(dlg, [&](CDialog& d) {
        kit::testing::RenderClient(d);  // the button rectangles come from a paint
        const CPoint p{press.x(), press.y()}, r{release.x(), release.y()};
        MouseMove(d, p);
        MouseDown(d, p);
        // Passes through a point off both buttons on the way: from (C) to OK it is (227, 116),
        // above their top edge at 147.
        MouseMove(d, {(p.x + r.x) / 2, (p.y + r.y) / 2 - 40});
        MouseMove(d, r);
        MouseUp(d, r);
        endedByRelease = d.m_nModalResult != -1;  // EndDialog ran
        pressedAfter = dlg.m_pressedCopy + dlg.m_pressedOk;
        // Rows that do not close need this to end the modal loop; IDCANCEL keeps them distinct
        // from a release that gave IDOK.
        if (!endedByRelease) d.EndDialog(IDCANCEL);
    });
    QCOMPARE(endedByRelease, closes);
    QCOMPARE(result, closes ? IDOK : IDCANCEL);
    QCOMPARE(dlg.m_showProduct, view);
    QCOMPARE(pressedAfter, 0);
}

void TitleTest::enterAndEscapeEnd_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter") << int(Qt::Key_Return) << IDOK;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << IDCANCEL;
}

void TitleTest::enterAndEscapeEnd() {
    QFETCH(int, key);
    QFETCH(int, result);
    CTitleDlg dlg;
    // The callback never ends the dialog itself, so the result has to come from the key.
    const int got = RunModal(dlg, [&](CDialog& d) {
        kit::testing::KeyPress(d, key);
        kit::testing::KeyRelease(d, key);
    });
    QCOMPARE(got, result);
}

// Supplies main with an application object; the moc include below is needed because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(TitleTest)
#include "title_test.moc"
