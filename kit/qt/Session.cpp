// SPDX-License-Identifier: MIT
#include "kit/Session.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <memory>

#include "kit/Startup.h"
#include "kit/qt/Dispatch.h"

namespace {

int g_signalPipe[2] = {-1, -1};

extern "C" void NoteSignal(int) {
    // Only what is safe in a handler: one byte down the pipe.
    const int saved = errno;
    const char byte = 1;
    (void)!::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

// The session manager's "die" arrives as a Quit event to the application.
class QuitFilter : public QObject {
public:
    explicit QuitFilter(std::function<void()> onQuit) : QObject(qApp), m_onQuit(std::move(onQuit)) {}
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

// The state belongs to the main thread, and `g_onLost` runs there when it can. A
// platform thread that reports the loss (Wayland's event reader) may hold the display's
// lock meanwhile, on which the main thread then waits in its event loop; when the main
// thread has not taken the call within a second it is stuck there, outside the game's
// code, and the call runs on the reporting thread instead. It runs once, and every
// thread that reports the loss, before or while or after it runs, waits for its end
// before the platform ends the process: the platform may report it on both threads,
// and each ends the process when the report returns.
std::atomic<bool> g_lostArmed{false}, g_lostClaimed{false}, g_lostPosted{false}, g_lostDone{false};
thread_local bool t_inLost = false;

void RunLostOnce() {
    if (g_lostClaimed.exchange(true)) return;
    const std::function<void()> onLost = std::move(g_onLost);
    g_onLost = nullptr;
    t_inLost = true;
    try {
        if (onLost) onLost();
    } catch (...) {
    }
    t_inLost = false;
    g_lostDone = true;
}

// Up to `ms` for `flag`; a store held up on the display itself is given up in the end.
void WaitFor(const std::atomic<bool>& flag, int ms) {
    for (int waited = 0; !flag && waited < ms; waited += 10) QThread::msleep(10);
}
constexpr int kStoreMs = 30000;

void RunBeforeTheEnd() {
    // A report from inside the store returns to it.
    if (!qApp || t_inLost) return;
    if (QThread::currentThread() == qApp->thread()) {
        RunLostOnce();
    } else {
        if (!g_lostPosted.exchange(true))
            QMetaObject::invokeMethod(
                qApp, [] { RunLostOnce(); }, Qt::QueuedConnection);
        WaitFor(g_lostClaimed, 1000);
        RunLostOnce();
    }
    WaitFor(g_lostDone, kStoreMs);
}

void WatchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Both platforms say so just before they end the process themselves.
    if (type == QtWarningMsg && g_lostArmed &&
        (message.startsWith(QLatin1String("The X11 connection broke")) ||
         message.startsWith(QLatin1String("The Wayland connection")))) {
        RunBeforeTheEnd();
    }
    if (g_previousHandler) g_previousHandler(type, context, message);
}

}  // namespace

void WhenAskedToEnd(std::function<void()> onEnd) {
    if (!qApp) return;
    auto once = std::make_shared<std::function<void()>>(std::move(onEnd));
    auto run = [once] {
        if (!*once) return;
        const std::function<void()> f = std::move(*once);
        *once = nullptr;
        kit_detail::GuardedCall(f);
    };

    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        WatchReadable(g_signalPipe[0], [run] {
            char buf[64];
            while (::read(g_signalPipe[0], buf, sizeof buf) > 0) {
            }
            run();
        });
        struct sigaction sa {};
        sa.sa_handler = NoteSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) ::sigaction(sig, &sa, nullptr);
    }

    // The logout: the tables are written while the session still waits for us.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, [run](QSessionManager&) { run(); });
    qApp->installEventFilter(new QuitFilter(run));
}

void WhenDisplayLost(std::function<void()> onLost) {
    if (g_lostClaimed) return;  // the store has run or runs now: nothing is set any more
    g_lostArmed = bool(onLost);
    g_onLost = std::move(onLost);
    static bool installed = false;
    if (!installed) {
        installed = true;
        g_previousHandler = qInstallMessageHandler(WatchMessages);
    }
}

void EndAllLoops() { QCoreApplication::exit(0); }

void CallAfter(int ms, std::function<void()> f) {
    if (!qApp) return;
    QTimer::singleShot(ms, qApp, [f = std::move(f)] { kit_detail::GuardedCall(f); });
}
