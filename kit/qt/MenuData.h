// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the Qt side of menus.
#include <functional>
#include <memory>
#include <vector>

#include "kit/Menu.h"

class CWnd;
class QMenu;
class QPoint;

namespace kit_detail {

struct MenuItem {
    CString text;
    UINT id = 0;
    UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    std::unique_ptr<CMenu> popup;
};
struct MenuData {
    std::vector<MenuItem> items;
    bool created = false;
};
// Fills a QMenu from a CMenu; choosing an item calls onChoose(id).
void FillQMenu(QMenu* qmenu, CMenu* menu, const std::function<void(UINT)>& onChoose,
               const std::function<UINT(UINT, UINT)>& extraFlags = {});
// Shows the window's system menu at a global position.
void PopupSystemMenu(CWnd* wnd, const QPoint& globalPos);
void InstallMenuBar(CWnd* wnd, const CMenuTemplate& tmpl, bool withSysMenu);
// F10: into the menu bar's keyboard mode, or out of it.
void ToggleMenuBarKeyboardMode(CWnd* wnd);
void RefreshSysButtonIcon(CWnd* wnd);

}  // namespace kit_detail
