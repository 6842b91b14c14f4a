// SPDX-License-Identifier: MIT
// The help window through its real window: focus per page, the drawn page and
// its line positions, switching pages.
#include <QtTest>

#include "DialogTestSupport.h"
#include "res/Resource.h"
#include "res/Templates.h"
#include "ui/dialogs/HelpDlg.h"
#include "ui/dialogs/HelpPages.h"

using namespace dlgtest;
using kit::testing::RenderClient;
using kit::testing::RunModal;

namespace {

constexpr int kCell = 16;  // cell height of the default DC font
const QRgb kPaper = Rgb(255, 255, 240);

std::vector<std::string> SourcePage(int page) { return PageLines(page == 1 ? kHelpRulesText : kHelpControlsText); }

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterResources(); }

    void focusFollowsPage_data();
    void focusFollowsPage();
    void pageIsDrawnOnPaperInItsSlots_data();
    void pageIsDrawnOnPaperInItsSlots();
    void buttonsSwitchPages_data();
    void buttonsSwitchPages();
    void escapeCloses();
};

void HelpTest::focusFollowsPage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("focus");
    QTest::newRow("rules") << 1 << IDC_PAGE_RULES;
    QTest::newRow("controls") << 2 << IDC_PAGE_CONTROLS;
}

void HelpTest::focusFollowsPage() {
    QFETCH(int, page);
    QFETCH(int, focus);
    CHelpDlg dlg;
    dlg.m_page = page;
    int got = 0;
    RunModal(dlg, [&](CDialog& d) {
        got = FocusId(d);
        d.EndDialog(IDCANCEL);
    });
    QCOMPARE(got, focus);
}

// Fill, sunken edge, and every line inside its own text cell at
// y = 5 + i·H/26: ink only in the cells of non-empty lines, none between cells.
void HelpTest::pageIsDrawnOnPaperInItsSlots_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("rules, with empty slots") << 1;
    QTest::newRow("controls, all slots used") << 2;
}

void HelpTest::pageIsDrawnOnPaperInItsSlots() {
    QFETCH(int, page);
    CHelpDlg dlg;
    dlg.m_page = page;
    dlg.Create();
    const QImage img = RenderClient(dlg);
    const int W = img.width(), H = img.height();
    QCOMPARE(H, 458);

    for (int i = 0; i < CHelpDlg::kLines; ++i) QCOMPARE(dlg.m_lines[i], CString(SourcePage(page)[i]));

    // Face outside, the sunken edge on the shrunk rectangle, paper inside.
    QCOMPARE(At(img, 1, 1), Rgb(212, 208, 200));
    QCOMPARE(At(img, 2, 100), Rgb(128, 128, 128));
    QCOMPARE(At(img, 100, 2), Rgb(128, 128, 128));
    QCOMPARE(At(img, 3, 100), Rgb(64, 64, 64));
    QCOMPARE(At(img, W - 3, 100), Rgb(255, 255, 255));
    QCOMPARE(At(img, 100, H - 3), Rgb(255, 255, 255));
    QCOMPARE(At(img, W - 4, 100), Rgb(212, 208, 200));
    QCOMPARE(At(img, W - 5, H - 5), kPaper);

    std::vector<int> cellOf(H, -1);
    for (int i = 0; i < CHelpDlg::kLines; ++i)
        for (int y = 5 + i * H / 26; y < 5 + i * H / 26 + kCell && y < H; ++y) cellOf[y] = i;
    QCOMPARE(5 + 24 * H / 26, 427);

    // The two page buttons stand in the bottom right corner, over the paper.
    const QRect buttons = QRect(QPoint(DluToPixelsX(312) - 2, DluToPixelsY(265) - 2), QPoint(W, H));
    std::vector<bool> lineHasInk(CHelpDlg::kLines, false);
    int leftmost = W;
    for (int y = 4; y < H - 4; ++y) {
        for (int x = 4; x < W - 4; ++x) {
            if (buttons.contains(x, y)) continue;
            const QRgb c = At(img, x, y);
            if (!IsDark(c)) continue;
            QVERIFY2(cellOf[y] >= 0, qPrintable(QString("ink between cells at (%1, %2)").arg(x).arg(y)));
            QVERIFY(x >= 7);
            lineHasInk[cellOf[y]] = true;
            leftmost = std::min(leftmost, x);
        }
    }
    for (int i = 0; i < CHelpDlg::kLines; ++i)
        QVERIFY2(lineHasInk[i] == (SourcePage(page)[i][0] != '\0'), qPrintable(QString("line %1").arg(i)));
    QVERIFY(leftmost <= 9);  // unindented lines start at x = 7
}

void HelpTest::buttonsSwitchPages_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");
    QTest::newRow("click У") << 1 << QString("click 1041") << 2;
    QTest::newRow("click П") << 2 << QString("click 1040") << 1;
    QTest::newRow("click П on rules") << 1 << QString("click 1040") << 1;
    QTest::newRow("Alt+У") << 1 << QString("alt У") << 2;
    QTest::newRow("Alt+П") << 2 << QString("alt П") << 1;
}

// The switch invalidates the whole client with erase, and what is then drawn
// is exactly the page a fresh window on that page shows.
void HelpTest::buttonsSwitchPages() {
    QFETCH(int, start);
    QFETCH(QString, how);
    QFETCH(int, expected);

    CHelpDlg fresh;
    fresh.m_page = expected;
    fresh.Create();
    const QImage want = RenderClient(fresh);
    fresh.DestroyWindow();

    CHelpDlg dlg;
    dlg.m_page = start;
    dlg.Create();
    QImage img = RenderClient(dlg);
    if (how.startsWith("click")) {
        ClickControl(dlg, how.mid(6).toInt());
    } else {
        const QString letter = how.mid(4);
        kit::testing::KeyPress(dlg, letter.at(0).unicode(), Qt::AltModifier, letter);
        kit::testing::KeyRelease(dlg, letter.at(0).unicode(), Qt::AltModifier, letter);
    }
    QCOMPARE(dlg.m_page, expected);
    QCOMPARE(kit::testing::PendingUpdate(dlg), QRegion(img.rect()));
    QVERIFY(kit::testing::PendingErase(dlg));
    kit::testing::RenderUpdate(dlg, img);
    QCOMPARE(img, want);
    dlg.DestroyWindow();
}

void HelpTest::escapeCloses() {
    CHelpDlg dlg;
    dlg.m_page = 1;
    const int result = RunModal(dlg, [](CDialog& d) {
        kit::testing::KeyPress(d, Qt::Key_Escape);
        kit::testing::KeyRelease(d, Qt::Key_Escape);
    });
    QCOMPARE(result, IDCANCEL);
}

QTEST_MAIN(HelpTest)
#include "help_test.moc"
