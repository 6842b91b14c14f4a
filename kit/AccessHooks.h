// SPDX-License-Identifier: MIT
#pragma once
// Inside the kit: a look at the accessibility events it sends, for the window tests.
#include <functional>

class QAccessibleEvent;

namespace kit_detail {
// Called with every event before Qt gets it; Qt drops events when no platform
// bridge listens (as under the offscreen platform).
std::function<void(QAccessibleEvent*)>& AccessEventSpy();
}  // namespace kit_detail
