// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the Qt side of a window, composed of one part per concern.
#include <QPointer>
#include <QWidget>

#include "kit/Wnd.h"
#include "kit/qt/ControlData.h"
#include "kit/qt/DialogData.h"
#include "kit/qt/PaintState.h"
#include "kit/qt/Timers.h"

namespace kit_detail {

struct WndImpl {
    QPointer<QWidget> widget;  // client widget, or the control's widget
    QPointer<QWidget> frame;   // top-level of a dialog; null for controls
    CWnd* parent = nullptr;    // dialog of a control; owner of a dialog

    ControlData control;
    DialogData dialog;
    PaintState paint;
    TimerSet timers;
    const CMessage* handling = nullptr;  // innermost message being handled, for Default

    // input is dropped while a modal window it owns runs
    int modalOwnedCount = 0;
    bool InputBlocked() const { return modalOwnedCount > 0; }
};

}  // namespace kit_detail
