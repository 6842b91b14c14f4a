/*
 * Runs a message-based window interface on top of Qt widgets. Qt events reach ClientWidget and
 * FrameWidget, are packed into a message with wParam and lParam, and go through CWnd::SendMessage
 * to Guarded, Dispatch and the message tables, with DefWindowProc as the last stop. A window keeps
 * its state in its WndImpl: widgets, controls, timers, the region waiting for paint and the stack
 * of messages being handled. Methods that need a widget test for it first, so a CWnd can exist
 * without one. The handle map and the set of held keys are unlocked statics, so all of this
 * belongs on the GUI thread.
 */
#include "kit/Wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWindow>
#include <cmath>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "kit/App.h"
#include "kit/Impl.h"
#include "kit/KeyMap.h"
#include "kit/MsgBox.h"
#include "base/Exceptions.h"

namespace kit_detail {

// ---- text ---------------------------------------------------------------------

QString ToQ(const CString& s) {
    const std::u16string u = s.ToUtf16();
    return QString::fromUtf16(u.data(), qsizetype(u.size()));
}

CString FromQ(const QString& s) {
    // The size counts UTF-16 units, so a character outside the basic plane passes as two. The view
    // points into s and is good only for this call.
    return CString::FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())));
}

QString Utf8ToQ(const char* utf8) { return QString::fromUtf8(utf8 ? utf8 : ""); }

// Checks lead bytes and the number of continuation bytes after them. The bytes C3 A9 pass (n = 1);
// E9 followed by a space fails, because E9 asks for two continuation bytes. The terminating zero
// is no continuation byte either, so a sequence cut short ends the scan without reading past the
// string.
static bool IsValidUtf8(const unsigned char* s) {
    while (*s) {
        int n = 0;
        if (*s < 0x80) n = 0;
        else if ((*s & 0xE0) == 0xC0 && *s >= 0xC2) n = 1;
        else if ((*s & 0xF0) == 0xE0) n = 2;
        else if ((*s & 0xF8) == 0xF0 && *s <= 0xF4) n = 3;
        else return false;
        ++s;
        for (int i = 0; i < n; ++i, ++s)
            if ((*s & 0xC0) != 0x80) return false;
    }
    return true;
}

QString ErrorTextToQ(const char* what) {
    if (!what) return QString();
    // The check comes first because fromUtf8 would turn bad bytes into replacement characters;
    // text that fails it goes through CString's own conversion instead.
    if (IsValidUtf8(reinterpret_cast<const unsigned char*>(what))) return QString::fromUtf8(what);
    return ToQ(CString(what));
}

// Finds the letter after the first single ampersand, in upper case so that callers can compare
// without regard to case. "Save && E&xit" skips the pair and gives 'X'. The bound i + 1 leaves out
// a trailing ampersand, and text without a mnemonic gives a null QChar.
QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] != u'&') return text[i + 1].toUpper();
        ++i;  // "&&" is a plain ampersand
    }
    return QChar();
}

// Drops each marking ampersand and keeps the character after it, so a pair leaves one: "A&&B &C&"
// becomes "A&B C". A lone ampersand at the end has nothing to mark and is dropped.
QString StripMnemonics(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        else if (text[i] == u'&') continue;
        out += text[i];
    }
    return out;
}

// ---- the error dispatcher --------------------------------------------------------

void ReportException(const char* what, UINT type) {
    // Guarded calls this from inside its catch clauses, where a new exception would escape to
    // Guarded's caller; hence the catch-all around the box.
    try {
        KitMessageBox(nullptr, FromQ(ErrorTextToQ(what)), CString(), type | MB_OK);
    } catch (...) {
        // Nothing sensible is left to do when even the box fails.
    }
}

// Clauses are tried from the top, so std::bad_alloc has to stay ahead of its base std::exception
// to get its own text and icon. After any exception the result is 0, which the caller can't tell
// from a handler that returned 0.
LRESULT Guarded(const std::function<LRESULT()>& f) {
    try {
        return f();
    } catch (const CUserException&) {
        // Already reported where it was raised.
    } catch (const CException& e) {
        ReportException(e.what(), MB_ICONSTOP);
    } catch (const std::bad_alloc&) {
        ReportException("Out of memory.", MB_ICONEXCLAMATION);
    } catch (const std::exception& e) {
        ReportException(e.what(), MB_ICONSTOP);
    } catch (...) {
        ReportException("An unexpected error occurred.", MB_ICONSTOP);
    }
    return 0;
}

// ---- handles ------------------------------------------------------------------

static std::unordered_map<QWidget*, CWnd*>& Handles() {
    // Built on first use, so it is ready however early the first window registers.
    static std::unordered_map<QWidget*, CWnd*> map;
    return map;
}

// Registering a widget again replaces its window; removing one that isn't registered does nothing.
void RegisterHandle(QWidget* w, CWnd* wnd) { Handles()[w] = wnd; }
void UnregisterHandle(QWidget* w) { Handles().erase(w); }

// Climbs from an inner widget to the nearest registered one. The climb ends at the first top-level
// widget, after that widget has been looked up too; otherwise a widget in an owned dialog could
// resolve to the owner's CWnd.
CWnd* LookupHandle(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        auto it = Handles().find(w);
        if (it != Handles().end()) return it->second;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// ---- dispatch -----------------------------------------------------------------

CPoint PointFromLParam(LPARAM lp) { return CPoint{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }
CDC* DcFromWParam(WPARAM wp) { return CDC::FromHandle(wp); }
LRESULT IconToResult(HICON icon) { return reinterpret_cast<LRESULT>(icon); }

// Offers the message to the window's tables, then a WM_COMMAND to the application's, then to
// DefWindowProc. The entry pushed here is what Default() replays; a nested SendMessage pushes its
// own on top, so Default() sees the innermost message.
LRESULT Dispatch(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WndImpl* impl = wnd->Impl();
    impl->messages.push_back({message, wParam, lParam});
    // Pops on each way out, exceptions included, so the stack stays matched to the running
    // handlers. It touches impl after the handler returns, so the window must outlive its own
    // handlers.
    struct Pop {
        WndImpl* impl;
        ~Pop() { impl->messages.pop_back(); }
    } pop{impl};
    LRESULT result = 0;
    if (wnd->DispatchToTable(message, wParam, lParam, result)) return result;
    if (message == WM_COMMAND) {
        // Commands nobody in the window handles go on to the application.
        if (CWinApp* app = AfxGetApp(); app && app->DispatchToTable(message, wParam, lParam, result))
            return result;
    }
    return wnd->DefWindowProc(message, wParam, lParam);
}

static UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// Positions are rounded to whole client pixels and may be negative during a drag outside: (-3, 5)
// packs to 0x0005FFFD, and GET_X_LPARAM reads -3 back through int16_t. On a release, Qt's
// buttons() no longer holds the released button, so WM_LBUTTONUP comes without MK_LBUTTON.
static void DeliverMouse(CWnd* wnd, QMouseEvent* e, UINT message) {
    if (!wnd || wnd->Impl()->InputBlocked()) return;
    const QPoint p = e->position().toPoint();
    wnd->SendMessage(message, MouseFlags(e->buttons(), e->modifiers()), MAKELPARAM(p.x(), p.y()));
}

static UINT ButtonMessage(Qt::MouseButton b, bool down) {
    switch (b) {
    case Qt::LeftButton: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    // Further buttons, such as back and forward, become WM_NULL, which DeliverMouse still sends.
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

void DeliverKey(CWnd* wnd, QKeyEvent* e, bool press) {
    if (!wnd) return;
    // X11 repeats a held key as release/press pairs unless the server was asked
    // not to: the press stays a key-down marked as repeated, the release is
    // dropped, so one key-up ends the hold.
    if (!press && e->isAutoRepeat()) return;
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    const UINT vk = VirtualKey(e->key(), e->nativeScanCode(), e->text(), x11, e->modifiers() & Qt::KeypadModifier);
    // Identifies the physical key by its scan code. Without one, bit 32 is set above the virtual
    // key, so 0x41 becomes 0x100000041 and can't clash with a 32-bit scan code.
    const quint64 which = e->nativeScanCode() ? e->nativeScanCode() : (quint64(1) << 32) | quint64(vk);
    bool repeat = e->isAutoRepeat();
    // insert() reports false when the key was already down. It stands on the left of || so that it
    // runs for marked repeats too; the other way round, the short circuit would skip recording
    // them.
    if (press) repeat = !KeysDown().insert(which).second || repeat;
    else KeysDown().erase(which);
    // This and the returns below come after the bookkeeping: a key released while the window is
    // blocked, or with Alt held, still leaves the set, and its next press isn't taken for a
    // repeat.
    if (wnd->Impl()->InputBlocked()) return;
    // Keys pressed with Alt, and Alt itself, are system keys: they belong to the
    // menu bar, which has seen them before the window does.
    if ((e->modifiers() & Qt::AltModifier) || e->key() == Qt::Key_Alt) return;
    if (vk == 0) return;
    UINT flags = UINT(e->nativeScanCode() & 0xFF);
    if (press) {
        if (repeat) flags |= KF_REPEAT;
    } else {
        // A release carries both bits: the key was down before, and it is going up now.
        flags |= KF_REPEAT | KF_UP;
    }
    // The low word is a repeat count, always 1 here. Scan code 0x1E pressed again gives flags
    // 0x401E and lParam 0x401E0001.
    const LPARAM lp = LPARAM(1) | (LPARAM(flags) << 16);
    wnd->SendMessage(press ? WM_KEYDOWN : WM_KEYUP, vk, lp);
}

// ---- client and frame widgets --------------------------------------------------------

ClientWidget::ClientWidget(CWnd* w, QWidget* parent) : QWidget(parent), wnd(w) {
    // Qt then leaves the background alone, so paintEvent decides whether to fill it; a paint
    // without erase draws over the old pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    // A click on the client area leaves the focus with the control that has it.
    setFocusPolicy(Qt::NoFocus);
}

void ClientWidget::paintEvent(QPaintEvent* e) {
    if (!wnd) return;
    WndImpl* impl = wnd->Impl();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    bool erase;
    if (impl->testPaint) {
        // A test paint takes its erase choice from testErase and leaves the pending region and
        // flag as they were.
        erase = impl->testErase;
    } else {
        // Nothing pending means the window system exposed it: always erased.
        erase = impl->pending.isEmpty() || impl->pendingErase;
        // Only the painted part is taken off. The erase flag covers the whole pending region, so
        // it stays set until the last of it has been painted.
        impl->pending -= e->region();
        if (impl->pending.isEmpty()) impl->pendingErase = false;
    }
    if (erase) {
        const QColor face = ToColor(GetSysColor(COLOR_BTNFACE));
        for (const QRect& r : e->region()) painter.fillRect(r, face);
    }
    impl->activePainter = &painter;
    // Declared after the painter, so it is destroyed first: activePainter is cleared while the
    // painter still exists, and drawing outside WM_PAINT can't find a dead one.
    struct Reset {
        WndImpl* impl;
        ~Reset() { impl->activePainter = nullptr; }
    } reset{impl};
    wnd->SendMessage(WM_PAINT);
}

void ClientWidget::mousePressEvent(QMouseEvent* e) { DeliverMouse(wnd, e, ButtonMessage(e->button(), true)); }
// The old windows here never asked for double clicks: a second press is a press.
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* e) { DeliverMouse(wnd, e, ButtonMessage(e->button(), true)); }
void ClientWidget::mouseReleaseEvent(QMouseEvent* e) { DeliverMouse(wnd, e, ButtonMessage(e->button(), false)); }
void ClientWidget::mouseMoveEvent(QMouseEvent* e) { DeliverMouse(wnd, e, WM_MOUSEMOVE); }
// True when the focus is on nothing inside the frame, on the frame itself or on the client area. A
// focused edit or button makes it false, so keys it passes up aren't also handled as the window's
// own.
bool WindowHasKeyboard(CWnd* wnd) {
    if (!wnd) return false;
    WndImpl* impl = wnd->Impl();
    if (!impl->frame) return false;
    QWidget* f = impl->frame->focusWidget();
    return !f || f == impl->frame || f == impl->widget;
}

// Keys that a focused control ignored arrive here too; only the window's own count.
void ClientWidget::keyPressEvent(QKeyEvent* e) {
    // The event stays accepted in either case, so Qt doesn't pass it on to the frame, where it
    // would be delivered a second time.
    if (WindowHasKeyboard(wnd)) DeliverKey(wnd, e, true);
}
void ClientWidget::keyReleaseEvent(QKeyEvent* e) {
    if (WindowHasKeyboard(wnd)) DeliverKey(wnd, e, false);
}

FrameWidget::FrameWidget(CWnd* w, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), wnd(w) {}

void FrameWidget::closeEvent(QCloseEvent* e) {
    // The window decides: WM_CLOSE runs its handler, whose default ends the dialog.
    e->ignore();
    // With input blocked, the request is simply dropped; the event is already ignored, so the
    // frame stays open.
    if (wnd && !wnd->Impl()->InputBlocked()) wnd->SendMessage(WM_CLOSE);
}

// Keys that reach the frame itself (no focus widget) go to the window.
void FrameWidget::keyPressEvent(QKeyEvent* e) {
    if (WindowHasKeyboard(wnd)) DeliverKey(wnd, e, true);
}
void FrameWidget::keyReleaseEvent(QKeyEvent* e) {
    if (WindowHasKeyboard(wnd)) DeliverKey(wnd, e, false);
}

}  // namespace kit_detail

using namespace kit_detail;

// ---- message tables --------------------------------------------------------------

const CMessageEntry* CMessageMap::FindHere(UINT message, UINT id) const {
    // The first matching entry wins, so order within a table matters. For WM_COMMAND the id must
    // lie in idFirst..idLast, both ends included; other messages match by number alone.
    for (const CMessageEntry& e : m_entries) {
        if (e.message != message) continue;
        if (message == WM_COMMAND && (id < e.idFirst || id > e.idLast)) continue;
        return &e;
    }
    return nullptr;
}

const CMessageMap* CCmdTarget::GetMessageMap() const {
    // The null base ends the walk in DispatchToTable.
    static const CMessageMap root(nullptr, {});
    return &root;
}

// Starts at the table GetMessageMap returns and follows the base links, so an entry nearer the
// start hides a later one for the same message. The notification code in the high word plays no
// part in the match; the handler gets the full wParam and can read it there.
bool CCmdTarget::DispatchToTable(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const UINT id = message == WM_COMMAND ? UINT(LOWORD(wParam)) : 0;
    for (const CMessageMap* map = GetMessageMap(); map; map = map->GetBase()) {
        if (const CMessageEntry* e = map->FindHere(message, id)) {
            result = e->call(this, wParam, lParam);
            return true;
        }
    }
    return false;
}

// ---- CWnd --------------------------------------------------------------------------

CWnd::CWnd() : m_pImpl(std::make_unique<WndImpl>()) {}

CWnd::~CWnd() {
    // The timers' callbacks hold this, so they go before the rest of the window is torn down.
    // Removing the handle keeps LookupHandle from returning a dead window.
    m_pImpl->timers.clear();
    if (m_pImpl->widget) UnregisterHandle(m_pImpl->widget);
}

const CMessageMap* CWnd::GetMessageMap() const {
    static const CMessageMap map(CCmdTarget::GetMessageMap(), {});
    return &map;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded([&] { return Dispatch(this, message, wParam, lParam); });
}

// Queues the message for a later turn of the event loop; TRUE means queued, not handled. It is
// dropped if the widget dies first. The closure also holds this, so the CWnd has to live as long
// as its widget does.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* w = m_pImpl->widget;
    if (!w) return FALSE;
    QPointer<QWidget> guard(w);
    QTimer::singleShot(0, w, [this, guard, message, wParam, lParam] {
        if (guard) SendMessage(message, wParam, lParam);
    });
    return TRUE;
}

// Lets a handler run the default action with the message's original parameters. Outside a handler
// the stack is empty and the result is 0. The entry is copied because DefWindowProc may send a
// message itself and push onto the same stack.
LRESULT CWnd::Default() {
    if (m_pImpl->messages.empty()) return 0;
    const CurrentMessage m = m_pImpl->messages.back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_SYSCOMMAND: {
        QWidget* frame = m_pImpl->frame;
        // The mask drops the platform's low four bits: 0xF012 becomes 0xF010 and counts as
        // SC_MOVE.
        switch (UINT(wParam) & 0xFFF0) {
        case SC_MINIMIZE:
            if (frame) frame->showMinimized();
            break;
        case SC_RESTORE:
            if (frame) frame->showNormal();
            break;
        case SC_MOVE:
            // windowHandle() is null until the native window has been created.
            if (frame && frame->windowHandle()) frame->windowHandle()->startSystemMove();
            break;
        case SC_CLOSE:
            // Goes through WM_CLOSE so that the window's close handler decides, as it does for the
            // title bar button.
            SendMessage(WM_CLOSE);
            break;
        default:
            break;  // size and maximise: the window has a fixed size
        }
        return 0;
    }
    case WM_ICONERASEBKGND: {
        CDC* dc = CDC::FromHandle(wParam);
        if (dc) {
            CRect r;
            GetClientRect(&r);
            // Saved and put back, so the fill leaves the caller's background colour as it was.
            COLORREF bk = dc->GetBkColor();
            dc->FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
            dc->SetBkColor(bk);
        }
        return 1;
    }
    default:
        return 0;
    }
}

void CWnd::Invalidate(BOOL bErase) { InvalidateRect(nullptr, bErase); }

void CWnd::InvalidateRect(const CRect* lpRect, BOOL bErase) {
    QWidget* w = m_pImpl->widget;
    if (!w) return;
    // Clipped to the widget, so a rectangle wholly outside it changes nothing, not even the erase
    // flag.
    QRect r = lpRect ? ToQRect(*lpRect).intersected(w->rect()) : w->rect();
    if (r.isEmpty()) return;
    // On a fractionally scaled screen a rectangle's edge falls inside a device
    // pixel, and a glyph's antialiased fringe can reach into that pixel from
    // outside; the paint redraws everything it covers, so one pixel more is safe.
    const qreal ratio = w->devicePixelRatioF();
    // At a ratio of 1.5, x = 11 lands on device pixel 16.5; at 2 each edge lands on a whole pixel
    // and the rectangle stays as it is. The second clip keeps the extra pixel inside the widget.
    if (ratio != std::floor(ratio)) r = r.adjusted(-1, -1, 1, 1).intersected(w->rect());
    m_pImpl->pending += r;
    // Only ever set here: a later call with bErase FALSE doesn't cancel an erase already asked
    // for.
    if (bErase) m_pImpl->pendingErase = true;
    w->update(r);
}

// Paints the pending region at once instead of waiting for the event loop. A hidden window keeps
// its region for later.
void CWnd::UpdateWindow() {
    QWidget* w = m_pImpl->widget;
    if (!w || m_pImpl->pending.isEmpty() || !w->isVisible()) return;
    w->repaint(m_pImpl->pending);
}

void CWnd::GetClientRect(CRect* lpRect) const {
    QWidget* w = m_pImpl->widget;
    *lpRect = w ? CRect(0, 0, w->width(), w->height()) : CRect();
}

void CWnd::GetWindowRect(CRect* lpRect) const {
    QWidget* w = m_pImpl->frame ? m_pImpl->frame.data() : m_pImpl->widget.data();
    if (!w) {
        *lpRect = CRect();
        return;
    }
    // A top-level window is measured with its title bar and borders, a child by its own area in
    // screen coordinates. The right and bottom edges are exclusive and are built from width and
    // height, since QRect::right() is one less than left plus width.
    const QRect g = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    *lpRect = CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

// An id already in use keeps its QTimer and only restarts with the new interval; connecting again
// would send WM_TIMER twice per tick. Returns 0 when there is no widget.
uintptr_t CWnd::SetTimer(uintptr_t nIDEvent, UINT nElapse) {
    QWidget* w = m_pImpl->widget;
    if (!w) return 0;
    auto& slot = m_pImpl->timers[nIDEvent];
    if (!slot) {
        slot = std::make_unique<QTimer>();
        QObject::connect(slot.get(), &QTimer::timeout, w, [this, nIDEvent] { SendMessage(WM_TIMER, nIDEvent); });
    }
    slot->start(int(nElapse));
    return nIDEvent;
}

BOOL CWnd::KillTimer(uintptr_t nIDEvent) {
    auto it = m_pImpl->timers.find(nIDEvent);
    if (it == m_pImpl->timers.end()) return FALSE;
    // A handler may kill the timer that is being delivered: let Qt finish with it.
    it->second->stop();
    // Ownership is released first; otherwise erasing the map entry would delete the timer at once,
    // possibly inside its own timeout signal.
    it->second.release()->deleteLater();
    m_pImpl->timers.erase(it);
    return TRUE;
}

// IDC_STATIC is shared by labels that need no id, so it never finds one. Among controls with the
// same id, the first in the list wins.
CWnd* CWnd::GetDlgItem(int nID) const {
    for (const auto& c : m_pImpl->controls)
        if (c->Impl()->ctrlId == nID && nID != IDC_STATIC) return c.get();
    return nullptr;
}

int CWnd::GetDlgCtrlID() const { return m_pImpl->ctrlId; }

CWnd* CWnd::SetFocus() {
    CWnd* previous = GetFocus();
    QWidget* w = m_pImpl->widget;
    if (w) w->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() {
    QWidget* f = QApplication::focusWidget();
    if (!f) {
        // Qt has no focus widget while the application is inactive; the innermost modal dialog's
        // frame still remembers which control had it.
        if (CDialog* d = InnermostModal(); d && d->Impl()->frame) f = d->Impl()->frame->focusWidget();
    }
    // The focused widget may be an inner part of a control, so the lookup climbs to the CWnd that
    // owns it.
    return f ? LookupHandle(f) : nullptr;
}

CWnd* CWnd::GetParent() const { return m_pImpl->parent; }

void CWnd::SetWindowText(const CString& text) {
    const QString t = ToQ(text);
    if (!m_pImpl->isControl) {
        if (m_pImpl->frame) m_pImpl->frame->setWindowTitle(t);
        return;
    }
    QWidget* w = m_pImpl->widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(t);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // Qt makes a shortcut of its own from the ampersand, so the shortcut has to be cleared
        // after this call, not before.
        b->setText(t);
        b->setShortcut(QKeySequence());  // mnemonics are the dialog manager's
        m_pImpl->mnemonic = MnemonicOf(t);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // With SS_NOPREFIX, ampersands are ordinary text: they are shown and give no mnemonic.
        const bool prefix = !(m_pImpl->style & SS_NOPREFIX);
        l->setText(prefix ? StripMnemonics(t) : t);
        m_pImpl->mnemonic = prefix ? MnemonicOf(t) : QChar();
    } else if (w) {
        w->setWindowTitle(t);
    }
}

// A button's text still holds its ampersands, while a label's were stripped when set: "&Name"
// reads back unchanged from a button but as "Name" from a label that has a prefix.
CString CWnd::GetWindowText() const {
    if (!m_pImpl->isControl) return m_pImpl->frame ? FromQ(m_pImpl->frame->windowTitle()) : CString();
    QWidget* w = m_pImpl->widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return FromQ(e->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return FromQ(b->text());
    if (auto* l = qobject_cast<QLabel*>(w)) return FromQ(l->text());
    return CString();
}

void CWnd::SetDlgItemText(int nID, const CString& text) {
    if (CWnd* c = GetDlgItem(nID)) c->SetWindowText(text);
}

CString CWnd::GetDlgItemText(int nID) const {
    CWnd* c = GetDlgItem(nID);
    return c ? c->GetWindowText() : CString();
}

// Returns whether the window was disabled before the call. Only a control's widget is switched;
// for other windows just the flag is kept, and IsWindowEnabled combines it with InputBlocked.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    const BOOL wasDisabled = !m_pImpl->enabled;
    m_pImpl->enabled = bEnable != FALSE;
    if (m_pImpl->isControl && m_pImpl->widget) m_pImpl->widget->setEnabled(m_pImpl->enabled);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_pImpl->enabled && !m_pImpl->InputBlocked(); }

BOOL CWnd::ShowWindow(int nCmdShow) {
    // The frame, where there is one, is what the user sees as the window, so it is preferred over
    // the client widget inside it.
    QWidget* w = m_pImpl->frame ? m_pImpl->frame.data() : m_pImpl->widget.data();
    if (!w) return FALSE;
    const BOOL wasVisible = w->isVisible();
    switch (nCmdShow) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: w->showMinimized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: w->showNormal(); break;
    default: w->show(); break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    QWidget* w = m_pImpl->frame ? m_pImpl->frame.data() : m_pImpl->widget.data();
    return w && w->isVisible();
}

BOOL CWnd::IsIconic() const {
    QWidget* w = m_pImpl->frame ? m_pImpl->frame.data() : m_pImpl->widget.data();
    return w && w->isMinimized();
}

void CWnd::CheckDlgButton(int nID, UINT nCheck) {
    // The cast is unchecked, so nID must name a CButton; an unknown id gives null and is skipped.
    if (auto* b = static_cast<CButton*>(GetDlgItem(nID))) b->SetCheck(int(nCheck));
}

UINT CWnd::IsDlgButtonChecked(int nID) const {
    auto* b = static_cast<CButton*>(GetDlgItem(nID));
    return b ? UINT(b->GetCheck()) : 0;
}

// With ids 100 to 102 and nIDCheck 101, the three get 0, 1 and 0. The cast isn't checked, so each
// control with an id in the range must be a button.
void CWnd::CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck) {
    for (const auto& c : m_pImpl->controls) {
        const int id = c->Impl()->ctrlId;
        if (id >= nIDFirst && id <= nIDLast) static_cast<CButton*>(c.get())->SetCheck(id == nIDCheck);
    }
}

int CWnd::GetCheckedRadioButton(int nIDFirst, int nIDLast) const {
    for (const auto& c : m_pImpl->controls) {
        const int id = c->Impl()->ctrlId;
        if (id >= nIDFirst && id <= nIDLast && static_cast<CButton*>(c.get())->GetCheck()) return id;
    }
    return 0;
}

int CWnd::MessageBox(const CString& text, const CString& caption, UINT nType) {
    return KitMessageBox(this, text, caption, nType);
}

CMenu* CWnd::GetMenu() const { return m_pImpl->menu.get(); }

// Stores the handle and returns the one it replaces. The frame's icon is rebuilt from both slots,
// so changing one keeps the other's pictures; without a frame only the slot changes.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    HICON& slot = bBigIcon ? m_pImpl->bigIcon : m_pImpl->smallIcon;
    HICON old = slot;
    slot = hIcon;
    if (QWidget* f = m_pImpl->frame) {
        QIcon icon;
        // One icon is often set in both slots; its pictures go in once.
        const HICON small = m_pImpl->smallIcon != m_pImpl->bigIcon ? m_pImpl->smallIcon : nullptr;
        for (HICON h : {m_pImpl->bigIcon, small}) {
            if (!h) continue;
            for (const QSize& s : h->icon.availableSizes()) icon.addPixmap(h->icon.pixmap(s));
        }
        f->setWindowIcon(icon);
        RefreshSysButtonIcon(this);
    }
    return old;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const { return bBigIcon ? m_pImpl->bigIcon : m_pImpl->smallIcon; }

QWidget* CWnd::GetSafeHwnd() const { return m_pImpl->widget; }

CWnd* CWnd::FromHandle(QWidget* widget) { return LookupHandle(widget); }

// ---- controls ---------------------------------------------------------------------

void CEdit::LimitText(int nChars) {
    // Zero or less means the default limit of 32767, which is also what GetLimitText then returns.
    // Qt cuts text that is already longer.
    if (auto* e = qobject_cast<QLineEdit*>(m_pImpl->widget)) e->setMaxLength(nChars > 0 ? nChars : 32767);
}

int CEdit::GetLimitText() const {
    auto* e = qobject_cast<QLineEdit*>(m_pImpl->widget);
    return e ? e->maxLength() : 0;
}

void CEdit::SetSel(int nStart, int nEnd, BOOL) {
    auto* e = qobject_cast<QLineEdit*>(m_pImpl->widget);
    if (!e) return;
    const int len = int(e->text().size());
    if (nStart < 0) {  // -1 removes the selection
        e->deselect();
        return;
    }
    // A negative or too large end means the end of the text: with 5 characters, (2, -1) selects
    // three from position 2. An end before the start gives a negative length, which QLineEdit
    // selects backwards.
    if (nEnd < 0 || nEnd > len) nEnd = len;
    nStart = std::min(nStart, len);
    if (nStart == 0 && nEnd == len) {
        e->selectAll();
    } else {
        e->setSelection(nStart, nEnd - nStart);
    }
}

void CEdit::GetSel(int& nStart, int& nEnd) const {
    auto* e = qobject_cast<QLineEdit*>(m_pImpl->widget);
    if (!e || !e->hasSelectedText()) {
        // With no selection both ends are the cursor position, so the caller sees an empty range
        // there.
        nStart = nEnd = e ? e->cursorPosition() : 0;
        return;
    }
    nStart = e->selectionStart();
    nEnd = e->selectionEnd();
}

void CEdit::ReplaceSel(const CString& text) {
    // QLineEdit::insert replaces the selected text, or inserts at the cursor when nothing is
    // selected.
    if (auto* e = qobject_cast<QLineEdit*>(m_pImpl->widget)) e->insert(ToQ(text));
}

void CButton::SetCheck(int nCheck) {
    if (auto* b = qobject_cast<QAbstractButton*>(m_pImpl->widget)) b->setChecked(nCheck != 0);
}

int CButton::GetCheck() const {
    auto* b = qobject_cast<QAbstractButton*>(m_pImpl->widget);
    return b && b->isChecked() ? 1 : 0;
}

// ---- system colours and metrics ------------------------------------------------------

COLORREF GetSysColor(int nIndex) {
    switch (nIndex) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNFACE:
    case COLOR_3DLIGHT: return RGB(212, 208, 200);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(64, 64, 64);
    // Unknown indexes get the face colour, the same one ClientWidget erases with.
    default: return RGB(212, 208, 200);
    }
}

int GetSystemMetrics(int nIndex) {
    switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    // A metric not listed gives 0, so callers must not divide by it.
    default: return 0;
    }
}
