// SPDX-License-Identifier: MIT
#include "kit/Startup.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/App.h"
#include "kit/qt/WndImpl.h"
#include "kit/qt/Dispatch.h"

namespace {

// An option's value as Qt reads it (the next argument), else the variable's.
std::string OptionOrVariable(int argc, char** argv, const char* option, const char* variable) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] == '-' && a[1] == '-') ++a;  // Qt takes -x and --x alike
        if (std::strcmp(a, option) == 0 && i + 1 < argc) return argv[i + 1];
    }
    const char* v = variable ? std::getenv(variable) : nullptr;
    return v ? v : "";
}

std::string TokenFromEnvironment() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

}  // namespace

std::string ActivationTokenOfThisStart() {
    // First asked before the application object exists, which consumes the variables.
    static const std::string token = TokenFromEnvironment();
    return token;
}

bool DisplayReachable(int argc, char** argv) {
    ActivationTokenOfThisStart();
    const std::string platform = OptionOrVariable(argc, argv, "-platform", "QT_QPA_PLATFORM");
    if (platform.empty()) {
        // Qt may choose Wayland then; only the X server is tried here.
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* session = std::getenv("XDG_SESSION_TYPE");
        if ((wayland && *wayland) || (session && std::strcmp(session, "wayland") == 0)) return true;
    } else if (platform != "xcb" && platform.rfind("xcb:", 0) != 0) {
        return true;  // another platform, or a list with fallbacks that Qt tries itself
    }

    const std::string display = OptionOrVariable(argc, argv, "-display", nullptr);
    const char* name = display.empty() ? std::getenv("DISPLAY") : display.c_str();
    xcb_connection_t* c = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    const bool ok = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    if (ok) return true;
    if (name && *name)
        std::fprintf(stderr, "tilvara: не удалось открыть дисплей %s (переменная DISPLAY)\n", name);
    else
        std::fprintf(stderr, "tilvara: не удалось открыть дисплей: переменная DISPLAY не задана\n");
    return false;
}

void WatchReadable(int fd, std::function<void()> onReadable) {
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [f = std::move(onReadable)] { kit_detail::Guarded([&] { f(); return LRESULT(0); }); });
}

bool BringToFront(const std::string& /*activation*/) {
    CWnd* main = AfxGetMainWnd();
    QWidget* frame = main ? main->Impl()->frame.data() : nullptr;
    if (frame && frame->isMinimized()) frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
    QWidget* top = QApplication::activeModalWidget();
    if (!top) top = frame;
    if (!top || !top->isVisible()) return false;
    if (frame && frame != top) frame->raise();
    top->raise();
    top->activateWindow();
    return true;
}
