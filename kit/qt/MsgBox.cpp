// SPDX-License-Identifier: MIT
#include "kit/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "base/Catalogue.h"
#include "kit/App.h"
#include "kit/qt/Convert.h"
#include "kit/qt/Hooks.h"
#include "kit/qt/Init.h"
#include "kit/qt/Modal.h"
#include "kit/qt/WndImpl.h"

using namespace kit_detail;

// Shows a modal message box and returns the ID of the button that ended it. The owner, text and
// caption are settled first, then an installed hook may answer in place of the box; otherwise a
// QMessageBox runs its own event loop. AfxMessageBox takes the same path with no owner and an
// empty caption, which the application name replaces.
static QString AppName() {
    if (CWinApp* app = AfxGetApp(); app && app->m_pszAppName) return Utf8ToQ(app->m_pszAppName);
    return QStringLiteral("Tilvara");
}

int KitMessageBox(CWnd* pOwner, const CString& text, const CString& caption, UINT nType) {
    EnsureKitInit();
    CWnd* owner = pOwner;  // a window's own MessageBox, or null
    // Each candidate counts only while it has a frame; if none has, the box opens without a
    // parent.
    if (!owner || !owner->Impl()->frame) owner = InnermostModal();
    if (!owner || !owner->Impl()->frame) owner = AfxGetMainWnd();
    if (owner && !owner->Impl()->frame) owner = nullptr;

    const QString qtext = ToQ(text);
    const QString qcaption = caption.IsEmpty() ? AppName() : ToQ(caption);
    if (int answer = 0; g_kitHooks && g_kitHooks->MessageBox(owner, qtext, qcaption, nType, answer)) return answer;

    static const std::pair<UINT, QMessageBox::Icon> kIcons[] = {{MB_ICONSTOP, QMessageBox::Critical},
                                                                {MB_ICONQUESTION, QMessageBox::Question},
                                                                {MB_ICONEXCLAMATION, QMessageBox::Warning},
                                                                {MB_ICONINFORMATION, QMessageBox::Information}};
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    for (const auto& [type, shown] : kIcons)
        if ((nType & MB_ICONMASK) == type) icon = shown;
    QMessageBox box(icon, qcaption, qtext, QMessageBox::NoButton, owner ? owner->Impl()->frame.data() : nullptr);
    // Otherwise Qt would guess the format and could render text that looks like markup.
    box.setTextFormat(Qt::PlainText);
    // The buttons in order, each with its answer.
    std::vector<std::pair<QPushButton*, int>> answers;
    if ((nType & MB_TYPEMASK) == MB_YESNO)
        answers = {{box.addButton(Utf8ToQ(Tr("&Да")), QMessageBox::YesRole), IDYES},
                   {box.addButton(Utf8ToQ(Tr("&Нет")), QMessageBox::NoRole), IDNO}};
    else
        answers = {{box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), IDOK}};
    // MB_DEFBUTTON2 with MB_YESNO gives index 1, No; with the lone OK button it falls back to 0.
    const size_t byDefault = (nType & MB_DEFMASK) == MB_DEFBUTTON2 && answers.size() > 1 ? 1 : 0;
    box.setDefaultButton(answers[byDefault].first);
    // Escape picks the last button: No for MB_YESNO, else OK.
    box.setEscapeButton(answers.back().first);
    // The keyboard goes back to the window that had it, as after DoModal: a
    // desktop without a window manager would hand it to nobody.
    QPointer<QWidget> previous = QApplication::activeWindow();
    if (!previous && owner) previous = owner->Impl()->frame.data();
    if (owner) ++owner->Impl()->modalOwnedCount;
    box.exec();
    if (owner) --owner->Impl()->modalOwnedCount;
    // The window may be destroyed while the box runs; the QPointer is then null.
    if (previous && previous->isVisible()) previous->activateWindow();
    for (const auto& [button, id] : answers)
        if (box.clickedButton() == button) return id;
    // Reached when no listed button was clicked; the answer matches Escape.
    return answers.back().second;
}

int AfxMessageBox(const CString& text, UINT nType) { return KitMessageBox(nullptr, text, CString(), nType); }
