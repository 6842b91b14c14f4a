// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: what a window that is a dialog's control knows of itself.
#include <QChar>

#include "kit/Dialog.h"

namespace kit_detail {

struct ControlData {
    bool isControl = false;
    int ctrlId = 0;
    CtlKind kind = CtlKind::LText;
    DWORD style = 0;
    QChar mnemonic;  // upper-case, null if none
};

}  // namespace kit_detail
