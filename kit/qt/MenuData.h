// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the Qt side of menus.
#include "kit/Menu.h"

class CWnd;
class QPoint;

namespace kit_detail {

// Shows the window's system menu at a global position.
void PopupSystemMenu(CWnd* wnd, const QPoint& globalPos);
void InstallMenuBar(CWnd* wnd, const CMenuTemplate& tmpl, bool withSysMenu);
// F10: into the menu bar's keyboard mode, or out of it.
void ToggleMenuBarKeyboardMode(CWnd* wnd);
void RefreshSysButtonIcon(CWnd* wnd);

}  // namespace kit_detail
