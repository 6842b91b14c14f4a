// SPDX-License-Identifier: MIT
#include "ui/dialogs/ParamsDlg.h"

#include "base/Catalogue.h"
#include "core/Session.h"
#include "kit/Accessible.h"
#include "kit/Dc.h"
#include "res/Resource.h"

namespace {

// "<" and ">" above the place labels 1000, 100, 10, 1: plain arithmetic on the
// whole count, no digit-wise carry. "<" needs more than its step, ">" less than
// its limit, so no button leaves 1 … 10000; only the ones ">" reaches 10000.
struct StepButton {
    bool up;
    uint32_t delta;
    uint32_t limit;  // "<": count > limit; ">": count < limit
};
constexpr StepButton kStepButtons[8] = {
    {false, 1000, 1000}, {false, 100, 100}, {false, 10, 10},  {false, 1, 1},     // 1016 … 1019
    {true, 1000, 9000},  {true, 100, 9900}, {true, 10, 9990}, {true, 1, 10000},  // 1020 … 1023
};

}  // namespace

CParamsDlg::CParamsDlg(CWnd* pParent) : CDialog(IDD_PARAMS, pParent) {}

CParamsDlg::~CParamsDlg() = default;

const CMessageMap* CParamsDlg::GetMessageMap() const {
    static const CMessageMap map(CDialog::GetMessageMap(),
                                 {
                                     OnCommandRange(IDC_STEP_DOWN_1000, IDC_STEP_UP_1, &CParamsDlg::OnStepButton),
                                     OnCommandRange(IDC_SIZE_3, IDC_SIZE_10, &CParamsDlg::OnSizeButton),
                                     OnMsg<WM_PAINT>(&CParamsDlg::OnPaint),
                                 });
    return &map;
}

void CParamsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_STEPS, m_steps);
    DDV_MinMaxUInt(pDX, m_steps, 1, kMaxSteps);
    // After the steps, so a rejected count leaves the size as it was.
    DDX_Radio(pDX, IDC_SIZE_3, m_sizeIndex);
}

BOOL CParamsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    NameStepButtons();
    if (CWnd* steps = GetDlgItem(IDC_STEPS)) kit::SetAccessName(*steps, Tr("Количество шагов:"));
    // The controls are drawn inside their group's frame but are not its children: the
    // group a control is in is its description.
    for (int id = IDC_SIZE_3; id <= IDC_SIZE_10; ++id)
        if (CWnd* size = GetDlgItem(id)) kit::SetAccessDescription(*size, Tr("Размер поля"));
    if (CWnd* steps = GetDlgItem(IDC_STEPS)) kit::SetAccessDescription(*steps, Tr("Перемешивание"));
    // The dialog opens at OK, which a reader presents with its description: what the
    // two groups hold as it opens (Orca reads no label of fewer than three words).
    if (CWnd* ok = GetDlgItem(IDOK)) {
        CString now;
        if (m_sizeIndex >= 0) now.Format(Tr("Размер поля: %d x %d. "), m_sizeIndex + 3, m_sizeIndex + 3);
        CString count;
        count.Format(Tr("Перемешивание, количество шагов: %u."), m_steps);
        kit::SetAccessDescription(*ok, now + count);
    }
    // Tab goes as the dialog reads, left to right and down: the sizes, the steps box,
    // "<" and ">" of each place, OK, Отмена.
    std::vector<int> order;
    for (int id = IDC_SIZE_3; id <= IDC_SIZE_10; ++id) order.push_back(id);
    order.push_back(IDC_STEPS);
    for (int place = 0; place < 4; ++place) {
        order.push_back(IDC_STEP_DOWN_1000 + place);
        order.push_back(IDC_STEP_UP_1000 + place);
    }
    order.push_back(IDOK);
    order.push_back(IDCANCEL);
    kit::SetTabOrder(*this, order);
    return TRUE;  // focus to the first tab stop, OK
}

// "<" and ">" say to a screen reader the count they change, before what they do: a
// press renames the focused button, and the reader speaks the new name.
void CParamsDlg::NameStepButtons() {
    for (int id = IDC_STEP_DOWN_1000; id <= IDC_STEP_UP_1; ++id) {
        const StepButton& b = kStepButtons[id - IDC_STEP_DOWN_1000];
        CString name;
        name.Format(b.up ? Tr("Количество шагов: %u. Больше на %u") : Tr("Количество шагов: %u. Меньше на %u"), m_steps,
                    b.delta);
        if (CWnd* button = GetDlgItem(id)) kit::SetAccessName(*button, name);
    }
}

void CParamsDlg::OnStepButton(UINT nID) {
    const StepButton& b = kStepButtons[nID - IDC_STEP_DOWN_1000];
    // Works on the value last exchanged, not on what is typed in the box.
    if (b.up && m_steps < b.limit)
        m_steps += b.delta;
    else if (!b.up && m_steps > b.limit)
        m_steps -= b.delta;
    UpdateData(FALSE);
    NameStepButtons();
    if (CWnd* button = GetDlgItem(static_cast<int>(nID))) kit::PresentAfresh(*button);
}

void CParamsDlg::OnSizeButton(UINT nID) {
    UpdateData(TRUE);  // a failed check has been shown already; the preset goes in anyway
    // The smallest step count that still counts for the leaderboards.
    m_steps = TrainingThreshold(nID - IDC_SIZE_3 + 3);
    UpdateData(FALSE);
    NameStepButtons();
}

void CParamsDlg::OnPaint() {
    CPaintDC dc(this);  // the controls draw themselves
}
