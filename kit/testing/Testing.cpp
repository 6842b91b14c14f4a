// SPDX-License-Identifier: MIT
#include "kit/testing/Testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "kit/qt/Dispatch.h"
#include "kit/qt/Font.h"
#include "kit/qt/Hooks.h"
#include "kit/qt/Init.h"
#include "kit/qt/KeyMap.h"
#include "kit/qt/Modal.h"
#include "kit/qt/Widgets.h"
#include "kit/qt/WndImpl.h"

using namespace kit_detail;

namespace kit::testing {

namespace {

QWidget* Client(CWnd& wnd) { return wnd.GetSafeHwnd(); }

static std::vector<std::pair<CDialog*, std::function<void(CDialog&)>>>& PendingModalHooks() {
    static std::vector<std::pair<CDialog*, std::function<void(CDialog&)>>> hooks;
    return hooks;
}

void AddModalHook(CDialog* target, std::function<void(CDialog&)> body) {
    PendingModalHooks().emplace_back(target, std::move(body));
}

void DropModalHooks() { PendingModalHooks().clear(); }

void RunPendingModalHook(CDialog* dlg) {
    auto& hooks = PendingModalHooks();
    for (auto it = hooks.begin(); it != hooks.end(); ++it) {
        if (it->first && it->first != dlg) continue;
        auto body = std::move(it->second);
        hooks.erase(it);
        QPointer<QWidget> frame = dlg->Impl()->frame.data();
        QTimer::singleShot(0, frame, [dlg, body = std::move(body)] { GuardedCall([&] { body(*dlg); }); });
        return;
    }
}

// What the kit asks of the tests: the body scheduled for a modal loop, and the
// answer of a recorded message box.
struct Hooks : KitHooks {
    std::vector<MessageBoxRecorder*> recorders;  // the last one made takes the boxes
    std::function<void(QAccessibleEvent*)> accessSpy;
    void ModalShown(CDialog* dlg) override { RunPendingModalHook(dlg); }
    bool MessageBox(CWnd* wnd, const QString& text, const QString& caption, UINT type, int& answer) override {
        if (recorders.empty()) return false;
        MessageBoxRecorder* owner = recorders.back();
        MessageBoxCall call{text, caption, type, wnd};
        owner->calls.push_back(call);
        if (owner->onShow) owner->onShow(call);
        answer = owner->answer;
        return true;
    }
    void AccessEvent(QAccessibleEvent* e) override {
        if (accessSpy) accessSpy(e);
    }
    std::vector<DrawnText>* drawn = nullptr;
    void TextDrawn(const QString& text, const QRect& cell, const QRect& given, const QFont& font) override {
        if (drawn) drawn->push_back({text, cell, given, font, false});
    }
    void AreaFilled(const QRect& rect) override {
        if (drawn) drawn->push_back({QString(), rect, QRect(), QFont(), true});
    }
};

Hooks& Installed() {
    static Hooks* hooks = new Hooks;  // lives as long as the kit may call it
    g_kitHooks = hooks;
    return *hooks;
}

void Render(CWnd& wnd, QImage& image, const QRegion& region, bool erase, bool children) {
    QWidget* w = Client(wnd);
    if (!w) return;
    // The paint erases as asked and leaves the window's pending update as it was: it
    // erases with nothing pending, and not with a pending region that is not to be.
    PaintState& paint = wnd.Impl()->paint;
    const QRegion pending = std::exchange(paint.pending, erase ? QRegion() : QRegion(w->rect()));
    const bool pendingErase = std::exchange(paint.pendingErase, false);
    QWidget::RenderFlags flags;
    if (children) flags |= QWidget::DrawChildren;
    const QPoint offset = region.isEmpty() ? QPoint() : region.boundingRect().topLeft();
    w->render(&image, offset, region, flags);
    paint.pending = pending;
    paint.pendingErase = pendingErase;
}

Qt::MouseButton QtButton(Button b) {
    switch (b) {
    case Button::Right: return Qt::RightButton;
    case Button::Middle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
    }
}

// Input goes to the top-level window as the window system hands it to Qt, so
// Qt picks the receiver by hit-testing, stacking, modality and focus.
QWindow* TopWindow(CWnd& wnd) {
    QWidget* w = wnd.Impl()->frame ? wnd.Impl()->frame.data() : Client(wnd);
    if (!w) return nullptr;
    QWidget* top = w->window();
    return top->windowHandle();
}

// A client point in the coordinates of the top-level window.
QPoint InWindow(CWnd& wnd, CPoint pt) {
    QWidget* c = Client(wnd);
    if (!c) return QPoint(pt.x, pt.y);
    return c->mapTo(c->window(), QPoint(pt.x, pt.y));
}

// Handed to Qt as a platform plugin hands it over, with QTest's button state
// and clock (a release moves the clock on, so no two clicks make a double
// click). The event loop is not run: what the input invalidated stays pending.
void SendMouse(CWnd& wnd, QEvent::Type type, CPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    QWindow* window = TopWindow(wnd);
    if (!window) return;
    const QPointF p = InWindow(wnd, pt);
    QTest::lastMouseTimestamp += 1;
    if (type == QEvent::MouseButtonPress) QTestPrivate::qtestMouseButtons.setFlag(button, true);
    if (type == QEvent::MouseButtonRelease) QTestPrivate::qtestMouseButtons.setFlag(button, false);
    qt_handleMouseEvent(window, p, window->mapToGlobal(p), QTestPrivate::qtestMouseButtons, button, type, mods,
                        QTest::lastMouseTimestamp);
    if (type == QEvent::MouseButtonRelease) QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

void SendKey(CWnd& wnd, bool press, int key, Qt::KeyboardModifiers mods, const QString& text, bool autoRepeat) {
    if (QWindow* window = TopWindow(wnd))
        qt_handleKeyEvent(window, press ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, text, autoRepeat);
}

}  // namespace

QImage RenderClient(CWnd& wnd, bool withControls) {
    QWidget* w = Client(wnd);
    if (!w) return QImage();
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    Render(wnd, image, QRegion(), true, withControls);
    return image;
}

QImage RenderClientAt(CWnd& wnd, qreal ratio, bool withControls) {
    QWidget* w = Client(wnd);
    if (!w) return QImage();
    if (ratio <= 0) ratio = w->devicePixelRatioF();
    // Sized as QWidget::grab sizes its pixmap, so the paint sees what a backing store would.
    QImage image(w->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    Render(wnd, image, QRegion(), true, withControls);
    return image;
}

void RenderRegion(CWnd& wnd, QImage& image, const QRegion& update, bool erase) {
    if (update.isEmpty()) return;
    Render(wnd, image, update, erase, true);
}

QRegion PendingUpdate(CWnd& wnd) { return wnd.Impl()->paint.pending; }
bool PendingErase(CWnd& wnd) { return wnd.Impl()->paint.pendingErase; }

QRegion RenderUpdate(CWnd& wnd, QImage& image) {
    WndImpl* impl = wnd.Impl();
    const QRegion region = impl->paint.pending;
    const bool erase = impl->paint.pendingErase;
    impl->paint.pending = QRegion();
    impl->paint.pendingErase = false;
    RenderRegion(wnd, image, region, erase);
    return region;
}

CDialog* ActiveModalDialog() { return InnermostModal(); }
bool TakesInput(CWnd& wnd) { return !wnd.Impl()->InputBlocked(); }
bool ModalRunning(const CDialog& dlg) { return dlg.Impl()->dialog.loop != nullptr && !dlg.Impl()->dialog.ended; }

int RunModal(CDialog& dlg, std::function<void(CDialog&)> body) {
    Installed();
    AddModalHook(&dlg, std::move(body));
    return dlg.DoModal();
}

void OnNextModal(std::function<void(CDialog&)> body) {
    Installed();
    AddModalHook(nullptr, std::move(body));
}

void ForgetNextModal() { DropModalHooks(); }

void MouseDown(CWnd& wnd, CPoint pt, Button b, Qt::KeyboardModifiers mods) {
    SendMouse(wnd, QEvent::MouseButtonPress, pt, QtButton(b), mods);
}

void MouseUp(CWnd& wnd, CPoint pt, Button b, Qt::KeyboardModifiers mods) {
    SendMouse(wnd, QEvent::MouseButtonRelease, pt, QtButton(b), mods);
}

void MouseMove(CWnd& wnd, CPoint pt) { SendMouse(wnd, QEvent::MouseMove, pt, Qt::NoButton, {}); }

void Click(CWnd& wnd, CPoint pt, Button b) {
    MouseDown(wnd, pt, b);
    MouseUp(wnd, pt, b);
}

void MouseLeave(CWnd& wnd) {
    // What the platform hands over when the pointer leaves the window: a leave
    // event to the QWindow, which tells the widget that had the pointer.
    if (QWindow* window = TopWindow(wnd)) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(window, &leave);
    }
}

CPoint MenuBarItemCentre(CWnd& wnd, int pos) {
    QMenuBar* bar = wnd.Impl()->dialog.menuBar;
    QWidget* client = Client(wnd);
    if (!bar || !client || pos < 0 || pos >= int(bar->actions().size())) return CPoint{-1, -1};
    const QPoint c = bar->mapTo(client->window(), bar->actionGeometry(bar->actions().at(pos)).center());
    const QPoint inClient = client->mapFrom(client->window(), c);
    return CPoint{inClient.x(), inClient.y()};
}

CPoint ControlCentre(CWnd& dlg, int id) {
    CWnd* ctl = dlg.GetDlgItem(id);
    QWidget* w = ctl ? ctl->GetSafeHwnd() : nullptr;
    QWidget* client = Client(dlg);
    if (!w || !client) return CPoint{-1, -1};
    const QPoint c = w->mapTo(client, w->rect().center());
    return CPoint{c.x(), c.y()};
}

void ClickControl(CWnd& dlg, int id) { Click(dlg, ControlCentre(dlg, id)); }

void KeyPress(CWnd& wnd, int key, Qt::KeyboardModifiers mods, const QString& text, bool autoRepeat) {
    SendKey(wnd, true, key, mods, text, autoRepeat);
}

void KeyRelease(CWnd& wnd, int key, Qt::KeyboardModifiers mods, const QString& text, bool autoRepeat) {
    SendKey(wnd, false, key, mods, text, autoRepeat);
}

void TypeText(CWnd& wnd, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the first plane comes as one key, as an input method sends it.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString key = text.mid(i, n);
        SendKey(wnd, true, 0, Qt::NoModifier, key, false);
        SendKey(wnd, false, 0, Qt::NoModifier, key, false);
        i += n - 1;
    }
}

UINT VirtualKeyFor(int qtKey, quint32 nativeScanCode, const QString& text) {
    return VirtualKey(qtKey, nativeScanCode, text, nativeScanCode != 0);
}

void SpyAccessEvents(std::function<void(QAccessibleEvent*)> spy) { Installed().accessSpy = std::move(spy); }

TextRecorder::TextRecorder() : m_previous(std::exchange(Installed().drawn, &texts)) {}
TextRecorder::~TextRecorder() { Installed().drawn = m_previous; }

namespace {
const QTimer* FindTimer(CWnd& wnd, uintptr_t id) {
    const auto& timers = wnd.Impl()->timers.byId;
    auto it = timers.find(id);
    return it == timers.end() ? nullptr : it->second.get();
}
}  // namespace

bool IsTimerSet(CWnd& wnd, uintptr_t id) {
    const QTimer* timer = FindTimer(wnd, id);
    return timer && timer->isActive();
}

UINT TimerPeriod(CWnd& wnd, uintptr_t id) {
    const QTimer* timer = FindTimer(wnd, id);
    return timer ? UINT(timer->interval()) : 0;
}

bool FireTimer(CWnd& wnd, uintptr_t id) {
    if (!IsTimerSet(wnd, id)) return false;
    wnd.SendMessage({.message = WM_TIMER, .id = id});
    return true;
}

QWidget* FrameWidget(CWnd& wnd) { return wnd.Impl()->frame; }

QFont QtFont(const CFont& font) { return font.Data() ? font.Data()->font : DefaultDcFont(); }
QFont DefaultDcFont() { return DefaultFont()->Data()->font; }
FontCell ResolvedFont(const CFont& font) {
    const FontData& d = font.Data() ? *font.Data() : *DefaultFont()->Data();
    return {d.ascent + d.descent, d.avgWidth, d.weight};
}

namespace {

QAction* ActionFor(QMenu* menu, UINT id) {
    for (QAction* a : menu->actions())
        if (!a->menu() && !a->isSeparator() && a->data().isValid() && a->data().toUInt() == id) return a;
    return nullptr;
}

// Clicks the item of an open popup through the popup's own window; false
// (and the popup closed) if it is missing or greyed.
bool ChooseInPopup(QMenu* menu, UINT id) {
    QAction* a = ActionFor(menu, id);
    if (!a || !a->isEnabled()) {
        menu->close();
        return false;
    }
    QWindow* window = menu->windowHandle();
    const QPoint p = menu->actionGeometry(a).center();
    QTest::mouseMove(window, p);
    QTest::mouseClick(window, Qt::LeftButton, {}, p);
    return true;
}

}  // namespace

bool TriggerMenuItem(CWnd& wnd, UINT id) {
    QMenuBar* bar = wnd.Impl()->dialog.menuBar;
    if (!bar || wnd.Impl()->InputBlocked()) return false;
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        if (!menu) continue;
        bar->setActiveAction(top);  // opens the popup, which fills it
        if (!menu->isVisible()) continue;
        if (!ActionFor(menu, id)) {
            menu->close();
            continue;
        }
        const bool chosen = ChooseInPopup(menu, id);
        // The command is posted, to run once the menu is gone.
        if (chosen) QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return chosen;
    }
    return false;
}

namespace {

// Opens the system menu as a user does and runs `inside` on it from the popup's
// own loop, which `inside` must end; false if no popup opened.
bool InSystemMenu(CWnd& wnd, std::function<void(QMenu*)> inside) {
    WndImpl* impl = wnd.Impl();
    if (!impl->dialog.HasSysMenu() || impl->InputBlocked() || !impl->frame) return false;
    auto opened = std::make_shared<bool>(false);
    QTimer::singleShot(0, impl->frame, [opened, inside = std::move(inside)] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            *opened = true;
            inside(menu);
        }
    });
    if (QToolButton* button = impl->dialog.sysButton) {
        QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(button->window(), button->rect().center()));
    } else {
        // Without a menu bar the menu opens from the keyboard only.
        SendKey(wnd, true, Qt::Key_Space, Qt::AltModifier, QStringLiteral(" "), false);
        SendKey(wnd, false, Qt::Key_Space, Qt::AltModifier, QStringLiteral(" "), false);
    }
    return *opened;
}

}  // namespace

bool TriggerSystemMenuItem(CWnd& wnd, UINT id) {
    bool chosen = false;
    return InSystemMenu(wnd, [&chosen, id](QMenu* menu) { chosen = ChooseInPopup(menu, id); }) && chosen;
}

std::vector<MenuEntry> SystemMenuEntries(CWnd& wnd) {
    std::vector<MenuEntry> entries;
    InSystemMenu(wnd, [&entries](QMenu* menu) {
        for (const QAction* a : menu->actions())
            entries.push_back({a->isSeparator() ? 0u : a->data().toUInt(), a->text(), a->isEnabled()});
        menu->close();
    });
    return entries;
}

int ControlId(const CWnd& control) { return control.Impl()->control.ctrlId; }

bool IsChecked(CWnd& dlg, int id) {
    CWnd* c = dlg.GetDlgItem(id);
    auto* b = c ? qobject_cast<QAbstractButton*>(c->GetSafeHwnd()) : nullptr;
    return b && b->isChecked();
}

int CheckedButton(CWnd& dlg, int first, int last) {
    for (int id = first; id <= last; ++id)
        if (IsChecked(dlg, id)) return id;
    return 0;
}

CWnd* FocusIn(CWnd& wnd) {
    QWidget* frame = wnd.Impl()->frame;
    if (!frame) return nullptr;
    QWidget* f = frame->focusWidget();
    return f ? LookupHandle(f) : nullptr;
}

MessageBoxRecorder::MessageBoxRecorder(int a) : answer(a) { Installed().recorders.push_back(this); }

MessageBoxRecorder::~MessageBoxRecorder() {
    // Recorders nest: the one made before takes the boxes again.
    auto& recorders = Installed().recorders;
    recorders.erase(std::remove(recorders.begin(), recorders.end(), this), recorders.end());
}

}  // namespace kit::testing
