// SPDX-License-Identifier: MIT
// The old dialog manager's keyboard: Enter, Escape, Alt+Space, Alt+F4, F10, mnemonics and radio arrows,
// and the radio groups and clicks they act on.
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "kit/qt/DialogManager.h"
#include "kit/qt/Dispatch.h"
#include "kit/qt/MenuData.h"
#include "kit/qt/WndImpl.h"

namespace kit_detail {

namespace {

bool IsPushButton(CtlKind k) {
    return k == CtlKind::DefPushButton || k == CtlKind::PushButton || k == CtlKind::FlatPushButton;
}

// Controls of the dialog in template order.
const std::vector<std::unique_ptr<CWnd>>& Controls(CDialog* dlg) { return dlg->Impl()->dialog.controls; }

}  // namespace

// The radio buttons of the group a control belongs to: from the control that
// starts the group up to the next one that starts a group.
std::vector<CButton*> RadioGroupOf(CDialog* dlg, CWnd* ctl) {
    const auto& cs = Controls(dlg);
    const auto startsGroup = [&](size_t i) { return (cs[i]->Impl()->control.style & WS_GROUP) != 0; };
    size_t start =
        size_t(std::find_if(cs.begin(), cs.end(), [&](const auto& c) { return c.get() == ctl; }) - cs.begin());
    if (start == cs.size()) return {};
    while (start > 0 && !startsGroup(start)) --start;
    std::vector<CButton*> group;
    for (size_t i = start; i < cs.size() && (i == start || !startsGroup(i)); ++i)
        if (cs[i]->Impl()->control.kind == CtlKind::AutoRadioButton)
            group.push_back(static_cast<CButton*>(cs[i].get()));
    return group;
}

bool CanTakeFocus(WndImpl* c) {
    QWidget* w = c->widget;
    return w && w->isEnabled() && !w->isHidden() && w->focusPolicy() != Qt::NoFocus;
}

void ClickRadio(CDialog* dlg, CWnd* ctl) {
    for (CButton* b : RadioGroupOf(dlg, ctl)) b->SetCheck(b == ctl);
    dlg->SendCommand(UINT(ctl->Impl()->control.ctrlId));
}

void MoveRadioTabStop(CDialog* dlg, CWnd* checked) {
    const auto group = RadioGroupOf(dlg, checked);
    if (std::none_of(group.begin(), group.end(), [](CButton* b) { return b->Impl()->control.style & WS_TABSTOP; }))
        return;
    for (CButton* b : group)
        if (QWidget* w = b->Impl()->widget) w->setFocusPolicy(b == checked ? Qt::StrongFocus : Qt::ClickFocus);
}

namespace {

// An arrow on a radio button checks the next one of its group (Down, Right) or
// the one before (Up, Left), round the group, skipping disabled ones, and
// notifies as a click on it does. False for other keys.
bool MoveRadioCheck(CDialog* dlg, CWnd* focus, int key) {
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    if (!forward && key != Qt::Key_Up && key != Qt::Key_Left) return false;
    const auto group = RadioGroupOf(dlg, focus);
    const auto at = std::find(group.begin(), group.end(), focus);
    if (at == group.end()) return false;
    const int n = int(group.size()), step = forward ? 1 : -1;
    for (int i = 1; i < n; ++i) {
        CButton* next = group[size_t(((at - group.begin()) + step * i + n) % n)];
        if (!CanTakeFocus(next->Impl())) continue;  // radio buttons always take a click's focus
        next->SetFocus();
        ClickRadio(dlg, next);
        return true;
    }
    return true;
}

// Clicks (or focuses) the control whose mnemonic is c; false if there is none.
bool RunMnemonic(CDialog* dlg, QChar c) {
    if (c.isNull()) return false;
    const auto& cs = Controls(dlg);
    for (size_t i = 0; i < cs.size(); ++i) {
        WndImpl* ci = cs[i]->Impl();
        if (ci->control.mnemonic != c || !ci->widget || !ci->widget->isEnabled() || ci->widget->isHidden()) continue;
        CWnd* ctl = cs[i].get();
        if (IsPushButton(ci->control.kind)) {
            dlg->SendCommand(UINT(ci->control.ctrlId));
        } else if (ci->control.kind == CtlKind::AutoRadioButton) {
            ctl->SetFocus();
            ClickRadio(dlg, ctl);
        } else {
            // A label hands the focus to the next control that can take it.
            const auto next =
                std::find_if(cs.begin() + long(i) + 1, cs.end(), [](const auto& c) { return CanTakeFocus(c->Impl()); });
            if (next != cs.end()) dlg->GotoDlgCtrl(next->get());
        }
        return true;
    }
    return false;
}

void RunEnter(CDialog* dlg) {
    CWnd* focus = CWnd::GetFocus();
    const int def = dlg->Impl()->dialog.defId;
    if (focus && focus->Impl()->control.isControl && focus->GetParent() == dlg &&
        IsPushButton(focus->Impl()->control.kind))
        dlg->SendCommand(UINT(focus->Impl()->control.ctrlId));
    else if (def == 0)
        dlg->SendCommand(IDOK);
    else if (CWnd* b = dlg->GetDlgItem(def); !b || b->IsWindowEnabled())  // a disabled default button does nothing
        dlg->SendCommand(UINT(def));
}

QChar KeyChar(QKeyEvent* k) {
    if (!k->text().isEmpty() && k->text().at(0).isLetterOrNumber()) return k->text().at(0).toUpper();
    const int key = k->key();
    if (key > 0 && key < 0x10000 && QChar(key).isLetterOrNumber()) return QChar(key).toUpper();
    return QChar();
}

// The old dialog manager: Enter, Escape, Alt+Space and mnemonics, before the
// focused control sees the key.
class DialogKeyFilter : public QObject {
public:
    DialogKeyFilter(CDialog* d, QObject* parent) : QObject(parent), dlg(d) {}
    CDialog* dlg;

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        if (!dlg || !dlg->Impl()->frame) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (dlg->Impl()->InputBlocked()) return true;
        const bool press = e->type() == QEvent::KeyPress;
        const bool alt = k->modifiers() & Qt::AltModifier;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (alt) return false;
            if (press) RunEnter(dlg);
            return true;
        case Qt::Key_Escape:
            if (press) dlg->SendCommand(IDCANCEL);
            return true;
        case Qt::Key_F4:
            // The close command of the system menu, also where no window manager takes the key.
            if (!alt) return false;
            if (press && dlg->Impl()->dialog.HasSysMenu()) dlg->SendMessage({.message = WM_SYSCOMMAND, .id = SC_CLOSE});
            return true;
        case Qt::Key_F10:
            if (k->modifiers() != Qt::NoModifier || !dlg->Impl()->dialog.menuBar) return false;
            if (press) ToggleMenuBarKeyboardMode(dlg);
            return true;
        case Qt::Key_Space:
            if (!alt || !dlg->Impl()->dialog.HasSysMenu()) return false;
            if (press) PopupSystemMenu(dlg, dlg->GetSafeHwnd()->mapToGlobal(QPoint(0, 0)));
            return true;
        default: break;
        }
        if (!press) return false;
        QWidget* focus = dlg->Impl()->frame->focusWidget();
        const bool inEdit = qobject_cast<QLineEdit*>(focus) != nullptr;
        CWnd* focusWnd = focus ? LookupHandle(focus) : nullptr;
        const bool onControl = focusWnd && focusWnd->Impl()->control.isControl;
        if (onControl && focusWnd->Impl()->control.kind == CtlKind::AutoRadioButton &&
            !(k->modifiers() & ~Qt::KeypadModifier) && MoveRadioCheck(dlg, focusWnd, k->key()))
            return true;
        return (alt || (onControl && !inEdit)) && RunMnemonic(dlg, KeyChar(k));
    }
};

}  // namespace

QObject* NewDialogKeyFilter(CDialog* dlg, QObject* parent) { return new DialogKeyFilter(dlg, parent); }

}  // namespace kit_detail

void kit::SetTabOrder(CDialog& dlg, const std::vector<int>& ids) {
    QWidget* before = nullptr;
    for (int id : ids) {
        CWnd* c = dlg.GetDlgItem(id);
        QWidget* w = c ? c->Impl()->widget : nullptr;
        if (!w) continue;
        if (before) QWidget::setTabOrder(before, w);
        before = w;
    }
}
