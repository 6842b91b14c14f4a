// SPDX-License-Identifier: MIT
#include "leaderboard/CongratsDlg.h"

#include "base/Catalogue.h"
#include "kit/Dc.h"
#include "res/Resource.h"

namespace {

constexpr COLORREF kPanel = RGB(245, 245, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// One relief palette: light goes to the copies shifted mostly up and left, dark to those shifted
// down and right, and face to the unshifted copy on top.
struct EmbossColours {
    COLORREF light, dark, face;
};
constexpr EmbossColours kTopThree{RGB(100, 255, 100), RGB(0, 150, 0), RGB(33, 222, 33)};
constexpr EmbossColours kOthers{RGB(250, 177, 255), RGB(136, 47, 140), RGB(236, 120, 240)};

struct Offset {
    int dx, dy;
};
// The list includes two mixed corners, (1, -1) and (-1, 1), so the light rim wraps round the
// glyph; the dark copies are drawn later and win wherever both land.
constexpr Offset kLightOffsets[] = {{-1, -1}, {-1, 0}, {0, -1}, {1, -1}, {-1, 1}};
constexpr Offset kDarkOffsets[] = {{1, 1}, {0, 1}, {1, 0}};

// These stay untranslated here, and each use passes them through Tr, so the constants themselves
// are never shown directly.
const char* const kTitle = N_("ТЫ В ГОРЯЧЕЙ ДЕСЯТКЕ !");
const char* const kLabels[3] = {N_("   по общему итогу"), N_("   по количеству ходов"), N_("   по времени")};
const char* const kPrompt = N_("Введи свое имя:");

// Without the blanks that line the drawn text up.
CString Trimmed(CString s) {
    // Only leading blanks go: "  7 место" becomes "7 место", and text made up of blanks alone
    // becomes empty.
    std::string b = s.Bytes();
    const auto first = b.find_first_not_of(' ');
    b = first == std::string::npos ? std::string() : b.substr(first);
    return CString(b.c_str());
}

void CreatePaintFont(CFont& font, int height, int width, int weight, const char* face) {
    font.CreateFont(height, width, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

// Shifts a copy of the rectangle, so the caller can pass the same one for every offset.
void DrawAt(CDC& dc, const CString& text, const CRect& rect, Offset d, UINT format) {
    CRect r = rect;
    r.OffsetRect(d.dx, d.dy);
    dc.DrawText(text, &r, format);
}

// The order of the passes makes the relief: light first, dark over it, then the face at zero
// offset covering the middle, leaving just the one-pixel rims visible. It relies on the caller
// having set a transparent background, or each copy would wipe out the one before.
void DrawEmbossed(CDC& dc, const CString& text, const CRect& rect, const EmbossColours& c) {
    constexpr UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    dc.SetTextColor(c.light);
    for (Offset d : kLightOffsets) DrawAt(dc, text, rect, d, format);
    dc.SetTextColor(c.dark);
    for (Offset d : kDarkOffsets) DrawAt(dc, text, rect, d, format);
    dc.SetTextColor(c.face);
    DrawAt(dc, text, rect, {0, 0}, format);
}

}  // namespace

CCongratsDlg::CCongratsDlg(CWnd* pParent) : CDialog(IDD_CONGRATS, pParent) {}

// Does no range check: anything but 10 gets the padded form, so callers filter out 0 (not entered)
// first.
CString CCongratsDlg::PlaceText(int place) {
    CString text;
    text.Format(place == 10 ? Tr("%d место") : Tr("  %d место"), place);
    return text;
}

const CMessageMap* CCongratsDlg::GetMessageMap() const {
    // Built once and shared by all instances; it chains to the base map so that messages other
    // than WM_PAINT still reach CDialog's handlers.
    static const CMessageMap map(CDialog::GetMessageMap(), {
                                                               OnMsg<WM_PAINT>(&CCongratsDlg::OnPaint),
                                                           });
    return &map;
}

void CCongratsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PLAYER_NAME, m_strPlayerName);
    DDV_MaxChars(pDX, m_strPlayerName, kMaxName);  // also limits the box itself
}

BOOL CCongratsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWnd* pName = GetDlgItem(IDC_PLAYER_NAME)) {
        kit::SetAccessName(*pName, Tr(kPrompt));  // the drawn prompt above it
        // The handler captures this, so it must not be called after the dialog is gone.
        kit::OnRefusedText(*pName, [this](const CString& refused) { TellRefused(refused); });
        pName->SetFocus();
    }
    return FALSE;  // the focus was set here
}

// A letter the file cannot hold is refused, never stored otherwise; the hint
// under the box says so, and the box's spoken name with it.
void CCongratsDlg::TellRefused(const CString& refused) {
    CString cue;
    // TRANSLATORS: replaces the hint under the name box; %s is the letter the
    // score file cannot hold (Windows-1251). It must fit the hint's width.
    cue.Format(Tr("Нельзя сохранить: %s"), refused.c_str());
    SetDlgItemText(IDC_NAME_HINT, cue);
    // The name is rebuilt from the prompt each time, so repeated refusals replace the earlier cue
    // instead of piling up.
    if (CWnd* pName = GetDlgItem(IDC_PLAYER_NAME)) kit::SetAccessName(*pName, CString(Tr(kPrompt)) + " " + cue);
}

// Repeats the layout arithmetic of OnPaint, so a change to the rows or the prompt there must be
// made here too. Ids belong to positions: 1 is the heading, 2 to 4 the rows, 5 the prompt. A row
// without a place is left out and the others keep their ids; places 0, 4, 0 give one row, with id
// 3.
void CCongratsDlg::DescribeAccess(std::vector<CAccessNode>& nodes) const {
    CRect client;
    GetClientRect(&client);
    const int W = client.Width();
    const int H = client.Height();
    auto add = [&nodes](int id, const CString& name, const CRect& rect) {
        CAccessNode n;
        n.id = id;
        n.name = name;
        n.rect = rect;
        nodes.push_back(n);
    };
    add(1, Tr(kTitle), CRect(0, 0, W, H / 6));
    const int places[3] = {m_nPlaceTotal, m_nPlaceMoves, m_nPlaceTime};
    const int rowTop[3] = {H / 6, H / 3, H / 2};
    const int rowBottom[3] = {H / 3, H / 2, (2 * H) / 3};
    for (int row = 0; row < 3; ++row)
        if (places[row] >= 1 && places[row] <= 10)
            add(2 + row, Trimmed(PlaceText(places[row])) + " " + Trimmed(Tr(kLabels[row])),
                CRect(20, rowTop[row], W, rowBottom[row]));
    add(5, Tr(kPrompt), CRect(0, (2 * H) / 3 + 2, W, (5 * H) / 6));
}

void CCongratsDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int W = client.Width();
    const int H = client.Height();

    // With H = 300 the panel spans 50 to 202, and the three rows inside it start at 50, 100 and
    // 150. It is filled before any text, which it would otherwise cover.
    CRect panel(2, H / 6, W - 2, (2 * H) / 3 + 2);
    dc.FillSolidRect(panel, kPanel);
    dc.DrawEdge(&panel, EDGE_SUNKEN, BF_RECT);
    // Needed by the layered title and the embossed places, whose copies overlap.
    dc.SetBkMode(TRANSPARENT);

    {
        CFont font;
        CreatePaintFont(font, 28, 0, FW_SEMIBOLD, nullptr);
        CFont* pOld = dc.SelectObject(&font);
        // Six copies stepping down-right from orange to yellow, the yellow on top.
        const CString title = Tr(kTitle);
        CRect rect(0, 0, W, H / 6);
        // The shift accumulates, so the copies sit 1 to 6 pixels down and right of the starting
        // rectangle.
        for (int i = 0; i < 6; ++i) {
            rect.OffsetRect(1, 1);
            // Green runs 30, 75, 120, 165, 210, 255; a seventh step would exceed the range of a
            // colour byte.
            dc.SetTextColor(RGB(255, 30 + 45 * i, 0));
            CRect r = rect;
            dc.DrawText(title, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        // The old font goes back before the delete, since a GDI font must not be deleted while
        // selected in a DC.
        dc.SelectObject(pOld);
        font.DeleteObject();
    }

    const int places[3] = {m_nPlaceTotal, m_nPlaceMoves, m_nPlaceTime};
    const int rowTop[3] = {H / 6, H / 3, H / 2};
    const int rowBottom[3] = {H / 3, H / 2, (2 * H) / 3};
    {
        CFont font;
        CreatePaintFont(font, 30, 12, FW_SEMIBOLD, "Arial Cyr");
        CFont* pOld = dc.SelectObject(&font);
        for (int row = 0; row < 3; ++row) {
            const int p = places[row];
            if (p < 1 || p > 10) continue;
            // The right edge stops 3 pixels short of where the labels start: with W = 300, 113
            // against 116.
            const CRect rect(20, rowTop[row], W / 3 + 13, rowBottom[row]);
            DrawEmbossed(dc, PlaceText(p), rect, p <= 3 ? kTopThree : kOthers);
        }
        dc.SelectObject(pOld);
        font.DeleteObject();
    }

    CFont font;
    CreatePaintFont(font, 24, 9, FW_NORMAL, nullptr);
    CFont* pOld = dc.SelectObject(&font);
    dc.SetTextColor(kBlack);
    // Unlike the place numbers, the labels are drawn for all three rows, even where the place is
    // 0.
    for (int row = 0; row < 3; ++row) {
        CRect rect(W / 3 + 16, rowTop[row] + 2, W, rowBottom[row] + 2);
        dc.DrawText(Tr(kLabels[row]), &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    CRect prompt(0, (2 * H) / 3 + 2, W, (5 * H) / 6);
    dc.DrawText(Tr(kPrompt), &prompt, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(pOld);
    font.DeleteObject();
}
