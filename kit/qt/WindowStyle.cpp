// SPDX-License-Identifier: MIT
// A window's styles as the window manager sees them: Qt's window flags, and on
// X11 the Motif hints, which Qt writes with functions a fixed window must not
// offer (it offers every function when the flags name none: a window without a
// system menu would get a close box, a minimise and a maximise box).
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>

#include "kit/qt/Widgets.h"
#include "kit/qt/WindowStyle.h"
#include "kit/qt/XcbAtom.h"

namespace kit_detail {

namespace {

// The Motif window-manager hints (_MOTIF_WM_HINTS), as window managers read them.
constexpr uint32_t kHintsFunctions = 1u << 0, kHintsDecorations = 1u << 1;
constexpr uint32_t kFuncMove = 1u << 2, kFuncMinimize = 1u << 3, kFuncClose = 1u << 5;
constexpr uint32_t kDecorBorder = 1u << 1, kDecorTitle = 1u << 3, kDecorMenu = 1u << 4, kDecorMinimize = 1u << 5;

}  // namespace

Qt::WindowFlags WindowFlagsFor(DWORD style, bool owned) {
    Qt::WindowFlags flags = owned ? Qt::Dialog : Qt::Window;
    if (style & WS_CAPTION) {
        // Only what the style names: never a maximise box, as no window here resizes.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    return flags;
}

void WriteWindowManagerHints(FrameWidget* frame, DWORD style) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    // A caption brings the border and moving; the system menu its close box; a
    // minimise box minimising. No sizing, no maximising.
    uint32_t functions = 0, decorations = 0;
    if (style & WS_CAPTION) {
        decorations |= kDecorBorder | kDecorTitle;
        functions |= kFuncMove;
        if (style & WS_SYSMENU) {
            decorations |= kDecorMenu;
            functions |= kFuncClose;
        }
        if (style & WS_MINIMIZEBOX) {
            decorations |= kDecorMinimize;
            functions |= kFuncMinimize;
        }
    }
    const uint32_t hints[5] = {kHintsFunctions | kHintsDecorations, functions, decorations, 0, 0};
    // Asked of the server once, not for every window: the program has one connection,
    // on which the server makes the atom when asked.
    static const xcb_atom_t atom = Atom(c, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE) return;
    frame->CreateNative();
    QWindow* window = frame->windowHandle();
    if (!window) return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom, atom, 32, 5, hints);
    xcb_flush(c);
}

}  // namespace kit_detail
