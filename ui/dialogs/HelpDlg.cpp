// SPDX-License-Identifier: MIT
#include "ui/dialogs/HelpDlg.h"

#include "base/Catalogue.h"
#include "kit/Dc.h"
#include "res/Resource.h"
#include "ui/dialogs/HelpPages.h"

#include <string>
#include <vector>

namespace {
constexpr COLORREF kPaper = RGB(255, 255, 240);

// The keys a screen reader's user has beyond those the page names, told after the
// controls page; the drawn page stays as it is.
const char* const kReaderKeys =
    N_("Клавиши для чтения с экрана: цифры от 1 до 8 нажимают кнопки ячеек, A открывает окно "
       "About, T на заставке открывает сведения о создателях, Page Up и Page Down читают строки "
       "таблицы результатов.");

// The page's lines in the chosen language; none before a page is chosen.
std::vector<std::string> ShownLines(int page) {
    if (page != 1 && page != 2) return {};
    return PageLines(Tr(page == 1 ? kHelpRulesText : kHelpControlsText));
}

// A page's lines as a reader hears them, without their leading blanks: a word broken
// at a line's end with a hyphen is whole on that line, and gone from the next.
std::vector<std::string> ReadLines(const std::vector<std::string>& page) {
    std::vector<std::string> lines;
    for (const std::string& line : page) {
        const auto first = line.find_first_not_of(' ');
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first));
    }
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        std::string& line = lines[i];
        std::string& next = lines[i + 1];
        if (line.size() < 2 || line.back() != '-' || line[line.size() - 2] == ' ' || next.empty()) continue;
        const auto end = next.find(' ');
        line.pop_back();
        line += next.substr(0, end);
        next = end == std::string::npos ? std::string() : next.substr(end + 1);
    }
    return lines;
}

// The whole page as one text, for the button that shows it.
CString PageText(int page) {
    std::string text;
    for (const std::string& line : ReadLines(ShownLines(page))) {
        if (line.empty()) continue;
        if (!text.empty()) text += ' ';
        text += line;
    }
    if (page == 2) text += std::string(" ") + Tr(kReaderKeys);
    return CString(text);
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
    TellPage();
    if (CWnd* button = GetDlgItem(m_page == 2 ? IDC_PAGE_CONTROLS : IDC_PAGE_RULES)) button->SetFocus();
    return FALSE;  // the focus was set here
}

void CHelpDlg::OnPageRules() {
    m_page = 1;
    Invalidate(TRUE);
    TellPage();
}

void CHelpDlg::OnPageControls() {
    m_page = 2;
    Invalidate(TRUE);
    TellPage();
}

// The page on show is the description of the button that shows it, and a reader is
// told it when the button with the keyboard switched the page.
void CHelpDlg::TellPage() {
    const struct {
        int id;
        int page;
    } buttons[] = {{IDC_PAGE_RULES, 1}, {IDC_PAGE_CONTROLS, 2}};
    for (const auto& b : buttons) {
        CWnd* button = GetDlgItem(b.id);
        if (!button) continue;
        kit::SetAccessDescription(*button, m_page == b.page ? PageText(b.page) : CString());
        if (m_page == b.page) kit::PresentAfresh(*button);
    }
}

void CHelpDlg::LoadPage() {
    const std::vector<std::string> page = ShownLines(m_page);
    for (int i = 0; i < kLines; ++i) m_lines[i] = size_t(i) < page.size() ? CString(page[size_t(i)]) : CString();
}

void CHelpDlg::DescribeAccess(std::vector<CAccessNode>& nodes) const {
    const std::vector<std::string> page = ShownLines(m_page);
    if (page.empty()) return;
    CRect client;
    GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    const std::vector<std::string> lines = ReadLines(page);
    for (int i = 0; i < kLines && size_t(i) < lines.size(); ++i) {
        if (lines[size_t(i)].empty()) continue;
        CAccessNode n;
        n.id = i + 1;
        n.name = CString(lines[size_t(i)]);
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
    for (int i = 0; i < kLines; ++i) dc.TextOut(7, 5 + (i * H) / 26, m_lines[i]);
}
