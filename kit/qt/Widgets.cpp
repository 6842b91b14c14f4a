// SPDX-License-Identifier: MIT
// The client and frame widgets of a kit window, and the input they turn into messages.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <unordered_set>

#include "kit/qt/Convert.h"
#include "kit/qt/KeyMap.h"
#include "kit/qt/Widgets.h"
#include "kit/qt/WndImpl.h"

namespace kit_detail {

// No mouse handler reads the buttons or keys held, so the flags stay 0.
static void DeliverMouse(CWnd* wnd, QSinglePointEvent* e, UINT message) {
    if (!wnd || wnd->Impl()->InputBlocked()) return;
    const QPoint p = e->position().toPoint();
    wnd->SendMessage({.message = message, .point = {p.x(), p.y()}});
}

static UINT ButtonMessage(Qt::MouseButton b, bool down) {
    switch (b) {
    case Qt::LeftButton: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return WM_NULL;
    }
}

// The keys down now. A server that repeats a held key by presses alone (X11's
// detectable auto-repeat) does not mark them; a second press of a key that is
// down is a repeat.
static std::unordered_set<quint64>& KeysDown() {
    static std::unordered_set<quint64> keys;
    return keys;
}

static UINT VirtualKeyOf(const QKeyEvent* e) {
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    return VirtualKey(e->key(), e->nativeScanCode(), e->text(), x11, e->modifiers() & Qt::KeypadModifier);
}

// The key by its scan code; without one (platforms other than X11), by its virtual key.
static quint64 KeyId(const QKeyEvent* e) {
    return e->nativeScanCode() ? e->nativeScanCode() : (quint64(1) << 32) | quint64(VirtualKeyOf(e));
}

static void DeliverKey(CWnd* wnd, QKeyEvent* e, bool press) {
    if (!wnd) return;
    // X11 repeats a held key as release/press pairs unless the server was asked
    // not to: the press stays a key-down marked as repeated, the release is
    // dropped, so one key-up ends the hold.
    if (!press && e->isAutoRepeat()) return;
    const quint64 which = KeyId(e);
    bool repeat = e->isAutoRepeat();
    if (press)
        repeat = !KeysDown().insert(which).second || repeat;
    else
        KeysDown().erase(which);
    if (wnd->Impl()->InputBlocked()) return;
    // Keys pressed with Alt, and Alt itself, are system keys: they belong to the
    // menu bar, which has seen them before the window does.
    if ((e->modifiers() & Qt::AltModifier) || e->key() == Qt::Key_Alt) return;
    const UINT vk = VirtualKeyOf(e);
    if (vk == 0) return;
    const UINT flags = press && repeat ? KF_REPEAT : 0;
    wnd->SendMessage({.message = press ? WM_KEYDOWN : WM_KEYUP, .flags = flags, .key = vk});
}

// ---- client and frame widgets --------------------------------------------------------

ClientWidget::ClientWidget(CWnd* w, QWidget* parent) : QWidget(parent), wnd(w) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void ClientWidget::paintEvent(QPaintEvent* e) {
    if (!wnd) return;
    WndImpl* impl = wnd->Impl();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Nothing pending means the window system exposed it: always erased.
    const bool erase = impl->paint.pending.isEmpty() || impl->paint.pendingErase;
    impl->paint.pending -= e->region();
    if (impl->paint.pending.isEmpty()) impl->paint.pendingErase = false;
    if (erase) {
        const QColor face = ToColor(GetSysColor(COLOR_BTNFACE));
        for (const QRect& r : e->region()) painter.fillRect(r, face);
    }
    impl->paint.activePainter = &painter;
    impl->paint.activeRegion = e->region();
    const auto reset = qScopeGuard([impl] {
        impl->paint.activePainter = nullptr;
        impl->paint.activeRegion = QRegion();
    });
    wnd->SendMessage(WM_PAINT);
    AccessPainted(this);
}

void ClientWidget::mousePressEvent(QMouseEvent* e) { DeliverMouse(wnd, e, ButtonMessage(e->button(), true)); }
// The old windows here never asked for double clicks: a second press is a press.
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* e) { DeliverMouse(wnd, e, ButtonMessage(e->button(), true)); }
void ClientWidget::mouseReleaseEvent(QMouseEvent* e) { DeliverMouse(wnd, e, ButtonMessage(e->button(), false)); }
void ClientWidget::mouseMoveEvent(QMouseEvent* e) { DeliverMouse(wnd, e, WM_MOUSEMOVE); }
// The pointer comes to lie over the window without moving, when a window above it
// goes (a modal dialog closed by a click): the old platform told that by a move.
void ClientWidget::enterEvent(QEnterEvent* e) { DeliverMouse(wnd, e, WM_MOUSEMOVE); }
// A pointer that jumps out of the window brings no last move inside it.
void ClientWidget::leaveEvent(QEvent*) {
    if (wnd && !wnd->Impl()->InputBlocked()) wnd->SendMessage(WM_MOUSELEAVE);
}
// True when key presses belong to the window itself (no control has the focus).
static bool WindowHasKeyboard(CWnd* wnd) {
    if (!wnd) return false;
    WndImpl* impl = wnd->Impl();
    if (!impl->frame) return false;
    QWidget* f = impl->frame->focusWidget();
    return !f || f == impl->frame || f == impl->widget;
}

// Keys that a focused control ignored reach the client and the frame too; only the
// window's own count. A release that the window is not given still ends the hold,
// or the next press of that key would count as a repeat.
static void OnKey(CWnd* wnd, QKeyEvent* e, bool press) {
    if (WindowHasKeyboard(wnd))
        DeliverKey(wnd, e, press);
    else if (!press && !e->isAutoRepeat())
        KeysDown().erase(KeyId(e));
}

void ClientWidget::keyPressEvent(QKeyEvent* e) { OnKey(wnd, e, true); }
void ClientWidget::keyReleaseEvent(QKeyEvent* e) { OnKey(wnd, e, false); }

FrameWidget::FrameWidget(CWnd* w, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), wnd(w) {}

void FrameWidget::closeEvent(QCloseEvent* e) {
    // The window decides: WM_CLOSE runs its handler, whose default ends the dialog.
    // Only a window with a system menu has a close box; some window managers
    // (openbox) offer one on every window whatever its hints say, and it must
    // do nothing where the window has none.
    e->ignore();
    if (wnd && wnd->Impl()->dialog.HasSysMenu() && !wnd->Impl()->InputBlocked()) wnd->SendMessage(WM_CLOSE);
}

// Keys that reach the frame itself (no focus widget) go to the window.
void FrameWidget::keyPressEvent(QKeyEvent* e) { OnKey(wnd, e, true); }
void FrameWidget::keyReleaseEvent(QKeyEvent* e) { OnKey(wnd, e, false); }

// Releases while another program or a message box has the keyboard never come here.
void FrameWidget::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) KeysDown().clear();
    // The window manager may offer minimising, maximising and full screen to any
    // window; a window whose style names no such box takes its state back.
    if (e->type() == QEvent::WindowStateChange && wnd) {
        Qt::WindowStates refused = Qt::WindowMaximized | Qt::WindowFullScreen;
        if (!(wnd->Impl()->dialog.windowStyle & WS_MINIMIZEBOX)) refused |= Qt::WindowMinimized;
        if (windowState() & refused) {
            QPointer<QWidget> self(this);
            QTimer::singleShot(0, this, [self, refused] {
                if (self) self->setWindowState(self->windowState() & ~refused);
            });
        }
    }
    QWidget::changeEvent(e);
}

}  // namespace kit_detail
