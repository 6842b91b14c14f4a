// SPDX-License-Identifier: MIT
// Messages to handlers: the message tables, the guard that reports exceptions,
// and the registry from widgets to kit windows.
#include <QWidget>
#include <new>
#include <unordered_map>

#include "kit/App.h"
#include "base/Catalogue.h"
#include "kit/Dialog.h"
#include "kit/qt/Convert.h"
#include "kit/qt/Dispatch.h"
#include "kit/qt/MessageStack.h"
#include "kit/MsgBox.h"
#include "base/Exceptions.h"

namespace kit_detail {

// ---- the error dispatcher --------------------------------------------------------

void ReportException(const char* what, UINT type) {
    try {
        KitMessageBox(nullptr, FromQ(ErrorTextToQ(what)), CString(), type | MB_OK);
    } catch (...) {
        // Nothing sensible is left to do when even the box fails.
    }
}

LRESULT Guarded(const std::function<LRESULT()>& f) {
    try {
        return f();
    } catch (const CUserException&) {
        // Already reported where it was raised.
    } catch (const CException& e) {
        ReportException(e.what(), MB_ICONSTOP);
    } catch (const std::bad_alloc&) {
        ReportException(Tr("Out of memory."), MB_ICONEXCLAMATION);
    } catch (const std::exception& e) {
        ReportException(e.what(), MB_ICONSTOP);
    } catch (...) {
        ReportException(Tr("An unexpected error occurred."), MB_ICONSTOP);
    }
    return 0;
}

void GuardedCall(const std::function<void()>& f) {
    Guarded([&] {
        f();
        return LRESULT(0);
    });
}

// ---- handles ------------------------------------------------------------------

static std::unordered_map<QWidget*, CWnd*>& Handles() {
    static std::unordered_map<QWidget*, CWnd*> map;
    return map;
}

void RegisterHandle(QWidget* w, CWnd* wnd) { Handles()[w] = wnd; }
void UnregisterHandle(QWidget* w) { Handles().erase(w); }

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

LRESULT Dispatch(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const MessageStack::Handling handling(MessagesOf(*wnd), {message, wParam, lParam});
    LRESULT result = 0;
    if (wnd->DispatchToTable(message, wParam, lParam, result)) return result;
    if (message == WM_COMMAND) {
        // Commands nobody in the window handles go on to the application.
        if (CWinApp* app = AfxGetApp(); app && app->DispatchToTable(message, wParam, lParam, result))
            return result;
    }
    return wnd->DefWindowProc(message, wParam, lParam);
}

}  // namespace kit_detail

// ---- message tables --------------------------------------------------------------

const CMessageEntry* CMessageMap::FindHere(UINT message, UINT id) const {
    for (const CMessageEntry& e : m_entries) {
        if (e.message != message) continue;
        if (message == WM_COMMAND && (id < e.idFirst || id > e.idLast)) continue;
        return &e;
    }
    return nullptr;
}

const CMessageMap* CCmdTarget::GetMessageMap() const {
    static const CMessageMap root(nullptr, {});
    return &root;
}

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
