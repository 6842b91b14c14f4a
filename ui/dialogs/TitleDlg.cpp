// SPDX-License-Identifier: MIT
#include "ui/dialogs/TitleDlg.h"

#include <string>

#include "base/Catalogue.h"
#include "kit/Dc.h"
#include "res/Resource.h"

namespace {

// Paints a small panel by hand, text lines and two buttons alike, and runs it from mouse, keyboard
// and screen reader. ViewLines is the one source of the text, for OnPaint as for DescribeAccess,
// and m_showProduct picks the view. OnPaint also stores the button rectangles that the mouse
// handlers test against, so no click or hover lands before the first paint. The handlers draw
// nothing themselves: they change state and invalidate, and the next paint shows it.
constexpr COLORREF kPaper = RGB(255, 255, 240);
constexpr COLORREF kTitleInk = RGB(0, 0, 200);
constexpr COLORREF kHover = RGB(200, 255, 200);
constexpr COLORREF kFrameDark = RGB(100, 100, 100);
constexpr COLORREF kFrameLight = RGB(220, 220, 220);

// N_ only marks these strings for the catalogue; ViewLines calls Tr when they are shown. The
// product strings are unmarked and appear as written.
constexpr const char* kCredits[3] = {N_("Идея и программа:"), N_("Команда Tilvara"), N_("Рисунки: Команда Tilvara")};
constexpr const char* kProduct[3] = {"TILVARA", "within the Numerika", "(C) 2026 Tilvara"};
constexpr const char* kContact = "tilvara.example";

// DT_VCENTER takes effect only together with DT_SINGLELINE.
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// Height and width are both given, so the letters stretch with the panel in each direction. The
// caller owns the font and must deselect it before deleting it.
void CreatePanelFont(CFont& font, int height, int width) {
    font.CreateFont(height, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial Cyr");
}

// Swapping the two edge colours makes the frame look sunken, and the caption moves one pixel right
// and down with it. The inside is not filled, so a hover colour painted earlier stays visible.
void DrawButton(CDC& dc, const CRect& rect, const char* text, bool pressedLook) {
    CRect textRect = rect;
    if (pressedLook) {
        dc.Draw3dRect(rect, kFrameDark, kFrameLight);
        textRect.OffsetRect(1, 1);
    } else {
        dc.Draw3dRect(rect, kFrameLight, kFrameDark);
    }
    dc.DrawText(CString(text), &textRect, kCentred);
}

}  // namespace

CTitleDlg::CTitleDlg(CWnd* pParent) : CDialog(IDD_TITLE, pParent) {}

CTitleDlg::~CTitleDlg() = default;

void CTitleDlg::ViewLines(bool product, CString lines[4]) {
    const char* const* texts = product ? kProduct : kCredits;
    for (int i = 0; i < 3; ++i) lines[i] = product ? texts[i] : Tr(texts[i]);
    lines[3] = CString(product ? std::string(" ") + kContact : std::string(kContact));
}

const CMessageMap* CTitleDlg::GetMessageMap() const {
    static const CMessageMap map(CDialog::GetMessageMap(), {
                                                               OnMsg<WM_PAINT>(&CTitleDlg::OnPaint),
                                                               OnMsg<WM_MOUSEMOVE>(&CTitleDlg::OnMouseMove),
                                                               OnMsg<WM_LBUTTONDOWN>(&CTitleDlg::OnLButtonDown),
                                                               OnMsg<WM_LBUTTONUP>(&CTitleDlg::OnLButtonUp),
                                                               OnMsg<WM_KEYDOWN>(&CTitleDlg::OnKeyDown),
                                                           });
    return &map;
}

BOOL CTitleDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The panel has no caption to be named by.
    kit::SetAccessName(*this, CString(Tr("Сведения о создателях")));
    return TRUE;
}

// Each non-empty line brings its own trailing space, which also parts the last one from the key
// hint.
CString CTitleDlg::ViewText() const {
    CString lines[4];
    ViewLines(m_showProduct != 0, lines);
    CString text;
    for (const CString& line : lines) text = text + line + (line.IsEmpty() ? "" : " ");
    return text + CString(Tr("Пробел: другой вид, Enter: закрыть."));
}

void CTitleDlg::Flip() {
    m_showProduct = m_showProduct == 0 ? 1 : 0;
    // Set before the notification, so that a description built in answer to it already carries the
    // new view.
    m_flipped = true;
    Invalidate(TRUE);
    // 5 is the id DescribeAccess gives the "(C)" button; the two must change together.
    kit::NotifyAccess(*this, 5, kit::AccessChange::Focus);
}

void CTitleDlg::OnKeyDown(UINT nChar, UINT, UINT nFlags) {
    // KF_REPEAT is set when the key was already down, so holding it flips the view once. 'C' is a
    // virtual key code, the same with or without Shift.
    if ((nChar == VK_SPACE || nChar == 'C') && !(nFlags & KF_REPEAT)) Flip();
    Default();
}

void CTitleDlg::DescribeAccess(std::vector<CAccessNode>& nodes) const {
    CRect client;
    GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    CString lines[4];
    ViewLines(m_showProduct != 0, lines);
    // The same bands as in OnPaint; a change to one must be made in the other. Multiplying before
    // dividing keeps the rounding loss under a pixel. With H = 280 the tops are 40, 80, 120 and
    // 180.
    const int tops[4] = {H / 7, (2 * H) / 7, (3 * H) / 7, (9 * H) / 14};
    const int bottoms[4] = {(2 * H) / 7, (3 * H) / 7, (4 * H) / 7, (11 * H) / 14};
    for (int i = 0; i < 4; ++i) {
        CAccessNode n;
        n.id = i + 1;
        n.name = lines[i];
        n.rect = CRect(0, tops[i], W, bottoms[i]);
        nodes.push_back(n);
    }
    // Where the paint puts them, also before the first paint.
    const int top = (12 * H) / 14 + 2, bottom = H - 5;
    const CRect buttons[2] = {
        m_rectCopy.IsRectEmpty() ? CRect((6 * W) / 8 + 2, top, (7 * W) / 8 - 3, bottom) : m_rectCopy,
        m_rectOk.IsRectEmpty() ? CRect((7 * W) / 8, top, W - 5, bottom) : m_rectOk};
    const char* const names[2] = {"(C)", "OK"};
    for (int i = 0; i < 2; ++i) {
        CAccessNode n;
        n.id = 5 + i;
        n.role = CAccessNode::Role::PushButton;
        n.name = names[i];
        n.rect = buttons[i];
        n.pressable = true;
        if (i == 0) {
            n.focus = true;
            n.standing = ViewText();
            // Empty until the first Flip; nothing resets m_flipped afterwards.
            if (m_flipped) n.description = n.standing;
        }
        nodes.push_back(n);
    }
}

void CTitleDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int W = client.Width();
    const int H = client.Height();

    CRect paper = client;
    paper.DeflateRect(1);
    dc.FillSolidRect(paper, kPaper);

    CString lines[4];
    ViewLines(m_showProduct != 0, lines);
    const CRect bands[4] = {
        {0, H / 7, W, (2 * H) / 7},
        {0, (2 * H) / 7, W, (3 * H) / 7},
        {0, (3 * H) / 7, W, (4 * H) / 7},
        {0, (9 * H) / 14, W, (11 * H) / 14},
    };
    {
        CFont titleFont;
        CreatePanelFont(titleFont, H / 9, W / 30);
        CFont* pOld = dc.SelectObject(&titleFont);
        // Stays in force for the button captions too; an opaque background would paint boxes over
        // the paper and the hover colour.
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kTitleInk);
        for (int i = 0; i < 4; ++i) {
            CRect band = bands[i];
            dc.DrawText(lines[i], &band, kCentred);
        }
        // A font must not be deleted while it is selected into the device context, so the old one
        // goes back first.
        dc.SelectObject(pOld);
        titleFont.DeleteObject();
    }

    CFont buttonFont;
    CreatePanelFont(buttonFont, H / 12, W / 40);
    CFont* pOld = dc.SelectObject(&buttonFont);
    dc.SetTextColor(RGB(0, 0, 0));

    const int top = (12 * H) / 14 + 2;
    const int bottom = H - 5;
    // With W = 320 and H = 280, "(C)" spans x 242 to 277 and "OK" 280 to 315, both y 242 to 275.
    // The gap means that one point never hits both buttons.
    m_rectCopy = CRect((6 * W) / 8 + 2, top, (7 * W) / 8 - 3, bottom);
    m_rectOk = CRect((7 * W) / 8, top, W - 5, bottom);

    // Filled before DrawButton, or the colour would cover the frame and caption.
    if (m_hoverCopy) dc.FillSolidRect(m_rectCopy, kHover);
    if (m_hoverOk) dc.FillSolidRect(m_rectOk, kHover);
    // A button looks pressed only while it is both pressed and under the cursor.
    DrawButton(dc, m_rectCopy, "(C)", m_pressedCopy && m_hoverCopy);
    DrawButton(dc, m_rectOk, "OK", m_pressedOk && m_hoverOk);

    dc.SelectObject(pOld);
    buttonFont.DeleteObject();
}

void CTitleDlg::OnMouseMove(UINT, CPoint point) {
    // Repaint a button only when the cursor enters or leaves it.
    auto track = [this, point](const CRect& rect, int32_t& hover, int32_t& shown) {
        hover = rect.PtInRect(point.x, point.y) ? 1 : 0;
        if (shown != hover) {
            shown = hover;
            InvalidateRect(&rect, TRUE);
        }
    };
    // Moving from "(C)" to "OK" turns one hover off and the other on, so both areas are
    // invalidated; further moves inside "OK" invalidate nothing.
    track(m_rectCopy, m_hoverCopy, m_hoverCopyShown);
    track(m_rectOk, m_hoverOk, m_hoverOkShown);
    Default();
}

// A press changes only the look; the action waits for OnLButtonUp.
void CTitleDlg::OnLButtonDown(UINT, CPoint point) {
    if (m_rectOk.PtInRect(point.x, point.y)) {
        m_pressedOk = 1;
        InvalidateRect(&m_rectOk, TRUE);
    }
    if (m_rectCopy.PtInRect(point.x, point.y)) {
        m_pressedCopy = 1;
        InvalidateRect(&m_rectCopy, TRUE);
    }
    Default();
}

void CTitleDlg::OnLButtonUp(UINT, CPoint point) {
    // The release counts wherever the press began: the mouse is not captured.
    m_pressedOk = 0;
    // Cleared before Flip, whose repaint of the whole panel then draws the button raised.
    m_pressedCopy = 0;
    if (m_rectOk.PtInRect(point.x, point.y)) OnOK();
    if (m_rectCopy.PtInRect(point.x, point.y)) Flip();
    Default();
}
