/*
 * Drives kit windows from test code in place of a user: paints them into images, sends mouse and
 * key events, fires timers and menu commands, and answers message boxes and modal dialogs.
 * Painting goes through Render, which sets flags in the window's WndImpl for the length of one
 * synchronous QWidget::render. Input goes through SendMouse or SendKey, which use sendEvent, so it
 * has been delivered when the call returns. Modal dialogs block their caller, so the code that is
 * to act on one must be registered before it opens.
 */
#include "kit/Testing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "kit/Impl.h"
#include "kit/KeyMap.h"

using namespace kit_detail;

namespace kit::testing {

namespace {

QWidget* Client(CWnd& wnd) { return wnd.GetSafeHwnd(); }

// Paints region, or the whole client when region is empty. testErase is passed on through WndImpl
// because QWidget::render has no argument for it.
void Render(CWnd& wnd, QImage& image, const QRegion& region, bool erase, bool children) {
    QWidget* w = Client(wnd);
    if (!w) return;
    WndImpl* impl = wnd.Impl();
    impl->testPaint = true;
    impl->testErase = erase;
    // Starts empty instead of with render's defaults, so Qt does not fill in the window background
    // itself.
    QWidget::RenderFlags flags;
    if (children) flags |= QWidget::DrawChildren;
    // QWidget::render puts the region's top-left corner at the offset. Passing that same corner
    // keeps client coordinates: an update starting at (10, 20) lands at (10, 20) in the image.
    const QPoint offset = region.isEmpty() ? QPoint() : region.boundingRect().topLeft();
    w->render(&image, offset, region, flags);
    impl->testPaint = false;
}

Qt::MouseButton QtButton(Button b) {
    switch (b) {
    case Button::Right: return Qt::RightButton;
    case Button::Middle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
    }
}

void SendMouse(CWnd& wnd, QEvent::Type type, CPoint pt, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods) {
    QWidget* w = Client(wnd);
    if (!w) return;
    const QPointF local(pt.x, pt.y);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
}

// Asks the frame for its own focus widget, not the application's, so keys arrive even when the
// window is not the active one. Without a focused child the frame itself gets them.
QWidget* KeyTarget(CWnd& wnd) {
    QWidget* frame = wnd.Impl()->frame;
    if (!frame) return Client(wnd);
    QWidget* f = frame->focusWidget();
    return f ? f : frame;
}

void SendKey(CWnd& wnd, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text,
             bool autoRepeat, quint32 scan) {
    QWidget* target = KeyTarget(wnd);
    if (!target) return;
    QKeyEvent e(type, key, mods, scan, 0, 0, text, autoRepeat);
    QCoreApplication::sendEvent(target, &e);
}

struct Recorder : MessageBoxHook {
    MessageBoxRecorder* owner = nullptr;
    MessageBoxHook* previous = nullptr;
    int Show(CWnd* wnd, const QString& text, const QString& caption, UINT type) override {
        MessageBoxCall call{text, caption, type, wnd};
        // Recorded before onShow runs, so the callback finds this call in the list; answer is read
        // afterwards, so the callback can still choose the reply.
        owner->calls.push_back(call);
        if (owner->onShow) owner->onShow(call);
        return owner->answer;
    }
};

}  // namespace

QImage RenderClient(CWnd& wnd, bool withControls) {
    QWidget* w = Client(wnd);
    if (!w) return QImage();
    QImage image(w->size(), QImage::Format_RGB32);
    // Pixels the window does not paint stay black, which gives repeatable images.
    image.fill(Qt::black);
    Render(wnd, image, QRegion(), true, withControls);
    return image;
}

QImage RenderClientAt(CWnd& wnd, qreal ratio, bool withControls) {
    QWidget* w = Client(wnd);
    if (!w) return QImage();
    // Zero or a negative ratio stands for the window's own.
    if (ratio <= 0) ratio = w->devicePixelRatioF();
    // Sized as QWidget::grab sizes its pixmap, so the paint sees what a backing store would.
    QImage image(w->size() * ratio, QImage::Format_RGB32);
    // Lets painting go on in logical units: a 100 × 50 client at ratio 1.5 fills 150 × 75 pixels.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    Render(wnd, image, QRegion(), true, withControls);
    return image;
}

void RenderRegion(CWnd& wnd, QImage& image, const QRegion& update, bool erase) {
    // Render takes an empty region as the whole client, so nothing to update has to stop here.
    if (update.isEmpty()) return;
    Render(wnd, image, update, erase, true);
}

QRegion PendingUpdate(CWnd& wnd) { return wnd.Impl()->pending; }
bool PendingErase(CWnd& wnd) { return wnd.Impl()->pendingErase; }

QRegion RenderUpdate(CWnd& wnd, QImage& image) {
    WndImpl* impl = wnd.Impl();
    const QRegion region = impl->pending;
    const bool erase = impl->pendingErase;
    // Taken and cleared before painting, so whatever the paint itself adds to the pending region
    // is kept for the next call.
    impl->pending = QRegion();
    impl->pendingErase = false;
    RenderRegion(wnd, image, region, erase);
    return region;
}

CDialog* ActiveModalDialog() { return InnermostModal(); }

int RunModal(CDialog& dlg, std::function<void(CDialog&)> body) {
    // DoModal returns only after the dialog has ended, so body has to be registered first.
    AddModalHook(&dlg, std::move(body));
    return dlg.DoModal();
}

// The null dialog ties the body to no particular one, for dialogs that the tested code opens
// itself.
void OnNextModal(std::function<void(CDialog&)> body) { AddModalHook(nullptr, std::move(body)); }

void MouseDown(CWnd& wnd, CPoint pt, Button b, Qt::KeyboardModifiers mods) {
    // As in Qt's own events, the held buttons include the one going down; on release they no
    // longer do.
    SendMouse(wnd, QEvent::MouseButtonPress, pt, QtButton(b), QtButton(b), mods);
}

void MouseUp(CWnd& wnd, CPoint pt, Button b, Qt::KeyboardModifiers mods) {
    SendMouse(wnd, QEvent::MouseButtonRelease, pt, QtButton(b), Qt::NoButton, mods);
}

void MouseMove(CWnd& wnd, CPoint pt, Qt::MouseButtons held) {
    SendMouse(wnd, QEvent::MouseMove, pt, Qt::NoButton, held, Qt::NoModifier);
}

void Click(CWnd& wnd, CPoint pt, Button b) {
    MouseDown(wnd, pt, b);
    MouseUp(wnd, pt, b);
}

void KeyPress(CWnd& wnd, int key, Qt::KeyboardModifiers mods, const QString& text, bool autoRepeat, quint32 scan) {
    SendKey(wnd, QEvent::KeyPress, key, mods, text, autoRepeat, scan);
}

void KeyRelease(CWnd& wnd, int key, Qt::KeyboardModifiers mods, const QString& text, bool autoRepeat, quint32 scan) {
    SendKey(wnd, QEvent::KeyRelease, key, mods, text, autoRepeat, scan);
}

void TypeText(CWnd& wnd, const QString& text) {
    for (const QChar c : text) {
        // Key code 0 leaves the text as the only carrier of the character.
        SendKey(wnd, QEvent::KeyPress, 0, Qt::NoModifier, QString(c), false, 0);
        SendKey(wnd, QEvent::KeyRelease, 0, Qt::NoModifier, QString(c), false, 0);
    }
}

UINT VirtualKeyFor(int qtKey, quint32 nativeScanCode, const QString& text) {
    // A scan code of 0 means none was given, and the last argument then tells VirtualKey so.
    return VirtualKey(qtKey, nativeScanCode, text, nativeScanCode != 0);
}

bool IsTimerSet(CWnd& wnd, uintptr_t id) {
    auto& timers = wnd.Impl()->timers;
    auto it = timers.find(id);
    // A timer that is still in the map but stopped counts as not set, whereas TimerPeriod still
    // reports its interval.
    return it != timers.end() && it->second->isActive();
}

UINT TimerPeriod(CWnd& wnd, uintptr_t id) {
    auto& timers = wnd.Impl()->timers;
    auto it = timers.find(id);
    return it == timers.end() ? 0 : UINT(it->second->interval());
}

bool FireTimer(CWnd& wnd, uintptr_t id) {
    if (!IsTimerSet(wnd, id)) return false;
    // Sent directly, without waiting for the period to pass; the running timer is left as it is.
    wnd.SendMessage(WM_TIMER, id);
    return true;
}

QWidget* FrameWidget(CWnd& wnd) { return wnd.Impl()->frame; }

QFont QtFont(const CFont& font) { return font.Data() ? font.Data()->font : DefaultDcFont(); }
QFont DefaultDcFont() { return DefaultFont()->Data()->font; }

// Refuses what a user could not choose: unknown, greyed or disabled items, popups and separators,
// or a window whose input is blocked. True means that the message was sent, not that a handler
// took it.
static bool Trigger(CWnd& wnd, CMenu* menu, UINT id, UINT message) {
    if (!menu) return false;
    const UINT state = menu->GetMenuState(id, MF_BYCOMMAND);
    if (state == MENU_ITEM_NOT_FOUND || (state & (MF_GRAYED | MF_DISABLED | MF_POPUP | MF_SEPARATOR))) return false;
    if (wnd.Impl()->InputBlocked()) return false;
    wnd.SendMessage(message, id);
    return true;
}

bool TriggerMenuItem(CWnd& wnd, UINT id) { return Trigger(wnd, wnd.GetMenu(), id, WM_COMMAND); }
bool TriggerSystemMenuItem(CWnd& wnd, UINT id) { return Trigger(wnd, wnd.GetSystemMenu(FALSE), id, WM_SYSCOMMAND); }

CWnd* FocusIn(CWnd& wnd) {
    QWidget* frame = wnd.Impl()->frame;
    if (!frame) return nullptr;
    QWidget* f = frame->focusWidget();
    return f ? LookupHandle(f) : nullptr;
}

MessageBoxRecorder::MessageBoxRecorder(int a) : answer(a) {
    auto* r = new Recorder;
    r->owner = this;
    // Has to be read before the new hook replaces it.
    r->previous = GetMessageBoxHook();
    SetMessageBoxHook(r);
}

MessageBoxRecorder::~MessageBoxRecorder() {
    // Hooks nest: put back the one that was there before.
    auto* r = static_cast<Recorder*>(GetMessageBoxHook());
    // Taken down only while it is the current hook, so nested recorders have to be destroyed in
    // reverse order of creation.
    if (r && r->owner == this) {
        SetMessageBoxHook(r->previous);
        delete r;
    }
}

}  // namespace kit::testing
