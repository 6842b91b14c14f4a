// SPDX-License-Identifier: MIT
// The congratulation dialog through its real window: the drawn places, labels
// and prompt, and the name box.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

#include "DialogTestSupport.h"
#include "leaderboard/CongratsDlg.h"
#include "res/Resource.h"
#include "res/Templates.h"

using namespace dlgtest;
using kit::testing::RenderClient;
using kit::testing::RunModal;

namespace {

// Tests CCongratsDlg in two ways. The drawing tests create the window without a modal loop, render
// it to an image and look for exact colours and ink in fixed areas; the input tests run it modally
// and type, paste or try to close it from the callback. The row tables, PlaceRect and LabelRect
// restate the layout for one client size, which the first drawing test checks before using them.
// The input tests copy what they see into locals and compare after RunModal has returned, so a
// failed check cannot leave the callback with the dialog still open.
const QRgb kPanel = Rgb(245, 245, 255);
// The three colours that one embossed place number must show together.
struct Tones {
    QRgb light, dark, face;
};
const Tones kGreen{Rgb(100, 255, 100), Rgb(0, 150, 0), Rgb(33, 222, 33)};
const Tones kPurple{Rgb(250, 177, 255), Rgb(136, 47, 140), Rgb(236, 120, 240)};

// Client 358 × 328: rows at H/6, H/3, H/2, 2H/3.
constexpr int W = 358, H = 328;
// Integer division gives tops 54, 109 and 164 and bottoms 109, 164 and 218: each row starts where
// the one before ends, and the last is a pixel lower in height.
const int kRowTop[3] = {H / 6, H / 3, H / 2};
const int kRowBottom[3] = {H / 3, H / 2, 2 * H / 3};

// Spans x from 20 to 132, as W / 3 is 119; the label's area begins three pixels further right.
CRect PlaceRect(int row) { return CRect(20, kRowTop[row], W / 3 + 13, kRowBottom[row]); }
CRect LabelRect(int row) { return CRect(W / 3 + 16, kRowTop[row] + 2, W, kRowBottom[row] + 2); }

// The smallest of the three counts, so it is zero as soon as one tone is missing and a positive
// result proves all three.
int CountTones(const QImage& img, const CRect& r, const Tones& t) {
    return std::min({CountColour(img, r, t.light), CountColour(img, r, t.dark), CountColour(img, r, t.face)});
}

QString NameOf(CDialog& d) { return QString::fromStdString(d.GetDlgItemText(IDC_PLAYER_NAME).Bytes()); }

}  // namespace

class CongratsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterResources(); }

    void paintsPlacesLabelsAndPrompt_data();
    void paintsPlacesLabelsAndPrompt();
    void titleRunsFromOrangeToYellow();
    void nameBoxHasFocusAndTakesTen();
    void nameBoxKeepsOnlyWindows1251_data();
    void nameBoxKeepsOnlyWindows1251();
    void escapeEndsWithoutOk();
    void noCloseBoxAndNoWayToClose();
};

// Each row: nothing for place 0, else the embossed text in green (1 … 3) or
// purple (4 … 10) tones, with two leading blanks except for 10.
void CongratsTest::paintsPlacesLabelsAndPrompt_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("time");
    QTest::newRow("moves 7 only") << 0 << 7 << 0;
    QTest::newRow("total 10, time 1") << 10 << 0 << 1;
    // 3 and 4 lie on either side of the change from green to purple.
    QTest::newRow("3, 4, 9") << 3 << 4 << 9;
    QTest::newRow("1, 10, 2") << 1 << 10 << 2;
}

void CongratsTest::paintsPlacesLabelsAndPrompt() {
    QFETCH(int, total);
    QFETCH(int, moves);
    QFETCH(int, time);
    CCongratsDlg dlg;
    dlg.m_nPlaceTotal = total;
    dlg.m_nPlaceMoves = moves;
    dlg.m_nPlaceTime = time;
    // Create opens the window without a modal loop. The places have to be set by then, as the
    // image is taken from what the dialog holds.
    dlg.Create();
    const QImage img = RenderClient(dlg);
    // Comes first because every coordinate below is worked out for this size.
    QCOMPARE(img.size(), QSize(W, H));

    // Panel fill inside a sunken edge.
    QCOMPARE(At(img, 5, 150), kPanel);
    QCOMPARE(At(img, 2, 100), Rgb(128, 128, 128));
    QCOMPARE(At(img, 3, 100), Rgb(64, 64, 64));
    QCOMPARE(At(img, W - 3, 100), Rgb(255, 255, 255));
    // 2 * 328 / 3 is 218, so the white bottom edge is expected at y = 219 and the dialog's face
    // colour right below it.
    QCOMPARE(At(img, 100, 2 * H / 3 + 1), Rgb(255, 255, 255));
    QCOMPARE(At(img, 100, 2 * H / 3 + 2), Rgb(212, 208, 200));

    const int places[3] = {total, moves, time};
    for (int row = 0; row < 3; ++row) {
        const int p = places[row];
        const CRect r = PlaceRect(row);
        const CRect inside(r.left - 2, r.top + 2, r.right, r.bottom);  // clear of the edge
        // Anything but the panel's fill counts as ink here. IsDark would not do, as the embossing
        // has light tones too.
        const QRect ink = InkBox(img, inside, [](QRgb c) { return c != kPanel; });
        if (p == 0) {
            QVERIFY2(ink.isEmpty(), qPrintable(QString("row %1 should be empty").arg(row)));
        } else {
            const Tones& want = p <= 3 ? kGreen : kPurple;
            const Tones& other = p <= 3 ? kPurple : kGreen;
            QVERIFY2(CountTones(img, r, want) > 0, qPrintable(QString("row %1 tones").arg(row)));
            // The other set's face must be missing altogether, so a number drawn in both sets
            // fails.
            QCOMPARE(CountColour(img, r, other.face), 0);
            QVERIFY(ink.top() > r.top && ink.bottom() < r.bottom);
            // The area starts at x = 20. A 10 has to begin within two pixels of that, while the
            // two blanks before a single digit push its ink to 28 or beyond.
            if (p == 10)
                QVERIFY2(ink.left() <= 22, qPrintable(QString::number(ink.left())));
            else
                QVERIFY2(ink.left() >= 28, qPrintable(QString::number(ink.left())));
        }
        // Labels are expected in every row, also where the place is 0 and no number is drawn.
        QVERIFY(!InkBox(img, LabelRect(row), IsDark).isEmpty());
    }
    // The prompt's band, above the name box that the template puts into its lower part.
    const QRect prompt = InkBox(img, CRect(0, 2 * H / 3 + 3, W, DluToPixelsY(163)), IsDark);
    QVERIFY(!prompt.isEmpty());
    // The middle of the ink may be up to three pixels off the client's middle, 179.
    QVERIFY(std::abs((prompt.left() + prompt.right()) / 2 - W / 2) <= 3);
    dlg.DestroyWindow();
}

// Six copies, each one pixel further down-right, from RGB(255, 30, 0) to the
// yellow on top.
void CongratsTest::titleRunsFromOrangeToYellow() {
    CCongratsDlg dlg;
    dlg.Create();
    const QImage img = RenderClient(dlg);
    const CRect title(0, 0, W, H / 6 + 6);
    QVERIFY(CountColour(img, title, Rgb(255, 255, 0)) > 0);
    QVERIFY(CountColour(img, title, Rgb(255, 30, 0)) > 0);
    // The yellow copy lies further right than the first one, centred for its offset 6.
    const QRect yellow = InkBox(img, title, [](QRgb c) { return c == Rgb(255, 255, 0); });
    const QRect first = InkBox(img, title, [](QRgb c) { return c == Rgb(255, 30, 0); });
    QVERIFY(yellow.left() > first.left() && yellow.right() > first.right());
    // The yellow copy's middle is expected near 179 + 6 = 185, within four pixels.
    QVERIFY(std::abs((yellow.left() + yellow.right()) / 2 - (W / 2 + 6)) <= 4);
    dlg.DestroyWindow();
}

void CongratsTest::nameBoxHasFocusAndTakesTen() {
    CCongratsDlg dlg;
    dlg.m_nPlaceTotal = 1;
    int focus = 0, limit = 0;
    QString shown;
    const int result = RunModal(dlg, [&](CDialog& d) {
        focus = FocusId(d);
        // If the control is no QLineEdit, limit stays 0 and the comparison with 10 fails instead
        // of a null pointer being used.
        if (auto* e = qobject_cast<QLineEdit*>(WidgetOf(d, IDC_PLAYER_NAME))) limit = e->maxLength();
        kit::testing::TypeText(d, "ABCDEFGHIJ");
        kit::testing::TypeText(d, "K");
        // Read before Return, which ends the dialog.
        shown = NameOf(d);
        kit::testing::KeyPress(d, Qt::Key_Return);
        kit::testing::KeyRelease(d, Qt::Key_Return);
    });
    QCOMPARE(focus, IDC_PLAYER_NAME);
    QCOMPARE(limit, 10);
    QCOMPARE(shown, QString("ABCDEFGHIJ"));
    QCOMPARE(result, IDOK);
    QCOMPARE(dlg.m_strPlayerName, CString("ABCDEFGHIJ"));
}

// What is stored is exactly what the box shows: Cyrillic goes through, a
// character Windows-1251 lacks or a control character is not taken. A refused
// letter is told in the hint under the box and in the box's spoken name.
void CongratsTest::nameBoxKeepsOnlyWindows1251_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("told");  // the last refusal's letters
    QTest::newRow("Cyrillic") << QString("Ёжик Пётр") << QString("Ёжик Пётр") << QString();
    // Eleven characters, so the last is dropped. That is a matter of length and not of a refused
    // letter, so nothing is told.
    QTest::newRow("Cyrillic over ten") << QString("Вася Пупкин") << QString("Вася Пупки") << QString();
    QTest::newRow("code page extras") << QString("Ів№€«»") << QString("Ів№€«»") << QString();
    // Three letters are refused in turn, and only the last one is still told.
    QTest::newRow("CJK and accents refused") << QString("日a本é") << QString("a") << QString("é");
    // The emoji is two UTF-16 units; both must go and it must be told as one letter.
    QTest::newRow("emoji refused") << QString::fromUtf8("x\xF0\x9F\x98\x80y") << QString("xy")
                                   << QString::fromUtf8("\xF0\x9F\x98\x80");
    // The literal is split because a hex escape takes in every hex digit that follows: "\x01b"
    // would be read as a single character. Control characters are dropped without a hint.
    QTest::newRow("control refused") << QString(
                                            "a\x01"
                                            "b\x7F"
                                            "c")
                                     << QString("abc") << QString();
    // An empty typed column makes the test paste its own text instead of typing.
    QTest::newRow("a paste with a letter refused") << QString() << QString() << QString("ł");
}

void CongratsTest::nameBoxKeepsOnlyWindows1251() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, told);
    CCongratsDlg dlg;
    dlg.m_nPlaceTime = 5;
    QString shown, hint, spoken;
    const int result = RunModal(dlg, [&](CDialog& d) {
        if (typed.isEmpty()) {
            // Pasted whole: the box takes none of it.
            auto* box = qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_PLAYER_NAME)->GetSafeHwnd());
            // Four of the five letters would be taken if typed; one that Windows-1251 lacks is
            // enough to refuse the whole paste.
            QApplication::clipboard()->setText(QString::fromUtf8("Paweł"));
            box->paste();
        } else {
            kit::testing::TypeText(d, typed);
        }
        shown = NameOf(d);
        hint = QString::fromStdString(d.GetDlgItemText(IDC_NAME_HINT).Bytes());
        spoken = d.GetDlgItem(IDC_PLAYER_NAME)->GetSafeHwnd()->accessibleName();
        kit::testing::KeyPress(d, Qt::Key_Return);
        kit::testing::KeyRelease(d, Qt::Key_Return);
    });
    QCOMPARE(shown, kept);
    const QString cue = told.isEmpty() ? QString() : QString::fromUtf8("Нельзя сохранить: ") + told;
    QCOMPARE(hint, told.isEmpty() ? QString::fromUtf8("(максимум 10 символов)") : cue);
    // The spoken name is the prompt, followed after a blank by the same cue the hint shows, so a
    // reader hears the refusal too.
    QCOMPARE(spoken, QString::fromUtf8("Введи свое имя:") + (cue.isEmpty() ? QString() : " " + cue));
    QCOMPARE(result, IDOK);
    QCOMPARE(dlg.m_strPlayerName, CString::FromUtf8(kept.toStdString()));
    QVERIFY(dlg.m_strPlayerName.Bytes().find('?') == std::string::npos);
}

void CongratsTest::escapeEndsWithoutOk() {
    CCongratsDlg dlg;
    dlg.m_nPlaceMoves = 2;
    const int result = RunModal(dlg, [](CDialog& d) {
        kit::testing::TypeText(d, "Ann");
        kit::testing::KeyPress(d, Qt::Key_Escape);
        kit::testing::KeyRelease(d, Qt::Key_Escape);
    });
    QCOMPARE(result, IDCANCEL);
    // Text was typed, yet the member stays empty: leaving by Escape does not take the name.
    QVERIFY(dlg.m_strPlayerName.IsEmpty());
}

// No system menu: the window asks for a caption alone, and neither a window
// manager's close request nor Alt+F4 ends it; OK still takes the name.
void CongratsTest::noCloseBoxAndNoWayToClose() {
    CCongratsDlg dlg;
    dlg.m_nPlaceTotal = 1;
    Qt::WindowFlags flags;
    bool openAfterClose = false, openAfterAltF4 = false;
    const int result = RunModal(dlg, [&](CDialog& d) {
        QWidget* frame = kit::testing::FrameWidget(d);
        flags = frame->windowFlags();
        QCloseEvent close;
        // Goes to the QWindow behind the frame, which is where a close request from the window
        // system arrives.
        QCoreApplication::sendEvent(frame->windowHandle(), &close);
        // Asked at once after each attempt, so that a failure tells which of the two ended the
        // dialog.
        openAfterClose = kit::testing::ModalRunning(d);
        kit::testing::KeyPress(d, Qt::Key_F4, Qt::AltModifier);
        kit::testing::KeyRelease(d, Qt::Key_F4, Qt::AltModifier);
        openAfterAltF4 = kit::testing::ModalRunning(d);
        kit::testing::TypeText(d, "Ann");
        kit::testing::KeyPress(d, Qt::Key_Return);
    });
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowMaximizeButtonHint)));
    QVERIFY(openAfterClose);
    QVERIFY(openAfterAltF4);
    QCOMPARE(result, IDOK);
    QCOMPARE(dlg.m_strPlayerName, CString("Ann"));
}

QTEST_MAIN(CongratsTest)
#include "congrats_test.moc"
