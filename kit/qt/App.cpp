// SPDX-License-Identifier: MIT
#include "kit/App.h"
#include "base/Catalogue.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include <fontconfig/fontconfig.h>
#include <langinfo.h>
#include <malloc.h>

#include <thread>

#include "kit/Startup.h"
#include "kit/qt/Access.h"
#include "kit/qt/Convert.h"
#include "kit/qt/Dispatch.h"
#include "kit/qt/Font.h"
#include "kit/qt/Init.h"
#include "kit/qt/WndImpl.h"

using namespace kit_detail;

static CWinApp* g_app = nullptr;

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

namespace kit_detail {

namespace {

// The chevron a menu bar shows when its items do not fit. Every menu bar builds one at
// once, and the style's picture for it is a PNG whose reading first loads and asks
// every image-format plugin; drawn here instead, it costs nothing at start-up.
QIcon ExtensionIcon(bool horizontal) {
    QImage img(10, 10, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::black);
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 5; ++i) {
            const int along = 1 + 4 * c + 2 - std::abs(i - 2), across = 2 + i;
            if (horizontal)
                p.drawLine(along, across, along + 1, across);
            else
                p.drawLine(across, along, across, along + 1);
        }
    }
    p.end();
    return QIcon(QPixmap::fromImage(img));
}

class KitStyle : public QProxyStyle {
public:
    explicit KitStyle(QStyle* base) : QProxyStyle(base) {}
    QIcon standardIcon(StandardPixmap sp, const QStyleOption* opt, const QWidget* w) const override {
        if (sp == SP_ToolBarHorizontalExtensionButton || sp == SP_ToolBarVerticalExtensionButton)
            return ExtensionIcon(sp == SP_ToolBarHorizontalExtensionButton);
        return QProxyStyle::standardIcon(sp, opt, w);
    }
    // The style lights a menu-bar item only while its menu is open; in the bar's
    // keyboard mode (the bar has the focus) the chosen item is lit as well.
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
        if (ce == CE_MenuBarItem && w && w->hasFocus() && (opt->state & State_Selected)) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt)) {
                QStyleOptionMenuItem lit(*item);
                lit.state |= State_Sunken;
                QProxyStyle::drawControl(ce, &lit, p, w);
                return;
            }
        }
        QProxyStyle::drawControl(ce, opt, p, w);
    }
};

// The main window's first frame is painted while its window is being mapped, so that
// its first paint, which opens and shapes every font it shows, does not hold up the
// first pixels after the map. It is the window's own paint, made the same way into the
// window system's buffer, which is sized for it as the first paint would size it; the
// paint the map asks for then finds it there. Anything invalidated in between, or a
// buffer that is not that one any more, makes the paint run as ever.
class FirstFrame : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) Prepaint(o);
        // A window resized in between has had another buffer, maybe at the same place.
        if (e->type() == QEvent::Resize && m_client && o == m_client->window()) m_painted = nullptr;
        if (e->type() != QEvent::Paint || o != m_client || m_prepainting) return false;
        qApp->removeEventFilter(this);
        const bool there = m_painted && m_impl->paint.pending.isEmpty() && Buffer() == m_painted;
        if (there) AccessPainted(m_client);
        return there;
    }

private:
    // The buffer's pixels, at the size of the window and of its client.
    const uchar* Buffer() const {
        QBackingStore* store = m_client ? m_client->window()->backingStore() : nullptr;
        QPaintDevice* device = store ? store->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image || store->size() != m_client->window()->size() ||
            m_client->size() != m_size)
            return nullptr;
        return static_cast<const QImage*>(device)->constBits();
    }

    void Prepaint(QObject* o) {
        CWnd* main = AfxGetMainWnd();
        if (m_client || !main || o != main->Impl()->frame) return;
        m_impl = main->Impl();
        m_client = m_impl->widget;
        QWidget* frame = main->Impl()->frame;
        QBackingStore* store = frame->backingStore();
        // What the first paint does not erase would show the buffer's own pixels.
        const bool erases = m_impl->paint.pending.isEmpty() || m_impl->paint.pendingErase;
        if (!m_client || !store || !erases) return;
        m_size = m_client->size();
        store->resize(frame->size());
        const QRect client(m_client->mapTo(frame, QPoint()), m_size);
        store->beginPaint(client);
        if (const uchar* bits = Buffer()) {
            m_prepainting = true;
            m_client->render(store->paintDevice(), client.topLeft(), QRegion(), {});
            m_prepainting = false;
            m_painted = bits;
        }
        store->endPaint();
    }

    QPointer<QWidget> m_client;
    WndImpl* m_impl = nullptr;
    QSize m_size;
    const uchar* m_painted = nullptr;
    bool m_prepainting = false;
};

}  // namespace

void EnsureKitInit() {
    static bool done = false;
    if (done || !qApp) return;
    done = true;
    InstallAccessFactory();
    FollowAccessStatus();
    // Menu bars stay in their windows, below the caption, as the layout expects, also on
    // desktops that gather menus into a global bar.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // The windows are laid out left to right as drawn, and Qt's -reverse would mirror
    // only what Qt lays out itself (the menu bar).
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // One fixed classic light look, whatever the desktop's theme (and Qt's -style).
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(new KitStyle(style));
    const QColor face = ToColor(GetSysColor(COLOR_BTNFACE));
    // Made from the face, the palette has it for windows and buttons, black texts and a
    // white light already; the other roles take the classic colours.
    QPalette pal(face);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, face);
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
    AskDetectableAutoRepeat();
    // Windows end through DoModal, not by closing the last one.
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setApplicationName(QStringLiteral("Tilvara"));
}

}  // namespace kit_detail

int RunApplication(CWinApp& app, int argc, char** argv) {
    if (!DisplayReachable(argc, argv)) return 1;
    // Reading the font configuration is the longest single step of a start, and it
    // needs nothing of the display: it runs beside the connection to the display
    // server and the loading of Qt's platform, and Qt's own call finds it done. It
    // reads numbers in the locale, which is set first as Qt sets it; and Qt takes a
    // startup id out of the environment meanwhile, which must not change under a
    // reader, so a start that hands one over reads the configuration in turn.
    std::setlocale(LC_ALL, "");
    std::thread fontConfig;
    if (ActivationTokenOfThisStart().empty()) fontConfig = std::thread([] { FcInit(); });
    QApplication qapp(argc, argv);
    if (fontConfig.joinable()) {
        fontConfig.join();
        // What the reading allocated and freed again stays behind in the heap of
        // its thread, which has ended: those pages go back.
        malloc_trim(0);
    }
    // Qt writes WM_NAME in the C library's character set, taken from the
    // environment just now: under "C" the Russian titles would reach the window
    // manager as UTF-8 bytes marked Latin-1. Any locale's text fits in UTF-8.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    // Qt set the locale from the environment again, the messages' part included.
    i18n::ReapplyCatalogue();
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tilvara.Tilvara"));
    EnsureKitInit();
    FirstFrame firstFrame;
    qApp->installEventFilter(&firstFrame);
    BOOL run = FALSE;
    GuardedCall([&] { run = app.InitInstance(); });
    if (run) {
        QApplication::setQuitOnLastWindowClosed(true);
        QApplication::exec();
    }
    int result = 0;
    GuardedCall([&] { result = app.ExitInstance(); });
    return result;
}
