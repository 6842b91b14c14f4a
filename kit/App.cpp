#include "kit/App.h"

#include <QApplication>
#include <fontconfig/fontconfig.h>
#include <thread>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "kit/Impl.h"

using namespace kit_detail;

static CWinApp* g_app = nullptr;

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) { g_app = this; }

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

namespace kit_detail {

void EnsureKitInit() {
    static bool done = false;
    if (done || !qApp) return;
    done = true;
    // Menu bars stay in their windows, below the caption, as the layout expects, also on
    // desktops that gather menus into a global bar.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // One fixed classic light look, whatever the desktop's theme.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);
    const QColor face = ToColor(GetSysColor(COLOR_BTNFACE));
    QPalette pal(face);
    pal.setColor(QPalette::Window, face);
    pal.setColor(QPalette::Button, face);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, face);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Light, Qt::white);
    pal.setColor(QPalette::Midlight, face);
    pal.setColor(QPalette::Mid, QColor(160, 160, 160));
    pal.setColor(QPalette::Dark, QColor(128, 128, 128));
    pal.setColor(QPalette::Shadow, QColor(64, 64, 64));
    pal.setColor(QPalette::Highlight, QColor(10, 36, 106));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    pal.setColor(QPalette::ToolTipText, Qt::black);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    QApplication::setPalette(pal);
    QApplication::setFont(ControlFont());
    // Windows end through DoModal, not by closing the last one.
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setApplicationName(QStringLiteral("Tilvara"));
    if (g_app && g_app->m_pszAppName) QCoreApplication::setApplicationName(Utf8ToQ(g_app->m_pszAppName));
}

}  // namespace kit_detail

int RunApplication(CWinApp& app, int argc, char** argv) {
    // Reading the font configuration is the largest single piece of start-up work; it
    // runs beside the connection to the display and ends before any text is measured.
    std::thread fontConfig([] { FcInit(); });
    QApplication qapp(argc, argv);
    fontConfig.join();
    QCoreApplication::setApplicationName(Utf8ToQ(app.m_pszAppName));
    QGuiApplication::setDesktopFileName(QStringLiteral("tilvara"));
    EnsureKitInit();
    BOOL run = FALSE;
    Guarded([&] {
        run = app.InitInstance();
        return LRESULT(0);
    });
    if (run) {
        QApplication::setQuitOnLastWindowClosed(true);
        QApplication::exec();
    }
    int result = 0;
    Guarded([&] {
        result = app.ExitInstance();
        return LRESULT(0);
    });
    return result;
}
