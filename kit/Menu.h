// SPDX-License-Identifier: MIT
#pragma once
// Menus: the menu bar of a dialog, built once from a menu template, and the kit's
// system menu. The system menu is a list of items that the kit turns into a Qt menu
// each time it opens, so greying and appending take effect at the next opening.
#include <vector>

#include "base/Text.h"
#include "kit/Types.h"

// One item of a menu template: a popup of the bar (text, popup items), and in it a
// command (text, id) or a separator (text null). Texts are UTF-8 with '&' before
// the mnemonic.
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
    // Command id at the position; 0 for a separator, -1 (as UINT) for a position out
    // of range.
    UINT GetMenuItemID(int nPos) const;
    // With MF_GRAYED / MF_DISABLED, or neither to enable.
    void EnableMenuItem(UINT nIDItem, UINT nEnable);
    void AppendMenu(UINT nFlags, UINT nIDNewItem = 0, const CString& text = CString());

    struct Item {
        CString text;
        UINT id = 0;
        UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_SEPARATOR
    };
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
};
