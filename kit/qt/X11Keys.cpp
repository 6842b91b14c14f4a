// SPDX-License-Identifier: MIT
// Held keys on X11: the server is asked not to send the release/press pairs of
// its auto-repeat, so a held key gives presses only and one release at the end.
// Qt's own folding of the pairs looks ahead in the queue it has read so far; a
// press not read yet lets the release through as if the key had been let go.
#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

#include "kit/qt/Init.h"

// Last: the X11 headers define macros (None, KeyPress, Bool …) that Qt's headers use as names.
#include <X11/XKBlib.h>

namespace kit_detail {

void AskDetectableAutoRepeat() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (Display* d = x11 ? x11->display() : nullptr) {
        int supported = 0;
        // Waits for the server's reply, so the request is sent when it returns.
        XkbSetDetectableAutoRepeat(d, 1, &supported);
    }
}

}  // namespace kit_detail
