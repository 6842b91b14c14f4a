// SPDX-License-Identifier: MIT
#include "kit/Wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "kit/Dc.h"
#include "kit/MsgBox.h"
#include "kit/qt/Access.h"
#include "kit/qt/Convert.h"
#include "kit/qt/Dispatch.h"
#include "kit/qt/Image.h"
#include "kit/qt/MenuData.h"
#include "kit/qt/Modal.h"
#include "kit/qt/WndImpl.h"

using namespace kit_detail;

namespace kit_detail {
PaintState& PaintOf(CWnd& wnd) { return wnd.Impl()->paint; }
}  // namespace kit_detail

// ---- CWnd --------------------------------------------------------------------------

CWnd::CWnd() : m_pImpl(std::make_unique<WndImpl>()) {}

CWnd::~CWnd() {
    // Destroying the timers first ends their timeout callbacks, which hold a bare `this`, before
    // anything else of the window goes.
    m_pImpl->timers.byId.clear();
    // `widget` is a QPointer: if Qt has already destroyed the widget it reads null, and there is
    // no handle left to pass on.
    if (m_pImpl->widget) UnregisterHandle(m_pImpl->widget);
}

// One empty map serves every caller; it is static so the returned pointer stays valid.
const CMessageMap* CWnd::GetMessageMap() const {
    static const CMessageMap root(nullptr, {});
    return &root;
}

// Handles the innermost message in progress again, with its original parameters, through
// DefWindowProc. Outside a message `handling` is null and nothing happens.
void CWnd::Default() {
    if (const CMessage* m = m_pImpl->handling) DefWindowProc(*m);
}

void CWnd::DefWindowProc(const CMessage& m) {
    switch (m.message) {
    case WM_SYSCOMMAND: {
        QWidget* frame = m_pImpl->frame;
        // The low four bits are not part of the command, so they are masked off: 0xF012 compares
        // as 0xF010.
        switch (m.id & 0xFFF0) {
        case SC_MINIMIZE:
            if (frame) frame->showMinimized();
            break;
        case SC_RESTORE:
            if (frame) frame->showNormal();
            break;
        case SC_MOVE:
            // The window manager carries out the move, which needs a native window; before there
            // is one the command does nothing.
            if (frame && frame->windowHandle()) frame->windowHandle()->startSystemMove();
            break;
        // Goes through WM_CLOSE rather than closing the frame here, so the window's own handler
        // decides.
        case SC_CLOSE: SendMessage(WM_CLOSE); break;
        default: break;  // size and maximise: the window has a fixed size
        }
        break;
    }
    case WM_ICONERASEBKGND:
        if (CDC* dc = m.dc) {
            CRect r;
            GetClientRect(&r);
            // The background colour is saved around the fill, so that the caller's DC comes back
            // with the one it had.
            COLORREF bk = dc->GetBkColor();
            dc->FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
            dc->SetBkColor(bk);
        }
        break;
    default: break;
    }
}

void CWnd::Invalidate(BOOL bErase) { InvalidateRect(nullptr, bErase); }

// Adds to the pending region, which UpdateWindow paints at once and Qt otherwise paints later. A
// null rectangle means the whole client area. The erase flag is only ever raised here: a later
// call with FALSE does not cancel an earlier TRUE.
void CWnd::InvalidateRect(const CRect* lpRect, BOOL bErase) {
    QWidget* w = m_pImpl->widget;
    if (!w) return;
    QRect r = lpRect ? ToQRect(*lpRect).intersected(w->rect()) : w->rect();
    // A rectangle empty or wholly outside the client area leaves the erase flag alone too.
    if (r.isEmpty()) return;
    // On a fractionally scaled screen a rectangle's edge falls inside a device
    // pixel, and a glyph's antialiased fringe can reach into that pixel from
    // outside; the paint redraws everything it covers, so one pixel more is safe.
    const qreal ratio = w->devicePixelRatioF();
    // At ratio 1.5 a left edge at 5 lies at device pixel 7.5; moved out to 4 it lies at 6. The
    // second clip keeps the grown rectangle inside the widget.
    if (ratio != std::floor(ratio)) r = r.adjusted(-1, -1, 1, 1).intersected(w->rect());
    m_pImpl->paint.pending += r;
    if (bErase) m_pImpl->paint.pendingErase = true;
    w->update(r);
    kit_detail::AccessStale(w);
}

// Paints synchronously, without waiting for the event loop. A hidden window keeps its pending
// region.
void CWnd::UpdateWindow() {
    QWidget* w = m_pImpl->widget;
    if (!w || m_pImpl->paint.pending.isEmpty() || !w->isVisible()) return;
    w->repaint(m_pImpl->paint.pending);
}

void CWnd::GetClientRect(CRect* lpRect) const {
    QWidget* w = m_pImpl->widget;
    *lpRect = w ? CRect(0, 0, w->width(), w->height()) : CRect();
}

uintptr_t CWnd::SetTimer(uintptr_t nIDEvent, UINT nElapse) {
    QWidget* w = m_pImpl->widget;
    if (!w) return 0;
    auto& slot = m_pImpl->timers.byId[nIDEvent];
    // A known id keeps its QTimer and its single connection; connecting again on each call would
    // send WM_TIMER several times per tick.
    if (!slot) {
        slot = std::make_unique<QTimer>();
        // Never early, as the old platform's timers: a coarse one may come 5 % early.
        slot->setTimerType(Qt::PreciseTimer);
        // With the widget as context, the connection ends when the widget is destroyed.
        QObject::connect(slot.get(), &QTimer::timeout, w,
                         [this, nIDEvent] { SendMessage({.message = WM_TIMER, .id = nIDEvent}); });
    }
    // Starting a running timer begins its period anew: set to 500 ms and set again after 300, it
    // first fires 500 ms after the second call.
    slot->start(int(nElapse));
    return nIDEvent;
}

BOOL CWnd::KillTimer(uintptr_t nIDEvent) { return m_pImpl->timers.Kill(nIDEvent) ? TRUE : FALSE; }

// Returns the first control with the id; the dialog's list keeps ownership. IDC_STATIC is never
// found, as several labels may share it.
CWnd* CWnd::GetDlgItem(int nID) const {
    for (const auto& c : m_pImpl->dialog.controls)
        if (c->Impl()->control.ctrlId == nID && nID != IDC_STATIC) return c.get();
    return nullptr;
}

void CWnd::SetFocus() {
    if (QWidget* w = m_pImpl->widget) w->setFocus(Qt::OtherFocusReason);
}

CWnd* CWnd::GetFocus() {
    QWidget* f = QApplication::focusWidget();
    // Qt reports no focus widget while none of the program's windows is active; the innermost
    // modal dialog's frame still remembers which of its widgets had it.
    if (!f) {
        if (CDialog* d = InnermostModal(); d && d->Impl()->frame) f = d->Impl()->frame->focusWidget();
    }
    return f ? LookupHandle(f) : nullptr;
}

CWnd* CWnd::GetParent() const { return m_pImpl->parent; }

void CWnd::SetWindowText(const CString& text) {
    const QString t = ToQ(text);
    QWidget* w = m_pImpl->widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(t);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(t);
        // Must follow setText, which makes a shortcut of its own from the "&" in the text.
        b->setShortcut(QKeySequence());  // mnemonics are the dialog manager's
        m_pImpl->control.mnemonic = MnemonicOf(t);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // With SS_NOPREFIX an "&" is ordinary text: it is shown as given, and any earlier mnemonic
        // is cleared.
        const bool prefix = !(m_pImpl->control.style & SS_NOPREFIX);
        l->setText(prefix ? StripMnemonics(t) : t);
        m_pImpl->control.mnemonic = prefix ? MnemonicOf(t) : QChar();
    }
}

// A label that takes prefixes gives back its stripped text, not the string it was set with. A
// widget without such a property gives an empty string.
CString CWnd::GetWindowText() const {
    // Edit boxes, buttons and labels all name their text "text".
    return m_pImpl->widget ? FromQ(m_pImpl->widget->property("text").toString()) : CString();
}

void CWnd::SetDlgItemText(int nID, const CString& text) {
    if (CWnd* c = GetDlgItem(nID)) c->SetWindowText(text);
}

CString CWnd::GetDlgItemText(int nID) const {
    CWnd* c = GetDlgItem(nID);
    return c ? c->GetWindowText() : CString();
}

BOOL CWnd::IsWindowEnabled() const { return m_pImpl->widget && m_pImpl->widget->isEnabled(); }

BOOL CWnd::IsIconic() const { return m_pImpl->frame && m_pImpl->frame->isMinimized(); }

int CWnd::MessageBox(const CString& text, const CString& caption, UINT nType) {
    return KitMessageBox(this, text, caption, nType);
}

// Both icons are remembered, but the big one wins: setting the small one while a big one is held
// does not change what is shown.
void CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    (bBigIcon ? m_pImpl->dialog.bigIcon : m_pImpl->dialog.smallIcon) = hIcon;
    if (QWidget* f = m_pImpl->frame) {
        // The windows set one icon, with all its sizes, in both slots.
        const HICON h = m_pImpl->dialog.bigIcon ? m_pImpl->dialog.bigIcon : m_pImpl->dialog.smallIcon;
        f->setWindowIcon(h ? h->icon : QIcon());
        RefreshSysButtonIcon(this);
    }
}

QWidget* CWnd::GetSafeHwnd() const { return m_pImpl->widget; }

// ---- controls ---------------------------------------------------------------------

void CEdit::LimitText(int nChars) {
    // Zero or less restores QLineEdit's default limit of 32767.
    if (auto* e = qobject_cast<QLineEdit*>(m_pImpl->widget)) e->setMaxLength(nChars > 0 ? nChars : 32767);
}

void CEdit::SetSel(int nStart, int nEnd, BOOL) {
    auto* e = qobject_cast<QLineEdit*>(m_pImpl->widget);
    if (!e) return;
    const int len = int(e->text().size());
    // A negative or too large end means the end of the text, so (0, -1) selects everything.
    if (nEnd < 0 || nEnd > len) nEnd = len;
    nStart = std::clamp(nStart, 0, len);
    if (nStart == 0 && nEnd == len) {
        e->selectAll();
    } else {
        // A start beyond the end gives a negative length, which selects backwards: (6, 2) in ten
        // characters selects 2 to 5 and leaves the cursor at 2.
        e->setSelection(nStart, nEnd - nStart);
    }
}

// Two states only: any non-zero value checks the button, and GetCheck then reads 1.
void CButton::SetCheck(int nCheck) {
    if (auto* b = qobject_cast<QAbstractButton*>(m_pImpl->widget)) b->setChecked(nCheck != 0);
}

int CButton::GetCheck() const {
    auto* b = qobject_cast<QAbstractButton*>(m_pImpl->widget);
    return b && b->isChecked() ? 1 : 0;
}

// ---- system colours ------------------------------------------------------------------

COLORREF GetSysColor(int nIndex) {
    // Fixed colours, independent of the desktop theme; an index not listed gets the face colour.
    switch (nIndex) {
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(64, 64, 64);
    default: return RGB(212, 208, 200);  // the face, and the 3-D light
    }
}
