// SPDX-License-Identifier: MIT
// Where the keyboard goes after the menu bar, Alt, F10 and the pointer have
// had their turn: each case ends with the game's own keys acting again.
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "WindowTestSupport.h"
#include "kit/App.h"
#include "kit/testing/Testing.h"
#include "ui/main/GameDlg.h"

namespace {

QMenuBar* MenuBar(CWnd& wnd) { return kit::testing::FrameWidget(wnd)->findChild<QMenuBar*>(); }

void Tap(CWnd& wnd, int key, Qt::KeyboardModifiers mods = {}, const QString& text = {}) {
    kit::testing::KeyPress(wnd, key, mods, text);
    kit::testing::KeyRelease(wnd, key, mods, text);
}

// A lone Alt as X11 reports it: the press with the modifiers held before it,
// the release with Alt among them.
void TapAlt(CWnd& wnd) {
    kit::testing::KeyPress(wnd, Qt::Key_Alt, Qt::NoModifier);
    kit::testing::KeyRelease(wnd, Qt::Key_Alt, Qt::AltModifier);
}

QMenu* OpenPopup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// The pixels of the menu bar's first item in the highlight colour, as the screen shows the bar.
int HighlightedPixelsOfFirstItem(QMenuBar* bar) {
    const QImage img = bar->grab().toImage();
    const QRect item = bar->actionGeometry(bar->actions().at(0));
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    int n = 0;
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x)
            if (QColor(img.pixel(x, y)) == highlight) ++n;
    return n;
}

}  // namespace

class KeyboardTest : public MainWindowTestCase {
    Q_OBJECT

private:
    std::unique_ptr<CGameDlg> m_dlg;

    CGameDlg& Open() {
        m_dlg = OpenLaidOutMainWindow();
        QWidget* frame = kit::testing::FrameWidget(*m_dlg);
        frame->activateWindow();
        [&] { QTRY_COMPARE(QApplication::activeWindow(), frame); }();
        return *m_dlg;
    }

    // G deals a new game, and an arrow then slides a tile: the keys are the game's.
    void CheckGameHasTheKeys(CGameDlg& dlg) {
        const uint32_t steps = dlg.Game().m_nSteps;
        Tap(dlg, Qt::Key_G, {}, "g");
        QCOMPARE(dlg.Game().m_bRunning, 1);
        QCOMPARE(dlg.Game().m_nSteps, steps + 1);
        QVERIFY(!OpenPopup());
        // Some arrow always has a tile beside the blank to slide.
        for (int key : {Qt::Key_Left, Qt::Key_Right}) {
            kit::testing::KeyPress(dlg, key);
            kit::testing::KeyRelease(dlg, key);
            QVERIFY(!OpenPopup());
        }
        QVERIFY(dlg.Game().m_nGameMoves >= 1);
        QVERIFY(kit::testing::FrameWidget(dlg)->isVisible());
    }

private slots:
    void cleanup() {
        if (QMenu* popup = OpenPopup()) popup->close();
        if (m_dlg) m_dlg->DestroyWindow();
        m_dlg.reset();
        MainWindowTestCase::cleanup();
    }

    void menuOpenedByThePointerAndClosedByEscape() {
        CGameDlg& dlg = Open();
        kit::testing::Click(dlg, kit::testing::MenuBarItemCentre(dlg, 0));
        QVERIFY(OpenPopup());
        Tap(dlg, Qt::Key_Escape);
        QVERIFY(!OpenPopup());
        QVERIFY(!MenuBar(dlg)->hasFocus());
        CheckGameHasTheKeys(dlg);
    }

    // Alt alone and F10 enter the menu bar's keyboard mode, visibly; Escape, a
    // click in the window or a switch to another window leave it.
    void keyboardModeOfTheMenuBar_data() {
        QTest::addColumn<QString>("enter");
        QTest::addColumn<QString>("leave");
        QTest::newRow("Alt, click") << "alt"
                                    << "click";
        QTest::newRow("Alt, Escape") << "alt"
                                     << "escape";
        QTest::newRow("Alt, Alt") << "alt"
                                  << "alt";
        QTest::newRow("F10, Escape") << "f10"
                                     << "escape";
        QTest::newRow("F10, F10") << "f10"
                                  << "f10";
        QTest::newRow("F10, other window") << "f10"
                                           << "switch";
    }
    void keyboardModeOfTheMenuBar() {
        QFETCH(QString, enter);
        QFETCH(QString, leave);
        CGameDlg& dlg = Open();
        QMenuBar* bar = MenuBar(dlg);
        QCOMPARE(HighlightedPixelsOfFirstItem(bar), 0);
        if (enter == "alt")
            TapAlt(dlg);
        else
            Tap(dlg, Qt::Key_F10);
        QVERIFY(bar->hasFocus());
        QCOMPARE(bar->activeAction(), bar->actions().at(0));
        QVERIFY(!OpenPopup());
        QVERIFY(HighlightedPixelsOfFirstItem(bar) > 20);
        // The game's letters are the bar's now: F neither builds a board nor reaches the window.
        Tap(dlg, Qt::Key_F, {}, "f");
        QCOMPARE(dlg.Game().m_bTitle, 1);
        if (leave == "click") {
            kit::testing::Click(dlg, CPoint{3, 3});  // the window's own frame: empty ground
        } else if (leave == "escape") {
            Tap(dlg, Qt::Key_Escape);
        } else if (leave == "alt") {
            TapAlt(dlg);
        } else if (leave == "f10") {
            Tap(dlg, Qt::Key_F10);
        } else {
            QWidget other;
            other.show();
            other.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &other);
            other.close();
            kit::testing::FrameWidget(dlg)->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), kit::testing::FrameWidget(dlg));
        }
        QVERIFY(!bar->hasFocus());
        QCOMPARE(HighlightedPixelsOfFirstItem(bar), 0);
        Tap(dlg, Qt::Key_F, {}, "f");
        QCOMPARE(dlg.Game().m_bTitle, 0);
        CheckGameHasTheKeys(dlg);
    }

    // In the keyboard mode letters are mnemonics, and no Escape ends the program.
    void mnemonicsAndEscapesInTheKeyboardMode() {
        CGameDlg& dlg = Open();
        Tap(dlg, Qt::Key_F10);
        kit::testing::KeyPress(dlg, 0x0413, {}, QString::fromUtf8("г"));  // "И&гра"
        QMenu* popup = OpenPopup();
        QVERIFY(popup);
        QCOMPARE(popup->title(), QString::fromUtf8("И&гра"));
        kit::testing::KeyRelease(dlg, 0x0413, {}, QString::fromUtf8("г"));
        // A menu opened from the keyboard goes back to the bar, then the bar lets go.
        Tap(dlg, Qt::Key_Escape);
        QVERIFY(!OpenPopup());
        QVERIFY(MenuBar(dlg)->hasFocus());
        Tap(dlg, Qt::Key_Escape);
        QVERIFY(!MenuBar(dlg)->hasFocus());
        CheckGameHasTheKeys(dlg);
    }

    // A highlighted button loses its light when the pointer jumps out of the
    // window, so the next key over nothing acts.
    void pointerLeavingInOneJump() {
        CGameDlg& dlg = Open();
        kit::testing::MouseMove(dlg, dlg.m_rectButton[CGameDlg::kButtonGame].CenterPoint());
        QCOMPARE(dlg.m_bShown[CGameDlg::kButtonGame], 1);
        QImage img = kit::testing::RenderClient(dlg, false);
        kit::testing::RenderUpdate(dlg, img);
        kit::testing::MouseLeave(dlg);
        QCOMPARE(dlg.m_bHighlighted[CGameDlg::kButtonGame], 0);
        QCOMPARE(dlg.m_bShown[CGameDlg::kButtonGame], 0);
        const CPoint centre = dlg.m_rectButton[CGameDlg::kButtonGame].CenterPoint();
        QVERIFY(kit::testing::PendingUpdate(dlg).contains(QPoint(centre.x, centre.y)));
        CheckGameHasTheKeys(dlg);
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
