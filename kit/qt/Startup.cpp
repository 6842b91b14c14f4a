// SPDX-License-Identifier: MIT
#include "kit/Startup.h"

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/Catalogue.h"
#include "kit/App.h"
#include "kit/qt/Dispatch.h"
#include "kit/qt/WndImpl.h"
#include "kit/qt/XcbAtom.h"

namespace {

using kit_detail::Atom;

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

// As libwayland-client finds the compositor: WAYLAND_DISPLAY (default wayland-0),
// relative to XDG_RUNTIME_DIR unless absolute. Qt needs its Wayland plugin too.
bool WaylandReachable(std::string& why) {
    const char* v = std::getenv("WAYLAND_DISPLAY");
    const std::string name = v && *v ? v : "wayland-0";
    bool plugin = false;
    // A prefix test rather than a wildcard filter, which would load PCRE2 for it.
    for (const QString& dir : QCoreApplication::libraryPaths())
        for (const QString& file : QDir(dir + QStringLiteral("/platforms")).entryList(QDir::Files))
            if (file.startsWith(QLatin1String("libqwayland"))) plugin = true;
    if (!plugin) {
        why += FormatText(Tr("Wayland (%s: нет модуля Qt для Wayland, пакет qt6-wayland)"), name.c_str());
        return false;
    }
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) return true;  // a connection handed over by the parent
    std::string path = name;
    if (name[0] != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime) {
            why += FormatText(Tr("Wayland (%s: переменная XDG_RUNTIME_DIR не задана)"), name.c_str());
            return false;
        }
        path = std::string(runtime) + "/" + name;
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    bool ok = false;
    if (path.size() < sizeof addr.sun_path) {
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ok = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        if (fd >= 0) ::close(fd);
    }
    if (!ok) why += "Wayland (" + path + ")";
    return ok;
}

bool XReachable(const std::string& display, std::string& why) {
    const char* name = display.empty() ? std::getenv("DISPLAY") : display.c_str();
    xcb_connection_t* c = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    const bool ok = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    if (ok) return true;
    if (name && *name)
        why += FormatText(Tr("X11 (%s, переменная DISPLAY)"), name);
    else
        why += Tr("X11 (переменная DISPLAY не задана)");
    return false;
}

// The X startup-notification id of the start that asked: the window carries it, the
// launcher's busy feedback for it ends ("remove"), and its time stamp (_TIME<n>)
// goes with the activation so that focus-stealing prevention lets it through.
void ActivateWithStartupId(QWindow* window, const std::string& id) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    const xcb_window_t win = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, Atom(c, "_NET_STARTUP_ID"), Atom(c, "UTF8_STRING"), 8,
                        static_cast<uint32_t>(id.size()), id.data());

    std::string message = "remove: ID=";
    for (char ch : id) {
        if (ch == ' ' || ch == '"' || ch == '\\') message += '\\';
        message += ch;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const size_t length = message.size() + 1;  // the closing NUL goes too
    xcb_atom_t type = Atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(c, "_NET_STARTUP_INFO");
    for (size_t at = 0; at < length; at += 20) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 8;
        ev.window = win;
        ev.type = type;
        std::memcpy(ev.data.data8, message.c_str() + at, std::min<size_t>(20, length - at));
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&ev));
        type = more;
    }

    if (const size_t t = id.rfind("_TIME"); t != std::string::npos) {
        char* end = nullptr;
        const unsigned long time = std::strtoul(id.c_str() + t + 5, &end, 10);
        if (end && *end == '\0' && time != 0) {
            xcb_client_message_event_t ev{};
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = win;
            ev.type = Atom(c, "_NET_ACTIVE_WINDOW");
            ev.data.data32[0] = 1;  // from an application
            ev.data.data32[1] = static_cast<uint32_t>(time);
            xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char*>(&ev));
        }
    }
    xcb_flush(c);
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
    // What Qt will try, in its order: the list asked for, else Wayland first
    // where the session says it is one, then the X server.
    std::vector<std::string> tried;
    if (platform.empty()) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET") ||
            qgetenv("XDG_SESSION_TYPE") == "wayland")
            tried.push_back("wayland");
        tried.push_back("xcb");
    } else {
        for (const QString& part : QString::fromStdString(platform).split(u';')) {
            std::string name = part.section(u':', 0, 0).toStdString();  // the plugin's own options follow a colon
            if (name == "wayland-egl") name = "wayland";
            if (!name.empty()) tried.push_back(name);
        }
    }

    const std::string display = OptionOrVariable(argc, argv, "-display", nullptr);
    std::string why;
    for (const std::string& name : tried) {
        if (!why.empty()) why += ", ";
        if (name == "wayland") {
            if (WaylandReachable(why)) return true;
        } else if (name == "xcb") {
            if (XReachable(display, why)) return true;
        } else {
            return true;  // a platform Qt starts without a server of its own, or one it judges
        }
    }
    std::fprintf(stderr, Tr("tilvara: не удалось открыть дисплей: %s\n"), why.c_str());
    return false;
}

void WatchReadable(int fd, std::function<void()> onReadable) {
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [f = std::move(onReadable)] { kit_detail::GuardedCall(f); });
}

bool BringToFront(const std::string& activation) {
    CWnd* main = AfxGetMainWnd();
    QWidget* frame = main ? main->Impl()->frame.data() : nullptr;
    if (frame && frame->isMinimized()) frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
    QWidget* top = QApplication::activeModalWidget();
    if (!top) top = frame;
    if (!top || !top->isVisible()) return false;
    if (frame && frame != top) frame->raise();
    top->raise();
    // A compositor lets a window take the focus only with the token of a start the
    // user made: Qt's Wayland activation takes it from the environment, once.
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (wayland && !activation.empty()) qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(activation));
    top->activateWindow();
    if (wayland) qunsetenv("XDG_ACTIVATION_TOKEN");
    if (!wayland && !activation.empty() && top->windowHandle()) ActivateWithStartupId(top->windowHandle(), activation);
    // Where the desktop did not let it come forward, the window at least asks for attention.
    QTimer::singleShot(1000, top, [top = QPointer<QWidget>(top)] {
        if (top && top->isVisible() && !top->isActiveWindow()) QApplication::alert(top);
    });
    return true;
}
