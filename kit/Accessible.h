// SPDX-License-Identifier: MIT
#pragma once
// What assistive tools (screen readers) see of a window that draws its client
// area itself. The window describes its drawn regions when asked; the kit builds
// the accessibility tree from that description only when a tool asks for it.
#include <vector>

#include "base/Rect.h"
#include "base/Text.h"

class CWnd;

struct CAccessNode {
    // A Table's cells are found by row and column, but readers are not told it is a
    // table, so that they read a cell, not its whole row, when the focus moves.
    enum class Role { PushButton, Label, Table, Cell, List, ListItem, Image };
    int id = 0;      // the window's own key of the region, stable while it is shown; not 0
    int parent = 0;  // id of the table or list that holds it; 0: the window itself
    Role role = Role::Label;
    CString name;
    CString value;            // a label's text
    CRect rect;               // client coordinates
    int row = 0, column = 0;  // of a cell or a list item
    bool selected = false;
    bool pressable = false;  // its press action is a left click in the middle of rect
    // The window's reading focus: the one region a screen reader follows while the
    // window has the keyboard. Keys still go to the window itself.
    bool focus = false;
    CString description;  // read as the focus's latest news
    // What the focus's description says once its news is old: when the window gets
    // the keyboard back after the news was told (from a menu, a dialog, a message).
    CString standing;
};

// Mixed into a window class (a CWnd) whose client area is drawn.
class CAccessSource {
public:
    virtual ~CAccessSource() = default;
    // The regions shown now; a table or list comes before what it holds.
    virtual void DescribeAccess(std::vector<CAccessNode>& nodes) const = 0;
};

namespace kit {
// Focus: the region became the reading focus afresh, or has news in its
// description: a reader presents it again, even when it was the focus before.
// (Qt's bridge sends a description change without the text, which readers fail on.)
enum class AccessChange { Name, Value, Children, Focus };
// Tells listening tools that a region changed; costs nothing while none listens.
// The events go out once the event loop has painted the change.
void NotifyAccess(CWnd& wnd, int id, AccessChange change);
// Sends the waiting events now, e.g. before a modal window takes the keyboard.
void FlushAccess(CWnd& wnd);
// A control's name for screen readers, where its own text does not say what it
// does (an empty name keeps the text); a dialog's, where it has no caption.
void SetAccessName(CWnd& control, const CString& name);
// A control's description for screen readers (empty: none).
void SetAccessDescription(CWnd& control, const CString& description);
// A control with the keyboard that has news in its name: a reader presents it
// afresh, as a new object (Qt's bridge sends a name change without the name, which
// readers fail on).
void PresentAfresh(CWnd& control);
}  // namespace kit
