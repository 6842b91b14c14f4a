// SPDX-License-Identifier: MIT
// Dialog data exchange: values to controls and back, with the old checks.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Catalogue.h"
#include "kit/Dialog.h"
#include "kit/MsgBox.h"
#include "kit/qt/DialogManager.h"
#include "kit/qt/WndImpl.h"

using namespace kit_detail;

// The id is noted even when no such control exists, since Fail and DDV_MaxChars look the control
// up again by it.
CWnd* CDataExchange::PrepareCtrl(int nIDC) {
    m_idLastControl = nIDC;
    return m_pDlgWnd->GetDlgItem(nIDC);
}

// The focus moves before the throw, and only when reading from the controls. This never returns,
// so nothing after a failed check runs.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl) m_pDlgWnd->GotoDlgCtrl(m_pDlgWnd->GetDlgItem(m_idLastControl));
    throw CUserException();
}

static void FailWith(CDataExchange* pDX, const CString& message) {
    AfxMessageBox(message, MB_ICONEXCLAMATION | MB_OK);
    pDX->Fail();
}

// Blanks, digits, blanks; the value saturates at the largest 32-bit one. False if
// anything else is there.
static bool ParseUnsigned(std::string_view text, uint32_t& value) {
    const size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
    // An empty or all-blank text ends here, before the position of the last character is used.
    if (first == text.npos) return false;
    const char* end = text.data() + last + 1;
    // from_chars takes no sign, so "-5" fails. For " 42 " the range covers just "42"; for "12 3"
    // it stops at the inner blank, short of the end, and the text is refused. On overflow it still
    // passes over all the digits, so "4294967296" is accepted as 4294967295.
    const auto [stop, error] = std::from_chars(text.data() + first, end, value);
    if (error == std::errc::result_out_of_range) value = 0xFFFFFFFFu;
    return stop == end && error != std::errc::invalid_argument;
}

// The caller's value changes only after a successful parse; a refused text leaves it as it was.
void DDX_Text(CDataExchange* pDX, int nIDC, uint32_t& value) {
    CWnd* c = pDX->PrepareCtrl(nIDC);
    if (!c) return;
    uint32_t read = 0;
    if (!pDX->m_bSaveAndValidate)
        c->SetWindowText(CString(std::to_string(value)));
    else if (ParseUnsigned(c->GetWindowText().Bytes(), read))
        value = read;
    else
        FailWith(pDX, Tr("Please enter a positive integer."));
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    CWnd* c = pDX->PrepareCtrl(nIDC);
    if (!c) return;
    if (pDX->m_bSaveAndValidate)
        value = c->GetWindowText();
    else
        c->SetWindowText(value);
}

// Must follow the DDX call for the same control, whose id it uses when filling the dialog. That
// way it limits the typing; when reading, it checks the length.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            CString msg;
            msg.Format(Tr("Please enter no more than %d characters."), nChars);
            FailWith(pDX, msg);
        }
    } else if (CWnd* c = pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl);
               c && c->Impl()->control.kind == CtlKind::Edit) {
        static_cast<CEdit*>(c)->LimitText(nChars);
    }
}

// Both bounds are allowed. A saturated number arrives here as 4294967295, so with a maximum of 100
// the player is told the range.
void DDV_MinMaxUInt(CDataExchange* pDX, uint32_t value, uint32_t minVal, uint32_t maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString msg;
    msg.Format(Tr("Please enter an integer between %u and %u."), unsigned(minVal), unsigned(maxVal));
    FailWith(pDX, msg);
}

// The index counts from the group's first button. Reading gives -1 when none is checked, and
// writing -1 clears them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& index) {
    CWnd* first = pDX->PrepareCtrl(nIDC);
    if (!first) return;
    const std::vector<CButton*> group = RadioGroupOf(pDX->m_pDlgWnd, first);
    if (pDX->m_bSaveAndValidate) {
        index = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->GetCheck()) index = int(i);
    } else {
        for (size_t i = 0; i < group.size(); ++i) group[i]->SetCheck(int(i) == index);
    }
}
