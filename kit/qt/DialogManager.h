// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the dialog manager's keys and the control lookups that the
// controls, the data exchange and the dialog's lifecycle share with them.
#include <memory>
#include <vector>

#include "kit/Dialog.h"

class QObject;
class QWidget;

namespace kit_detail {

struct WndImpl;

// The radio buttons of the group that the control belongs to.
std::vector<CButton*> RadioGroupOf(CDialog* dlg, CWnd* ctl);
bool CanTakeFocus(WndImpl* c);
// Checks ctl alone in its group and notifies the dialog, as a click on it does.
void ClickRadio(CDialog* dlg, CWnd* ctl);
// In a radio group with a tab stop, the tab stop goes with the check: Tab reaches
// the group at its checked button.
void MoveRadioTabStop(CDialog* dlg, CWnd* checked);

// The template's controls on the client, each behind the dialog's key filter.
void CreateControls(CDialog* dlg, const CDialogTemplate& tmpl, QObject* keyFilter);
// The key filter of a dialog's frame and controls.
QObject* NewDialogKeyFilter(CDialog* dlg, QObject* parent);

}  // namespace kit_detail
