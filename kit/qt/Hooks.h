// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: where the window tests' library steps into drawing,
// modal loops, message boxes and accessibility events. The program installs none, so these paths only
// see a null pointer.
#include <QFont>
#include <QRect>
#include <QString>

#include "kit/Types.h"

class CDialog;
class CWnd;
class QAccessibleEvent;

namespace kit_detail {

struct KitHooks {
    virtual ~KitHooks() = default;
    // A modal dialog is shown and its loop is about to start.
    virtual void ModalShown(CDialog* dlg) = 0;
    // True if the hooks answer this box in its place, with `answer`.
    virtual bool MessageBox(CWnd* owner, const QString& text, const QString& caption, UINT type, int& answer) = 0;
    // Every accessibility event before Qt gets it; Qt drops events when no platform
    // bridge listens (as under the offscreen platform).
    virtual void AccessEvent(QAccessibleEvent* e) = 0;
    // A line of text a DC drew: the cell it fills, and the rectangle it was
    // given (empty for TextOut).
    virtual void TextDrawn(const QString& text, const QRect& cell, const QRect& given, const QFont& font) = 0;
    // A DC filled a rectangle, covering what was drawn there before.
    virtual void AreaFilled(const QRect& rect) = 0;
};

inline KitHooks* g_kitHooks = nullptr;

}  // namespace kit_detail
