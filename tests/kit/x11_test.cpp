// SPDX-License-Identifier: MIT
// Held keys on a real X server (Xvfb): the server repeats them by presses
// alone, so no release can reach a window before the key is let go.
#include <QProcess>
#include <QtTest>

#include "Support.h"

namespace {

class CKeyLog : public CDialog {
public:
    CKeyLog() : CDialog(PlainTemplate()) {}
    QStringList log;
    void OnKeyDown(UINT c, UINT, UINT f) {
        log << QString("down %1 %2").arg(QChar(c)).arg((f & KF_REPEAT) ? "rep" : "new");
    }
    void OnKeyUp(UINT c, UINT, UINT) { log << QString("up %1").arg(QChar(c)); }
    const CMessageMap* GetMessageMap() const override {
        static const CMessageMap map(CDialog::GetMessageMap(), {
                                                                   OnMsg<WM_KEYDOWN>(&CKeyLog::OnKeyDown),
                                                                   OnMsg<WM_KEYUP>(&CKeyLog::OnKeyUp),
                                                               });
        return &map;
    }
};

bool Run(const QString& program, const QStringList& args) { return QProcess::execute(program, args) == 0; }

}  // namespace

class X11Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X server (QT_QPA_PLATFORM=xcb)");
    }

    void serverRepeatsByPressesAlone() {
        CKeyLog dlg;
        QVERIFY(dlg.Create());
        QVERIFY(kit::testing::DetectableAutoRepeat());
        QWidget* frame = kit::testing::FrameWidget(dlg);
        frame->activateWindow();  // no window manager does it
        QTRY_COMPARE(QApplication::activeWindow(), frame);
        // The server's own rate: repeats after 660 ms, 25 a second.
        QVERIFY(Run("xdotool", {"keydown", "f"}));
        QTRY_VERIFY(dlg.log.count("down F rep") >= 8);
        QVERIFY2(!dlg.log.contains("up F"), qPrintable(dlg.log.join(", ")));
        QVERIFY(Run("xdotool", {"keyup", "f"}));
        QTRY_VERIFY(dlg.log.contains("up F"));
        QCOMPARE(dlg.log.first(), QString("down F new"));
        QCOMPARE(dlg.log.count("down F new"), 1);
        QCOMPARE(dlg.log.count("up F"), 1);
        dlg.DestroyWindow();
    }
};

QTEST_MAIN(X11Test)
#include "x11_test.moc"
