// SPDX-License-Identifier: MIT
// Apart from the rest of the testing library: the X11 headers define macros
// (None, KeyPress, Bool …) that Qt's headers and the tests use as names.
#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

#include "kit/testing/Testing.h"

// Last, for the same reason.
#include <X11/XKBlib.h>

bool kit::testing::DetectableAutoRepeat() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* d = x11 ? x11->display() : nullptr;
    int supported = 0;
    return d && XkbGetDetectableAutoRepeat(d, &supported) && supported;
}
