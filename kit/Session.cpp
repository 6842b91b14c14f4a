// SPDX-License-Identifier: MIT
#include "kit/Session.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cerrno>

#include "kit/Impl.h"

namespace {

// Read end at 0, write end at 1. A negative read end also means that the signal handlers are not
// installed yet.
int g_signalPipe[2] = {-1, -1};

extern "C" void NoteSignal(int) {
    // Only what is safe in a handler: one byte down the pipe.
    const int saved = errno;
    // The write end is non-blocking, so a full pipe drops the byte; that loses nothing, since the
    // bytes already waiting wake the reader.
    const char byte = 1;
    (void)!::write(g_signalPipe[1], &byte, 1);
    // The signal may land between a failed call and the interrupted code's look at errno, so write
    // must not leave its own value there.
    errno = saved;
}

// The session manager's "die" arrives as a Quit event to the application.
class QuitFilter : public QObject {
public:
    explicit QuitFilter(std::function<void()> onQuit) : QObject(qApp), m_onQuit(std::move(onQuit)) {}
    // Installed on the application, the filter sees the events of other objects too, hence the
    // test of watched. Returning true swallows the Quit event, which leaves the ending to the
    // callback.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::Quit) {
            m_onQuit();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_onQuit;
};

std::function<void()> g_onLost;
QtMessageHandler g_previousHandler = nullptr;

void WatchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Both platforms say so just before they end the process themselves.
    if (type == QtWarningMsg && g_onLost &&
        (message.startsWith(QLatin1String("The X11 connection broke")) ||
         message.startsWith(QLatin1String("The Wayland connection")))) {
        // Only on the thread that owns the game's state.
        if (qApp && QThread::currentThread() == qApp->thread()) {
            // Moved out and emptied before the call, so a warning logged by onLost itself comes
            // back here and finds nothing to run.
            const std::function<void()> onLost = std::move(g_onLost);
            g_onLost = nullptr;
            try {
                onLost();
            } catch (...) {
            }
        }
    }
    if (g_previousHandler) g_previousHandler(type, context, message);
}

}  // namespace

void WhenAskedToEnd(std::function<void()> onEnd) {
    if (!qApp) return;
    // Shared by the copies of run held by the signal notifier, the logout connection and the quit
    // filter: SIGTERM followed by a logout still runs onEnd once.
    auto once = std::make_shared<std::function<void()>>(std::move(onEnd));
    auto run = [once] {
        if (!*once) return;
        const std::function<void()> f = std::move(*once);
        *once = nullptr;
        kit_detail::Guarded([&] {
            f();
            return LRESULT(0);
        });
    };

    // The pipe exists before the handlers are installed, so NoteSignal has a valid descriptor. If
    // pipe2 fails, the signals keep their previous action.
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [run] {
            char buf[64];
            // Empties the pipe, or the notifier would fire again. Three quick signals leave three
            // bytes: the first read takes all three, the next fails on the empty non-blocking
            // pipe, and run is called once.
            while (::read(g_signalPipe[0], buf, sizeof buf) > 0) {
            }
            run();
        });
        struct sigaction sa {};
        sa.sa_handler = NoteSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &sa, nullptr);
    }

    if (auto* gui = qobject_cast<QGuiApplication*>(qApp)) {
        // The logout: the tables are written while the session still waits for us.
        QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [run](QSessionManager&) { run(); });
    }
    qApp->installEventFilter(new QuitFilter(run));
}

void WhenDisplayLost(std::function<void()> onLost) {
    g_onLost = std::move(onLost);
    static bool installed = false;
    // A later call only replaces the callback. Installing twice would make WatchMessages its own
    // previous handler, and it would call itself without end.
    if (!installed) {
        installed = true;
        g_previousHandler = qInstallMessageHandler(WatchMessages);
    }
}

void EndAllLoops() { QCoreApplication::exit(0); }

void CallAfter(int ms, std::function<void()> f) {
    if (!qApp) return;
    // With qApp as context, the call is dropped if the application object is destroyed first.
    QTimer::singleShot(ms, qApp, [f = std::move(f)] {
        kit_detail::Guarded([&] {
            f();
            return LRESULT(0);
        });
    });
}
