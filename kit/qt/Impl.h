// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the Qt side of a window.
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "kit/qt/ControlData.h"
#include "kit/qt/Convert.h"
#include "kit/qt/DcData.h"
#include "kit/qt/DialogData.h"
#include "kit/qt/Dispatch.h"
#include "kit/qt/Font.h"
#include "kit/qt/Image.h"
#include "kit/qt/Init.h"
#include "kit/qt/MenuData.h"
#include "kit/qt/MessageStack.h"
#include "kit/qt/Modal.h"
#include "kit/qt/PaintState.h"
#include "kit/qt/Timers.h"
#include "kit/qt/Widgets.h"
#include "kit/Dialog.h"
#include "kit/Menu.h"
#include "kit/Wnd.h"

class QMenuBar;
class QToolButton;

namespace kit_detail {

class ClientWidget;
class FrameWidget;

struct WndImpl {
    QPointer<QWidget> widget;       // client widget, or the control's widget
    QPointer<QWidget> frame;        // top-level of a dialog; null for controls
    CWnd* parent = nullptr;         // dialog of a control; owner of a dialog

    ControlData control;

    DialogData dialog;

    PaintState paint;

    TimerSet timers;

    MessageStack messages;

    // input is dropped while disabled or while a modal window it owns runs
    int modalOwnedCount = 0;
    bool enabled = true;
    bool InputBlocked() const { return modalOwnedCount > 0 || !enabled; }
};

// The template's controls on the client, each behind the dialog's key filter.
void CreateControls(CDialog* dlg, const CDialogTemplate& tmpl, QObject* keyFilter);

}  // namespace kit_detail
