// SPDX-License-Identifier: MIT
// Messages to handlers: the message tables, the guard that reports exceptions,
// and the registry from widgets to kit windows.
#include <QScopeGuard>
#include <QWidget>
#include <new>
#include <utility>

#include "base/Catalogue.h"
#include "kit/Dialog.h"
#include "kit/MsgBox.h"
#include "kit/qt/Dispatch.h"
#include "kit/qt/WndImpl.h"

namespace kit_detail {

// ---- the error dispatcher --------------------------------------------------------

static void ReportException(const char* what, UINT type) {
    try {
        KitMessageBox(nullptr, CString::FromUtf8(what ? what : ""), CString(), type | MB_OK);
    } catch (...) {
        // Nothing sensible is left to do when even the box fails.
    }
}

void GuardedCall(const std::function<void()>& f) {
    try {
        f();
    } catch (const CUserException&) {
        // Already reported where it was raised.
    } catch (const std::bad_alloc&) {
        ReportException(Tr("Out of memory."), MB_ICONEXCLAMATION);
    } catch (const std::exception& e) {
        ReportException(e.what(), MB_ICONSTOP);
    } catch (...) {
        ReportException(Tr("An unexpected error occurred."), MB_ICONSTOP);
    }
}

// ---- handles ------------------------------------------------------------------

// The widget carries its window, so the link goes when the widget does.
constexpr char kWndProperty[] = "kitWnd";

void RegisterHandle(QWidget* w, CWnd* wnd) { w->setProperty(kWndProperty, QVariant::fromValue<void*>(wnd)); }
void UnregisterHandle(QWidget* w) { w->setProperty(kWndProperty, QVariant()); }

CWnd* LookupHandle(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (void* wnd = w->property(kWndProperty).value<void*>()) return static_cast<CWnd*>(wnd);
        if (w->isWindow()) break;
    }
    return nullptr;
}

}  // namespace kit_detail

// ---- dispatch -----------------------------------------------------------------

void CWnd::SendMessage(const CMessage& m) {
    kit_detail::GuardedCall([&] {
        // The message being handled, for Default; the one outside it comes back after.
        const auto restore =
            qScopeGuard([this, outer = std::exchange(m_pImpl->handling, &m)] { m_pImpl->handling = outer; });
        // The first matching entry along the table chain, else the default processing.
        for (const CMessageMap* map = GetMessageMap(); map; map = map->base) {
            for (const CMessageEntry& e : map->entries) {
                if (e.message != m.message || (m.message == WM_COMMAND && (m.id < e.idFirst || m.id > e.idLast)))
                    continue;
                e.call(this, m);
                return;
            }
        }
        DefWindowProc(m);
    });
}
