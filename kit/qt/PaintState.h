// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: a window's pending update and its running paint.
#include <QRegion>

class CWnd;
class QPainter;

namespace kit_detail {

struct PaintState {
    QRegion pending;
    bool pendingErase = false;
    QPainter* activePainter = nullptr;
    QRegion activeRegion;  // what the running paint covers
};
PaintState& PaintOf(CWnd& wnd);

}  // namespace kit_detail
