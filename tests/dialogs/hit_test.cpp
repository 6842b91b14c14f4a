// SPDX-License-Identifier: MIT
// Every dialog template as a user's pointer meets it: at the centre of each
// enabled control that takes input lies that control, whatever the template
// puts after it (group boxes, labels), and a click there reaches it.
#include <QtTest>

#include "DialogTestSupport.h"
#include "res/Resource.h"
#include "res/Templates.h"

using namespace dlgtest;

namespace {

// A dialog on any template that only records the commands its controls send.
class CProbeDlg : public CDialog {
public:
    explicit CProbeDlg(UINT id) : CDialog(id) {}
    QList<int> commands;
    void DefWindowProc(const CMessage& m) override {
        if (m.message == WM_COMMAND)
            commands << int(m.id);
        else
            CDialog::DefWindowProc(m);
    }
};

bool TakesInput(const CDlgItemTemplate& t) {
    if (t.style & WS_DISABLED) return false;
    switch (t.kind) {
    case CtlKind::DefPushButton:
    case CtlKind::PushButton:
    case CtlKind::FlatPushButton:
    case CtlKind::Edit:
    case CtlKind::AutoRadioButton: return true;
    default: return false;
    }
}

}  // namespace

class HitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterResources(); }
    void controlsAnswerThePointer_data();
    void controlsAnswerThePointer();
};

void HitTest::controlsAnswerThePointer_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("controls");  // how many take input, so no row passes empty by mistake
    QTest::newRow("100 About box") << IDD_ABOUTBOX << 1;
    QTest::newRow("102 main window") << IDD_GAME_DIALOG << 0;
    QTest::newRow("103 congratulation") << IDD_CONGRATS << 2;
    QTest::newRow("131 parameters") << IDD_PARAMS << 19;
    QTest::newRow("145 help") << IDD_HELP << 2;
    QTest::newRow("146 title panel") << IDD_TITLE << 0;
}

void HitTest::controlsAnswerThePointer() {
    QFETCH(int, id);
    QFETCH(int, controls);
    const CDialogTemplate* tmpl = FindDialogTemplate(UINT(id));
    QVERIFY(tmpl);
    CProbeDlg dlg{UINT(id)};
    QVERIFY(dlg.Create());
    QWidget* frame = kit::testing::FrameWidget(dlg);
    int tried = 0;
    for (const CDlgItemTemplate& t : tmpl->items) {
        if (!TakesInput(t)) continue;
        ++tried;
        const QString what = QString("control %1 \"%2\"").arg(t.id).arg(QString::fromUtf8(t.text ? t.text : ""));
        QWidget* w = WidgetOf(dlg, t.id);
        QVERIFY2(w, qPrintable(what));
        const CPoint c = kit::testing::ControlCentre(dlg, t.id);
        const QPoint inFrame = dlg.GetSafeHwnd()->mapTo(frame, QPoint(c.x, c.y));
        QWidget* hit = frame->childAt(inFrame);
        QVERIFY2(hit == w, qPrintable(what + " lies under " + (hit ? hit->metaObject()->className() : "nothing")));

        dlg.commands.clear();
        kit::testing::Click(dlg, c);
        if (t.kind == CtlKind::Edit) {
            QVERIFY2(kit::testing::FocusIn(dlg) == dlg.GetDlgItem(t.id), qPrintable(what + " took no focus"));
        } else {
            QVERIFY2(dlg.commands == QList<int>{t.id}, qPrintable(what + " sent no command"));
        }
        if (t.kind == CtlKind::AutoRadioButton) QVERIFY(kit::testing::IsChecked(dlg, t.id));
    }
    QCOMPARE(tried, controls);
    dlg.DestroyWindow();
}

QTEST_MAIN(HitTest)
#include "hit_test.moc"
