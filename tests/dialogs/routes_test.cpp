// SPDX-License-Identifier: MIT
// Every way the main window opens a secondary window, through the real main
// window: which dialog comes up, on which page or view, with the focus where.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "DialogTestSupport.h"
#include "res/Resource.h"
#include "res/Templates.h"
#include "ui/dialogs/AboutDlg.h"
#include "ui/dialogs/HelpDlg.h"
#include "ui/dialogs/ParamsDlg.h"
#include "ui/dialogs/TitleDlg.h"
#include "ui/main/GameDlg.h"

using namespace dlgtest;

namespace {

// Boils a dialog down to one string, so a row can give class and state together and a wrong dialog
// shows up as a readable difference. The formats must match the texts in opens_data; a dialog of
// another class gives "other".
QString Describe(CDialog& d) {
    if (auto* h = dynamic_cast<CHelpDlg*>(&d)) return QString("help %1 focus %2").arg(h->m_page).arg(FocusId(d));
    if (auto* t = dynamic_cast<CTitleDlg*>(&d)) return QString("title %1").arg(t->m_showProduct);
    if (auto* a = dynamic_cast<CAboutDlg*>(&d)) return QString("about %1").arg(a->m_frame);
    if (auto* p = dynamic_cast<CParamsDlg*>(&d)) return QString("params %1 %2").arg(p->m_steps).arg(p->m_sizeIndex);
    return "other";
}

}  // namespace

class RoutesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        RegisterResources();
        QVERIFY(m_dir.isValid());
        // Relative paths opened from here on resolve inside the temporary directory, which is
        // removed along with the test object.
        QDir::setCurrent(m_dir.path());
    }

    void opens_data();
    void opens();

private:
    QTemporaryDir m_dir;
};

// The first word of a trigger picks the route in opens(); a menu row adds the command id after it.
void RoutesTest::opens_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("opened");
    QTest::newRow("Справка / Правила") << QString("menu 32780") << QString("help 1 focus 1040");
    QTest::newRow("Справка / Управление") << QString("menu 32781") << QString("help 2 focus 1041");
    QTest::newRow("Параметры / Выбрать") << QString("menu 32774") << QString("params 100 1");
    QTest::newRow("button В") << QString("button") << QString("params 100 1");
    QTest::newRow("system menu About") << QString("sysmenu") << QString("about 0");
    QTest::newRow("right press on credits") << QString("credits") << QString("title 0");
}

void RoutesTest::opens() {
    QFETCH(QString, trigger);
    QFETCH(QString, opened);
    CGameDlg game;
    game.Create();
    kit::testing::RenderClient(game);  // the regions come from a paint
    QString got = "nothing";
    // Installed before the trigger, because the call that opens the dialog returns only once the
    // dialog has ended, which the EndDialog here sees to. If no dialog comes up, got stays at
    // "nothing".
    kit::testing::OnNextModal([&](CDialog& d) {
        got = Describe(d);
        d.EndDialog(IDCANCEL);
    });
    if (trigger.startsWith("menu")) {
        // Skips the five characters of the word and its blank: "menu 32780" gives 32780.
        QVERIFY(kit::testing::TriggerMenuItem(game, trigger.mid(5).toUInt()));
    } else if (trigger == "sysmenu") {
        QVERIFY(kit::testing::TriggerSystemMenuItem(game, IDM_ABOUTBOX));
    } else if (trigger == "button") {
        const CPoint p = game.m_rectButton[CGameDlg::kButtonParams].CenterPoint();
        kit::testing::MouseDown(game, p);
        kit::testing::MouseUp(game, p);
    } else {
        // The credits answer to the press itself, so no release is sent, unlike the button above.
        kit::testing::MouseDown(game, game.m_rectCredits.CenterPoint(), kit::testing::Button::Right);
    }
    QCOMPARE(got, opened);
    game.DestroyWindow();
}

QTEST_MAIN(RoutesTest)
#include "routes_test.moc"
