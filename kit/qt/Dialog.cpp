// SPDX-License-Identifier: MIT
#include "kit/Dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

#include "base/Catalogue.h"
#include "base/Exceptions.h"
#include "kit/App.h"
#include "kit/qt/Convert.h"
#include "kit/qt/DialogManager.h"
#include "kit/qt/Dispatch.h"
#include "kit/qt/Font.h"
#include "kit/qt/Hooks.h"
#include "kit/qt/Init.h"
#include "kit/qt/MenuData.h"
#include "kit/qt/Modal.h"
#include "kit/qt/Widgets.h"
#include "kit/qt/WindowStyle.h"
#include "kit/qt/WndImpl.h"

using namespace kit_detail;

// The running modal dialogs, innermost last.
static std::vector<CDialog*> g_modalStack;

// Null when no modal dialog runs.
CDialog* kit_detail::InnermostModal() { return g_modalStack.empty() ? nullptr : g_modalStack.back(); }

// ---- CDialog --------------------------------------------------------------------

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

namespace {

// Does nothing once the frame is gone, so DoModal, DestroyWindow and the destructor can each call
// it whatever the others have done. It resets the window's state but leaves the CDialog object and
// its m_nModalResult usable, so the same dialog can be shown again.
void DestroyFrame(CDialog* dlg, bool notify) {
    WndImpl* impl = dlg->Impl();
    if (!impl->frame) return;
    // Sent first, while the controls and the handles still exist for the handler to use.
    if (notify) dlg->SendMessage(WM_DESTROY);
    impl->timers.KillAll();
    impl->dialog.controls.clear();
    QWidget* frame = impl->frame;
    // Handles and back pointers go before the widgets do: on the deleteLater path the frame lives
    // on for a while, and must no longer lead back to a dialog that may itself be gone.
    UnregisterHandle(frame);
    if (impl->widget) UnregisterHandle(impl->widget);
    if (impl->dialog.client) impl->dialog.client->wnd = nullptr;
    static_cast<FrameWidget*>(frame)->wnd = nullptr;
    impl->widget = nullptr;
    impl->dialog.client = nullptr;
    impl->frame = nullptr;
    impl->dialog.menuBar = nullptr;
    impl->dialog.sysButton = nullptr;
    impl->dialog.sysMenu.reset();
    impl->paint.pending = QRegion();
    impl->paint.pendingErase = false;
    impl->dialog.defId = 0;
    if (!impl->handling) {
        delete frame;
    } else {
        // Still inside one of its own handlers: let the event loop finish with it.
        frame->hide();
        frame->deleteLater();
    }
}

}  // namespace

// No WM_DESTROY here: the derived part is already destroyed, so its handlers could not be reached.
CDialog::~CDialog() { DestroyFrame(this, false); }

void CDialog::DefWindowProc(const CMessage& m) {
    if (m.message == WM_CLOSE)
        SendCommand(IDCANCEL);
    else if (m.message == WM_COMMAND && m.id == IDOK)
        OnOK();
    else if (m.message == WM_COMMAND && m.id == IDCANCEL)
        OnCancel();
    else
        CWnd::DefWindowProc(m);
}

// The first two candidates count only while they have a frame, since the result is used to parent
// and centre the new window. May return null, which leaves the dialog without an owner.
CWnd* CDialog::GetOwnerForModal() const {
    if (m_pParentWnd && m_pParentWnd->Impl()->frame) return m_pParentWnd;
    if (CWnd* main = AfxGetMainWnd(); main && main != this && main->Impl()->frame) return main;
    return InnermostModal();  // a dialog joins the stack only once its window exists
}

// Builds the window from the template and runs OnInitDialog; false if it ended meanwhile.
static bool CreateDialogWindow(CDialog* dlg, UINT idTemplate, bool modal) {
    // Looked up before anything is built, so a missing template throws with no window left behind.
    const CDialogTemplate* tmpl = FindDialogTemplate(idTemplate);
    if (!tmpl) throw CException("Dialog template " + std::to_string(idTemplate) + " is missing.");
    EnsureKitInit();
    WndImpl* impl = dlg->Impl();
    CWnd* owner = dlg->GetOwnerForModal();
    QWidget* ownerFrame = owner ? owner->Impl()->frame.data() : nullptr;

    auto* frame = new FrameWidget(dlg, ownerFrame, WindowFlagsFor(tmpl->style, ownerFrame != nullptr));
    frame->setWindowTitle(Utf8ToQ(Tr(tmpl->caption)));
    frame->setFont(ControlFont());
    impl->frame = frame;
    impl->parent = owner;
    impl->dialog.windowStyle = tmpl->style;
    // Cleared for each new window; otherwise a second run would count as ended from the start.
    impl->dialog.ended = false;
    impl->dialog.modeless = !modal;
    // One filter serves the frame, the client and the controls. The frame is its parent and
    // deletes it.
    auto* filter = NewDialogKeyFilter(dlg, frame);
    frame->installEventFilter(filter);

    // The template's size is that of the client area, and a menu bar adds to it: a 300 × 200
    // client under a 20 pixel menu sits at y = 20 in a 300 × 220 frame.
    const int cx = DluToPixelsX(tmpl->cx), cy = DluToPixelsY(tmpl->cy);
    int menuHeight = 0;
    if (tmpl->menu) {
        InstallMenuBar(dlg, *tmpl->menu, impl->dialog.HasSysMenu());
        menuHeight = impl->dialog.menuBar->sizeHint().height();
        impl->dialog.menuBar->setGeometry(0, 0, cx, menuHeight);
    }
    auto* client = new ClientWidget(dlg, frame);
    client->setGeometry(0, menuHeight, cx, cy);
    client->installEventFilter(filter);
    impl->dialog.client = client;
    impl->widget = client;
    frame->setFixedSize(cx, cy + menuHeight);
    RegisterHandle(frame, dlg);
    RegisterHandle(client, dlg);
    CreateControls(dlg, *tmpl, filter);
    if (impl->dialog.bigIcon || impl->dialog.smallIcon) dlg->SetIcon(impl->dialog.bigIcon, TRUE);
    if (modal && ownerFrame) frame->setWindowModality(Qt::ApplicationModal);

    // Centred over the owner, or on the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // For an owner at (100, 100) of 400 × 300, the centre is (299, 249) in whole pixels, so a 200
    // × 100 frame moves to (199, 199).
    const QRect area = ownerFrame ? ownerFrame->frameGeometry() : screen ? screen->availableGeometry() : QRect();
    if (!area.isEmpty()) frame->move(area.center() - QPoint(frame->width() / 2, frame->height() / 2));

    BOOL focusDefault = FALSE;
    GuardedCall([&] { focusDefault = dlg->OnInitDialog(); });
    // Must come before any further use of the local frame and client pointers, which may dangle by
    // now.
    if (!impl->frame) return false;  // destroyed during initialisation
    // TRUE asks for the default focus, the first tab stop in template order that can take it;
    // FALSE keeps the focus the handler chose.
    if (focusDefault) {
        const auto& cs = impl->dialog.controls;
        const auto first = std::find_if(cs.begin(), cs.end(), [](const auto& c) {
            return (c->Impl()->control.style & WS_TABSTOP) && CanTakeFocus(c->Impl());
        });
        if (first != cs.end()) dlg->GotoDlgCtrl(first->get());
    }
    // Gives key presses a receiver that carries the key filter, even in a dialog with no focusable
    // control.
    if (!frame->focusWidget()) client->setFocus(Qt::OtherFocusReason);
    return !impl->dialog.ended;
}

int CDialog::DoModal() {
    m_nModalResult = -1;
    if (!CreateDialogWindow(this, m_nIDTemplate, true)) {
        // Also covers a dialog ended during initialisation, whose frame still exists.
        DestroyFrame(this, true);
        return m_nModalResult;  // -1 unless EndDialog came during the initialisation
    }
    CWnd* owner = m_pImpl->parent;
    // Guarded, because the owner's window may be destroyed while the loop runs.
    QPointer<QWidget> ownerFrame = owner ? owner->Impl()->frame.data() : nullptr;
    if (owner) ++owner->Impl()->modalOwnedCount;
    g_modalStack.push_back(this);
    QWidget* frame = m_pImpl->frame;
    WriteWindowManagerHints(static_cast<FrameWidget*>(frame), m_pImpl->dialog.windowStyle);
    frame->show();
    frame->raise();
    frame->activateWindow();
    if (g_kitHooks) g_kitHooks->ModalShown(this);
    // Showing the window or the hook may already have ended the dialog. With no loop to exit yet,
    // EndDialog only set the flag, and a loop started now would not be told to stop.
    if (!m_pImpl->dialog.ended) {
        QEventLoop loop;
        m_pImpl->dialog.loop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_pImpl->dialog.loop = nullptr;
    }
    g_modalStack.erase(std::remove(g_modalStack.begin(), g_modalStack.end(), this), g_modalStack.end());
    if (owner) --owner->Impl()->modalOwnedCount;
    // Off the stack first, so a WM_DESTROY handler that asks for the innermost modal dialog gets
    // the one outside this.
    DestroyFrame(this, true);
    if (ownerFrame) ownerFrame->activateWindow();
    return m_nModalResult;
}

// Destroys nothing: a modal dialog's window goes when DoModal resumes after its loop, and a
// modeless one is only hidden until DestroyWindow or the destructor.
void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_pImpl->dialog.ended = true;
    if (m_pImpl->dialog.loop)
        m_pImpl->dialog.loop->exit(nResult);
    else if (m_pImpl->dialog.modeless && m_pImpl->frame)
        m_pImpl->frame->hide();
}

BOOL CDialog::Create() {
    if (m_pImpl->frame) return FALSE;
    // A dialog ended during initialisation still has its frame, so this returns TRUE and leaves it
    // unshown; FALSE means the window was destroyed.
    if (!CreateDialogWindow(this, m_nIDTemplate, false)) return m_pImpl->frame ? TRUE : FALSE;
    WriteWindowManagerHints(static_cast<FrameWidget*>(m_pImpl->frame.data()), m_pImpl->dialog.windowStyle);
    m_pImpl->frame->show();
    return TRUE;
}

BOOL CDialog::DestroyWindow() {
    if (!m_pImpl->frame) return FALSE;
    DestroyFrame(this, true);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

// When the exchange refuses the input, the dialog stays open.
void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

// DoDataExchange refuses input by throwing CUserException, which becomes FALSE here; other
// exceptions pass through to the caller.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx{.m_bSaveAndValidate = bSaveAndValidate, .m_pDlgWnd = this};
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (!pWndCtrl) return;
    pWndCtrl->SetFocus();
    // Selects the whole text, so that typing replaces it.
    if (pWndCtrl->Impl()->control.kind == CtlKind::Edit) static_cast<CEdit*>(pWndCtrl)->SetSel(0, -1);
}
