// SPDX-License-Identifier: MIT
#include "ui/dialogs/HelpDlg.h"

#include "base/Catalogue.h"
#include "kit/Dc.h"
#include "res/Resource.h"
#include "ui/dialogs/HelpPages.h"

namespace {
constexpr COLORREF kPaper = RGB(255, 255, 240);

// The shown page's lines in the chosen language; none before a page is chosen.
std::vector<std::string> ShownLines(int page) {
    if (page != 1 && page != 2) return {};
    return PageLines(Tr(page == 1 ? kHelpRulesText : kHelpControlsText));
}
}  // namespace

CHelpDlg::CHelpDlg(CWnd* pParent) : CDialog(IDD_HELP, pParent) {}

CHelpDlg::~CHelpDlg() = default;

const CMessageMap* CHelpDlg::GetMessageMap() const {
    static const CMessageMap map(CDialog::GetMessageMap(), {
        OnCommand(IDC_PAGE_RULES, &CHelpDlg::OnPageRules),
        OnCommand(IDC_PAGE_CONTROLS, &CHelpDlg::OnPageControls),
        OnMsg<WM_PAINT>(&CHelpDlg::OnPaint),
    });
    return &map;
}

BOOL CHelpDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWnd* rules = GetDlgItem(IDC_PAGE_RULES)) kit::SetAccessName(*rules, Tr("Правила игры"));
    if (CWnd* controls = GetDlgItem(IDC_PAGE_CONTROLS)) kit::SetAccessName(*controls, Tr("Управление игрой"));
    if (CWnd* button = GetDlgItem(m_page == 2 ? IDC_PAGE_CONTROLS : IDC_PAGE_RULES))
        button->SetFocus();
    return FALSE;  // the focus was set here
}

void CHelpDlg::OnPageRules() {
    m_page = 1;
    Invalidate(TRUE);
}

void CHelpDlg::OnPageControls() {
    m_page = 2;
    Invalidate(TRUE);
}

void CHelpDlg::LoadPage() {
    const std::vector<std::string> page = ShownLines(m_page);
    for (int i = 0; i < kLines; ++i)
        m_lines[i] = size_t(i) < page.size() ? CString(page[size_t(i)]) : CString();
}

void CHelpDlg::DescribeAccess(std::vector<CAccessNode>& nodes) const {
    const std::vector<std::string> page = ShownLines(m_page);
    if (page.empty()) return;
    CRect client;
    GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    for (int i = 0; i < kLines && size_t(i) < page.size(); ++i) {
        const std::string& line = page[size_t(i)];
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        CAccessNode n;
        n.id = i + 1;
        n.name = CString(line.substr(first));
        const int top = 5 + (i * H) / 26;
        n.rect = CRect(7, top, W - 7, 5 + ((i + 1) * H) / 26);
        nodes.push_back(n);
    }
}

void CHelpDlg::OnPaint() {
    CPaintDC dc(this);
    LoadPage();

    CRect rect;
    GetClientRect(&rect);
    const int H = rect.Height();
    rect.DeflateRect(2);
    dc.FillSolidRect(rect, kPaper);  // also leaves the paper as the text background
    dc.DrawEdge(&rect, EDGE_SUNKEN, BF_RECT);

    // The default font, colour and opaque background: the lines sit on the paper.
    for (int i = 0; i < kLines; ++i)
        dc.TextOut(7, 5 + (i * H) / 26, m_lines[i]);
}
