// SPDX-License-Identifier: MIT
#pragma once
// Windows with message tables.
//
// A window class lists the messages and command ids it handles, in order, in a
// table; the kit gives an incoming message to the first matching entry of the
// most-derived class's table, then of its base class's table, and so on; a
// message nobody handles gets the default processing (DefWindowProc).
//
//   const CMessageMap* CGameDlg::GetMessageMap() const {
//       static const CMessageMap map(CDialog::GetMessageMap(), {
//           OnMsg<WM_PAINT>(&CGameDlg::OnPaint),
//           OnCommand(32771, &CGameDlg::OnNewBoard),
//           OnMsg<WM_LBUTTONDOWN>(&CGameDlg::OnLButtonDown),
//       });
//       return &map;
//   }
//
// Handler signatures by message:
//   WM_PAINT, WM_CLOSE, WM_DESTROY,
//   WM_MOUSELEAVE                              void ()
//   WM_SYSCOMMAND                              void (UINT nID)
//   WM_QUERYDRAGICON                           HCURSOR ()
//   WM_TIMER                                   void (uintptr_t nIDEvent)
//   WM_LBUTTONDOWN/UP, WM_RBUTTONDOWN/UP,
//   WM_MOUSEMOVE                               void (UINT nFlags, CPoint point), nFlags 0
//   WM_KEYDOWN, WM_KEYUP                       void (UINT nChar, UINT nRepCnt, UINT nFlags)
//   command (OnCommand)                        void ()
//   command range (OnCommandRange)             void (UINT nID)
//
// Every handler call is guarded: a CException, std::bad_alloc or other
// std::exception that leaves a handler is shown in a message box and the
// program goes on with the next event.
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "base/Text.h"
#include "kit/Types.h"

class QWidget;
class CWnd;
class CDC;
class CMenu;
class CIcon;
using HICON = const CIcon*;
using HCURSOR = HICON;

// A message and its values, as the kit hands it from a widget to a handler; each
// kind fills the values it has.
struct CMessage {
    UINT message = WM_NULL;
    uintptr_t id = 0;   // WM_COMMAND: the command; WM_SYSCOMMAND: the system command; WM_TIMER: the timer
    CPoint point{};     // mouse: client coordinates
    UINT flags = 0;     // key-down: KF_REPEAT when repeated (mouse: 0, as no handler reads them)
    UINT key = 0;       // keys: the virtual key
    CDC* dc = nullptr;  // WM_ICONERASEBKGND
};

struct CMessageEntry {
    UINT message = 0;  // WM_COMMAND for command entries
    UINT idFirst = 0;  // command id range, for WM_COMMAND entries
    UINT idLast = 0;
    std::function<void(CWnd*, const CMessage&)> call;
};

struct CMessageMap {
    CMessageMap(const CMessageMap* pBase, std::initializer_list<CMessageEntry> entries)
        : base(pBase), entries(entries) {}
    const CMessageMap* base;
    std::vector<CMessageEntry> entries;
};

// Table entry for a window message with its standard handler signature; a
// handler of another signature fails to compile here. (Nothing reads the icon
// WM_QUERYDRAGICON returns: the window manager has it from SetIcon.)
template <UINT Msg, class T, class R, class... A>
CMessageEntry OnMsg(R (T::*pmf)(A...)) {
    auto call = [pmf](CWnd* w, const CMessage& m) {
        T* t = static_cast<T*>(w);
        if constexpr (Msg == WM_PAINT || Msg == WM_CLOSE || Msg == WM_DESTROY || Msg == WM_MOUSELEAVE ||
                      Msg == WM_QUERYDRAGICON) {
            (t->*pmf)();
        } else if constexpr (Msg == WM_SYSCOMMAND) {
            (t->*pmf)(UINT(m.id));
        } else if constexpr (Msg == WM_TIMER) {
            (t->*pmf)(m.id);
        } else if constexpr (Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONUP || Msg == WM_RBUTTONDOWN ||
                             Msg == WM_RBUTTONUP || Msg == WM_MOUSEMOVE) {
            (t->*pmf)(m.flags, m.point);
        } else if constexpr (Msg == WM_KEYDOWN || Msg == WM_KEYUP) {
            (t->*pmf)(m.key, 1, m.flags);  // every key message is one press
        } else {
            static_assert(Msg == WM_NULL, "no handler signature for this message");
        }
    };
    return CMessageEntry{Msg, 0, 0, call};
}

// Table entry for one command id (menu item, button, key, or sent by code).
template <class T, class R>
CMessageEntry OnCommand(UINT id, R (T::*pmf)()) {
    return CMessageEntry{WM_COMMAND, id, id, [pmf](CWnd* w, const CMessage&) { (static_cast<T*>(w)->*pmf)(); }};
}

// Table entry for the command ids first..last; the handler gets the id.
template <class T, class R>
CMessageEntry OnCommandRange(UINT first, UINT last, R (T::*pmf)(UINT)) {
    return CMessageEntry{WM_COMMAND, first, last,
                         [pmf](CWnd* w, const CMessage& m) { (static_cast<T*>(w)->*pmf)(UINT(m.id)); }};
}

namespace kit_detail {
struct WndImpl;
}

class CWnd {
public:
    CWnd();
    virtual ~CWnd();  // a window is not copied: its Qt side is its own

    // ---- messages ----
    // Dispatches at once through the table (guarded like every handler call).
    void SendMessage(const CMessage& m);
    void SendMessage(UINT message) { SendMessage(CMessage{.message = message}); }  // one without values
    // Runs a command exactly as a menu item would.
    void SendCommand(UINT id) { SendMessage(CMessage{.message = WM_COMMAND, .id = id}); }
    // Inside a handler: the default processing of the message being handled.
    void Default();
    // Default processing. CWnd: WM_SYSCOMMAND minimise / restore / move / close
    // (close sends WM_CLOSE), WM_ICONERASEBKGND fills the face colour, rest nothing.
    virtual void DefWindowProc(const CMessage& m);

    // ---- painting ----
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const CRect* lpRect, BOOL bErase = TRUE);  // null = whole client
    void UpdateWindow();                                           // paints the pending update region now
    void GetClientRect(CRect* lpRect) const;

    // ---- timers (per window, per id; WM_TIMER with the id) ----
    uintptr_t SetTimer(uintptr_t nIDEvent, UINT nElapse);
    BOOL KillTimer(uintptr_t nIDEvent);

    // ---- children, focus, state ----
    CWnd* GetDlgItem(int nID) const;
    void SetFocus();
    static CWnd* GetFocus();  // the focused kit window or control in the active kit window
    CWnd* GetParent() const;
    // A control's text.
    void SetWindowText(const CString& text);
    CString GetWindowText() const;
    void SetDlgItemText(int nID, const CString& text);
    CString GetDlgItemText(int nID) const;
    BOOL IsWindowEnabled() const;  // a dialog's control
    BOOL IsIconic() const;

    // Modal box owned by this window; returns IDOK (or the button pressed).
    int MessageBox(const CString& text, const CString& caption = CString(), UINT nType = MB_OK);

    // The kit's system menu of this window (restore, move, size, minimise,
    // maximise, separator, close). bRevert = TRUE restores the standard items
    // and returns null.
    CMenu* GetSystemMenu(BOOL bRevert);
    void SetIcon(HICON hIcon, BOOL bBigIcon);

    // The widget whose coordinates are this window's client coordinates (for a
    // dialog with a menu: the client widget below the menu bar); null when the
    // window does not exist.
    QWidget* GetSafeHwnd() const;

    virtual const CMessageMap* GetMessageMap() const;  // the empty root table

    kit_detail::WndImpl* Impl() const { return m_pImpl.get(); }

protected:
    std::unique_ptr<kit_detail::WndImpl> m_pImpl;
};

// Standard controls of a dialog: GetDlgItem returns objects of these classes,
// so static_cast<CEdit*>(GetDlgItem(id)) is valid for an edit control.
class CEdit : public CWnd {
public:
    void LimitText(int nChars = 0);                             // 0 = no limit
    void SetSel(int nStart, int nEnd, BOOL bNoScroll = FALSE);  // (0, -1) = all
};

class CButton : public CWnd {
public:
    void SetCheck(int nCheck);
    int GetCheck() const;
};

class CStatic : public CWnd {};
