// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: message dispatch, its exception guard, and the widget → window registry.
#include <functional>

#include "kit/Types.h"

class CWnd;
class QWidget;

namespace kit_detail {

// Calls f, reporting any exception in a message box; returns f's result or 0.
LRESULT Guarded(const std::function<LRESULT()>& f);
// The same for a call with no result.
void GuardedCall(const std::function<void()>& f);
void ReportException(const char* what, UINT type);

// Registry: widget → kit window.
void RegisterHandle(QWidget* w, CWnd* wnd);
void UnregisterHandle(QWidget* w);
CWnd* LookupHandle(QWidget* w);  // walks up the parents

// Dispatch without the guard (SendMessage adds it).
LRESULT Dispatch(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kit_detail
