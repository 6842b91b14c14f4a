// SPDX-License-Identifier: MIT
#pragma once
// Menus: the menu bar of a dialog, built once from a menu template, and the kit's
// system menu. The system menu is a list of items that the kit turns into a Qt menu
// each time it opens, so greying and appending take effect at the next opening.
#include <vector>

#include "base/Text.h"
#include "kit/Types.h"

// One item of a menu template: a command (text, id), a separator (text null),
// or a popup (popup items given). Texts are UTF-8 with '&' before the mnemonic.
struct CMenuTemplateItem {
    const char* text = nullptr;
    UINT id = 0;
    std::vector<CMenuTemplateItem> popup = {};
};

struct CMenuTemplate {
    UINT id = 0;
    std::vector<CMenuTemplateItem> items;  // the menu bar's popups
};

// The system menu. An item is found by its command (MF_BYCOMMAND); the main
// window reaches one by position through GetMenuItemID.
class CMenu {
public:
    UINT GetMenuItemCount() const { return UINT(m_items.size()); }
    // Command id at the position; 0 for a separator, -1 (as UINT) for a position out
    // of range.
    UINT GetMenuItemID(int nPos) const;
    // Item text (with its '&'); returns its length in characters, 0 if not found.
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // With MF_GRAYED / MF_DISABLED / MF_ENABLED; returns the previous state or
    // MENU_ITEM_NOT_FOUND.
    UINT EnableMenuItem(UINT nIDItem, UINT nEnable);
    // MF_GRAYED / MF_DISABLED / MF_SEPARATOR bits, or MENU_ITEM_NOT_FOUND.
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    BOOL AppendMenu(UINT nFlags, UINT nIDNewItem = 0, const CString& text = CString());

    struct Item {
        CString text;
        UINT id = 0;
        UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_SEPARATOR
    };
    const std::vector<Item>& Items() const { return m_items; }

private:
    const Item* Find(UINT nID) const;
    std::vector<Item> m_items;
};
