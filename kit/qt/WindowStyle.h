// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: a dialog template's window style as the window manager sees it.
#include <qnamespace.h>

#include "kit/Dialog.h"

namespace kit_detail {

class FrameWidget;

// Qt's window flags for a template's style (an owned window is a dialog to the window manager).
Qt::WindowFlags WindowFlagsFor(DWORD style, bool owned);
// On X11, before the frame is first shown: the Motif decorations and functions of the style.
void WriteWindowManagerHints(FrameWidget* frame, DWORD style);

}  // namespace kit_detail
