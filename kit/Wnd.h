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
//   WM_SYSCOMMAND                              void (UINT nID, LPARAM lParam)
//   WM_QUERYDRAGICON                           HCURSOR ()
//   WM_TIMER                                   void (uintptr_t nIDEvent)
//   WM_LBUTTONDOWN/UP, WM_RBUTTONDOWN/UP,
//   WM_MBUTTONDOWN/UP, WM_MOUSEMOVE            void (UINT nFlags, CPoint point)
//   WM_KEYDOWN, WM_KEYUP                       void (UINT nChar, UINT nRepCnt, UINT nFlags)
//   WM_ICONERASEBKGND                          BOOL (CDC* pDC)
//   command (OnCommand)                        void ()
//   command range (OnCommandRange)             void (UINT nID)
// A handler may be a member of any base class of the window (also a second,
// window-free base): the entry casts the window to the handler's class.
//
// Every handler call is guarded: a CException, std::bad_alloc or other
// std::exception that leaves a handler is shown in a message box and the
// program goes on with the next event.
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "kit/Types.h"
#include "base/Text.h"

class QWidget;
class CWnd;
class CDC;
class CMenu;
class CIcon;
using HICON = const CIcon*;
using HCURSOR = HICON;

// Anything with a message table: windows and the application object.
class CCmdTarget;

struct CMessageEntry {
    UINT message = 0;   // WM_COMMAND for command entries
    UINT idFirst = 0;   // command id range, for WM_COMMAND entries
    UINT idLast = 0;
    std::function<LRESULT(CCmdTarget*, WPARAM, LPARAM)> call;
};

class CMessageMap {
public:
    CMessageMap(const CMessageMap* pBase, std::initializer_list<CMessageEntry> entries)
        : m_pBase(pBase), m_entries(entries) {}
    // First entry of this table (not the base's) for the message, or null.
    const CMessageEntry* FindHere(UINT message, UINT id) const;
    const CMessageMap* GetBase() const { return m_pBase; }

private:
    const CMessageMap* m_pBase;
    std::vector<CMessageEntry> m_entries;
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    virtual const CMessageMap* GetMessageMap() const;  // the empty root table
    // Runs the first matching handler along the table chain; false if none.
    bool DispatchToTable(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

namespace kit_detail {

template <class T>
T* TargetCast(CCmdTarget* p) {
    if constexpr (std::is_base_of_v<T, CCmdTarget> || std::is_same_v<T, CCmdTarget>)
        return p;
    else if constexpr (std::is_base_of_v<CCmdTarget, T>)
        return static_cast<T*>(p);
    else
        return dynamic_cast<T*>(p);  // handler in a window-free second base class
}

CPoint PointFromLParam(LPARAM lp);
CDC* DcFromWParam(WPARAM wp);
LRESULT IconToResult(HICON icon);

template <UINT Msg, class T, class R, class... A>
LRESULT Crack(T* t, R (T::*pmf)(A...), WPARAM wp, LPARAM lp) {
    if constexpr (Msg == WM_PAINT || Msg == WM_CLOSE || Msg == WM_DESTROY || Msg == WM_MOUSELEAVE) {
        static_assert(sizeof...(A) == 0, "handler takes no arguments");
        (t->*pmf)();
        return 0;
    } else if constexpr (Msg == WM_QUERYDRAGICON) {
        static_assert(sizeof...(A) == 0 && std::is_convertible_v<R, HICON>, "HCURSOR ()");
        return IconToResult((t->*pmf)());
    } else if constexpr (Msg == WM_SYSCOMMAND) {
        static_assert(std::is_invocable_v<R (T::*)(A...), T*, UINT, LPARAM>, "void (UINT, LPARAM)");
        (t->*pmf)(UINT(wp), lp);
        return 0;
    } else if constexpr (Msg == WM_TIMER) {
        static_assert(std::is_invocable_v<R (T::*)(A...), T*, uintptr_t>, "void (uintptr_t)");
        (t->*pmf)(uintptr_t(wp));
        return 0;
    } else if constexpr (Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONUP || Msg == WM_RBUTTONDOWN ||
                         Msg == WM_RBUTTONUP || Msg == WM_MBUTTONDOWN || Msg == WM_MBUTTONUP ||
                         Msg == WM_MOUSEMOVE || Msg == WM_LBUTTONDBLCLK) {
        static_assert(std::is_invocable_v<R (T::*)(A...), T*, UINT, CPoint>, "void (UINT, CPoint)");
        (t->*pmf)(UINT(wp), PointFromLParam(lp));
        return 0;
    } else if constexpr (Msg == WM_KEYDOWN || Msg == WM_KEYUP) {
        static_assert(std::is_invocable_v<R (T::*)(A...), T*, UINT, UINT, UINT>, "void (UINT, UINT, UINT)");
        (t->*pmf)(UINT(wp), UINT(lp & 0xFFFF), UINT((lp >> 16) & 0xFFFF));
        return 0;
    } else if constexpr (Msg == WM_ICONERASEBKGND) {
        static_assert(std::is_invocable_v<R (T::*)(A...), T*, CDC*>, "BOOL (CDC*)");
        return LRESULT((t->*pmf)(DcFromWParam(wp)));
    } else {
        static_assert(Msg == WM_NULL, "no cracker for this message");
        return 0;
    }
}

}  // namespace kit_detail

// Table entry for a window message with its standard handler signature.
template <UINT Msg, class T, class R, class... A>
CMessageEntry OnMsg(R (T::*pmf)(A...)) {
    return CMessageEntry{Msg, 0, 0, [pmf](CCmdTarget* w, WPARAM wp, LPARAM lp) -> LRESULT {
                             return kit_detail::Crack<Msg>(kit_detail::TargetCast<T>(w), pmf, wp, lp);
                         }};
}

// Table entry for one command id (menu item, button, key, or sent by code).
template <class T, class R>
CMessageEntry OnCommand(UINT id, R (T::*pmf)()) {
    return CMessageEntry{WM_COMMAND, id, id, [pmf](CCmdTarget* w, WPARAM, LPARAM) -> LRESULT {
                             (kit_detail::TargetCast<T>(w)->*pmf)();
                             return 0;
                         }};
}

// Table entry for the command ids first..last; the handler gets the id.
template <class T, class R>
CMessageEntry OnCommandRange(UINT first, UINT last, R (T::*pmf)(UINT)) {
    return CMessageEntry{WM_COMMAND, first, last, [pmf](CCmdTarget* w, WPARAM wp, LPARAM) -> LRESULT {
                             (kit_detail::TargetCast<T>(w)->*pmf)(UINT(LOWORD(wp)));
                             return 0;
                         }};
}

namespace kit_detail {
struct WndImpl;
}

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // ---- messages ----
    // Dispatches at once through the table (guarded like every handler call).
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Runs a command exactly as a menu item would: SendMessage(WM_COMMAND, id).
    void SendCommand(UINT id) { SendMessage(WM_COMMAND, id, 0); }
    // Inside a handler: the default processing of the message being handled.
    LRESULT Default();
    // Default processing. CWnd: WM_SYSCOMMAND minimise / restore / move / close
    // (close sends WM_CLOSE), WM_ICONERASEBKGND fills the face colour, rest nothing.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // ---- painting ----
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const CRect* lpRect, BOOL bErase = TRUE);  // null = whole client
    void UpdateWindow();  // paints the pending update region now
    void GetClientRect(CRect* lpRect) const;

    // ---- timers (per window, per id; WM_TIMER with the id) ----
    uintptr_t SetTimer(uintptr_t nIDEvent, UINT nElapse);
    BOOL KillTimer(uintptr_t nIDEvent);

    // ---- children, focus, state ----
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    CWnd* SetFocus();           // returns the window that had the focus
    static CWnd* GetFocus();    // the focused kit window or control in the active kit window
    CWnd* GetParent() const;
    void SetWindowText(const CString& text);
    CString GetWindowText() const;
    void SetDlgItemText(int nID, const CString& text);
    CString GetDlgItemText(int nID) const;
    BOOL EnableWindow(BOOL bEnable = TRUE);  // returns TRUE if it was disabled before
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    UINT IsDlgButtonChecked(int nID) const;
    int GetCheckedRadioButton(int nIDFirst, int nIDLast) const;  // 0 if none

    // Modal box owned by this window; returns IDOK (or the button pressed).
    int MessageBox(const CString& text, const CString& caption = CString(), UINT nType = MB_OK);

    // The kit's system menu of this window (restore, move, size, minimise,
    // maximise, separator, close). bRevert = TRUE restores the standard items
    // and returns null.
    CMenu* GetSystemMenu(BOOL bRevert);
    CMenu* GetMenu() const;  // menu bar, or null
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);

    // The widget whose coordinates are this window's client coordinates (for a
    // dialog with a menu: the client widget below the menu bar); null when the
    // window does not exist.
    QWidget* GetSafeHwnd() const;
    bool IsCreated() const { return GetSafeHwnd() != nullptr; }

    const CMessageMap* GetMessageMap() const override;

    kit_detail::WndImpl* Impl() const { return m_pImpl.get(); }

protected:
    std::unique_ptr<kit_detail::WndImpl> m_pImpl;
};

constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

// Standard controls of a dialog: GetDlgItem returns objects of these classes,
// so static_cast<CEdit*>(GetDlgItem(id)) is valid for an edit control.
class CEdit : public CWnd {
public:
    void LimitText(int nChars = 0);       // 0 = no limit
    int GetLimitText() const;
    void SetSel(int nStart, int nEnd, BOOL bNoScroll = FALSE);  // (0, -1) = all
    void GetSel(int& nStart, int& nEnd) const;
};

class CButton : public CWnd {
public:
    void SetCheck(int nCheck);
    int GetCheck() const;
};

class CStatic : public CWnd {};
