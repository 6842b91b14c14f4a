// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: message dispatch, its exception guard, and the widget → window registry.
#include <functional>

#include "kit/Types.h"

class CWnd;
class QWidget;

namespace kit_detail {

// Calls f, reporting any exception in a message box.
void GuardedCall(const std::function<void()>& f);

// Registry: widget → kit window.
void RegisterHandle(QWidget* w, CWnd* wnd);
void UnregisterHandle(QWidget* w);
CWnd* LookupHandle(QWidget* w);  // walks up the parents

}  // namespace kit_detail
