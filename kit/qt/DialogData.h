// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: what a dialog holds beside its window: its frame's parts,
// its controls, menus and icons, and the state of its modal loop.
#include <memory>
#include <vector>

#include "kit/Dialog.h"
#include "kit/Menu.h"
#include "kit/Wnd.h"

class QEventLoop;
class QMenuBar;
class QToolButton;

namespace kit_detail {

class ClientWidget;

struct DialogData {
    ClientWidget* client = nullptr;
    QMenuBar* menuBar = nullptr;
    QToolButton* sysButton = nullptr;
    std::vector<std::unique_ptr<CWnd>> controls;
    std::unique_ptr<CMenu> sysMenu;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    int defId = 0;
    DWORD windowStyle = 0;  // the template's window style
    bool HasSysMenu() const { return (windowStyle & WS_SYSMENU) != 0; }
    QEventLoop* loop = nullptr;  // running DoModal
    bool ended = false;          // EndDialog was called
    bool modeless = false;
};

}  // namespace kit_detail
