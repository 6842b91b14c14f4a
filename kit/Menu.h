// SPDX-License-Identifier: MIT
#pragma once
// Menus: the menu bar of a dialog (built from a menu template) and the kit's
// system menu. A CMenu is a list of items that the kit turns into Qt menus each
// time one opens, so greying and appending take effect at the next opening.
#include <memory>
#include <vector>

#include "base/Text.h"
#include "kit/Types.h"

// One item of a menu template: a command (text, id), a separator (text null),
// or a popup (popup items given). Texts are UTF-8 with '&' before the mnemonic.
struct CMenuTemplateItem {
    const char* text = nullptr;
    UINT id = 0;
    std::vector<CMenuTemplateItem> popup = {};
    UINT flags = 0;  // MF_GRAYED, MF_CHECKED
};

struct CMenuTemplate {
    UINT id = 0;
    std::vector<CMenuTemplateItem> items;  // the menu bar's popups
};

namespace kit_detail {
struct MenuData;
}

class CMenu {
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreateMenu();       // empty menu bar
    BOOL CreatePopupMenu();  // empty popup
    BOOL LoadFromTemplate(const CMenuTemplate& tmpl);

    UINT GetMenuItemCount() const;
    // Command id at the position; 0 for a separator, -1 (as UINT) for a popup or
    // a position out of range.
    UINT GetMenuItemID(int nPos) const;
    // Item text (with its '&'); returns its length in characters, 0 if not found.
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // MF_BYCOMMAND or MF_BYPOSITION with MF_GRAYED / MF_DISABLED / MF_ENABLED;
    // returns the previous state or MENU_ITEM_NOT_FOUND.
    UINT EnableMenuItem(UINT nIDItem, UINT nEnable);
    // MF_GRAYED / MF_DISABLED / MF_CHECKED / MF_SEPARATOR / MF_POPUP bits, or
    // MENU_ITEM_NOT_FOUND.
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    BOOL AppendMenu(UINT nFlags, UINT nIDNewItem = 0, const CString& text = CString());
    CMenu* GetSubMenu(int nPos) const;

    kit_detail::MenuData* Data() const { return m_pData.get(); }

private:
    std::unique_ptr<kit_detail::MenuData> m_pData;
};
