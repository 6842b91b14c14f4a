// SPDX-License-Identifier: MIT
// The main window's paint handler: everything in the client area is drawn here,
// straight onto the window, in a fixed order; later elements go over earlier ones.
#include "base/Catalogue.h"
#include "res/Resource.h"
#include "ui/main/GameDlg.h"
#include "ui/main/ResultsView.h"

namespace {

// One font at a time: created, selected, and deleted with the previous one back.
class CPaintFont {
public:
    CPaintFont(CDC& dc, int height, int width, int weight, const char* face, bool underline = false) : m_dc(dc) {
        // A width of 0 lets GDI choose one that suits the height, and a null face leaves the
        // typeface to the font mapper.
        m_font.CreateFont(height, width, 0, 0, weight, FALSE, underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                          0, face);
        m_pOld = dc.SelectObject(&m_font);
    }
    ~CPaintFont() {
        // The old font must go back first: GDI objects should not be deleted while still selected
        // into a device context.
        m_dc.SelectObject(m_pOld);
        m_font.DeleteObject();
    }
    // A copy would restore the old font and delete this one a second time, so copying is ruled
    // out.
    CPaintFont(const CPaintFont&) = delete;
    CPaintFont& operator=(const CPaintFont&) = delete;

private:
    CDC& m_dc;
    CFont m_font;
    CFont* m_pOld;
};

constexpr COLORREF kButtonLight = RGB(220, 220, 220);
constexpr COLORREF kButtonLightBoard = RGB(240, 240, 240);
constexpr COLORREF kButtonDark = RGB(150, 150, 150);
constexpr COLORREF kButtonFace = RGB(235, 235, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// DT_VCENTER takes effect only together with DT_SINGLELINE, so the three flags belong together.
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// A translation gives the letter of the key that presses the button (F, C, G, S, H).
CString ButtonLetter(int i) {
    // The entries must stand in the order of the kButton indices, since i picks one directly. The
    // array is filled on each call, so the letters are looked up afresh each time.
    const char* const kLetters[CGameDlg::kButtons] = {
        TrC("command button: board", "П"), TrC("command button: settings", "В"), TrC("command button: game", "И"),
        TrC("command button: results", "Р"), TrC("command button: hide", "С")};
    return kLetters[i];
}

// Product settings shown on the title card.
const char* const kCreditsLine = N_("Команда Tilvara  (C) 2026");
const char* const kTitleMark = "15";
const char* const kYearLine = "2026";

}  // namespace

// Each paint works out the layout again from the client size and keeps it in members. The order of
// the calls matters beyond overlap: PaintBannerAndCaptions sets m_rectResults for PaintResults,
// and also the transparent text background that later text relies on; PaintCommandFrames sets
// m_rectButton for PaintCommandFaces.
void CGameDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage({.message = WM_ICONERASEBKGND, .dc = &dc});
        CRect rect;
        GetClientRect(&rect);
        const int cxIcon = 32, cyIcon = 32;
        dc.DrawIcon((rect.Width() - cxIcon + 1) / 2, (rect.Height() - cyIcon + 1) / 2, m_hIcon);
        return;
    }

    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    m_nClientWidth = client.Width();
    m_nClientHeight = client.Height();
    const int W = m_nClientWidth, H = m_nClientHeight;
    // One 24th of the strip left of the board, the unit for the top row of captions, counters and
    // buttons. A client of 618 by 336 gives (618 - 336 + 6) / 24 = 12.
    const int u = (W - H + 6) / 24;

    CRect frame = client;
    dc.DrawEdge(&frame, EDGE_RAISED, BF_RECT);
    frame.DeflateRect(6);
    dc.DrawEdge(&frame, EDGE_SUNKEN, BF_RECT);

    PaintSlots(dc, H);
    PaintBannerAndCaptions(dc, W, H, u);
    PaintCommandFrames(dc, H, u);
    PaintCounters(dc, H, u);
    PaintCommandFaces(dc);

    // Both sides come to H - 24, so the frame is square and sits against the right edge. With 618
    // by 336 it runs from 294 to 606 across and 12 to 324 down, and the area inside measures 300
    // by 300.
    m_rectBoardFrame = CRect(W - H + 12, 12, W - 12, H - 12);
    CRect area = m_rectBoardFrame;
    area.DeflateRect(6);
    // Only the title card gets its edge here; PaintBoard draws its own edges round the cells.
    if (m_game.IsTitle()) {
        CRect edge = m_rectBoardFrame;
        dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
        PaintTitleCard(dc, area);
    }

    PaintResults(dc);

    m_nBoardWidth = area.Width();
    m_nBoardHeight = area.Height();
    m_nBoardLeft = area.left;
    m_nBoardTop = area.top;

    if (!m_game.IsTitle()) PaintBoard(dc);
}

void CGameDlg::PaintSlots(CDC& dc, int H) {
    const int top = 5 * H / 6 + 15;
    // Eight slots, with left edges at 79, 103 and so on to 247. The bound on x alone ends the
    // loop, so m_rectSlot must hold at least eight entries.
    for (int i = 0, x = 79; x < 271; ++i, x += 24) {
        m_rectSlot[i] = CRect(x, top, x + 20, top + 15);
        dc.FillSolidRect(m_rectSlot[i], RGB(255, 0, 0));
        CRect ring = m_rectSlot[i];
        // Each fill covers all but a one-pixel rim of the one before, which builds a gradient
        // inwards. The green or red part g runs 55, 95, 135, 175, 215, 255, then 39. Seven steps
        // shrink the 20 by 15 slot to 6 by 1, so an eighth would leave nothing to fill.
        for (int k = 1; k <= 7; ++k) {
            ring.DeflateRect(1);
            const int g = (40 * k + 15) & 0xFF;  // the seventh ring wraps round to 39
            dc.FillSolidRect(ring, m_game.IsSlotUsed(i) ? RGB(255, g, 0) : RGB(g, 0, 0));
        }
        CRect edge = m_rectSlot[i];
        dc.DrawEdge(&edge, m_game.IsSlotPressed(i) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
}

void CGameDlg::PaintBannerAndCaptions(CDC& dc, int W, int H, int u) {
    CRect outer(12, H / 6 + 26, W - H + 6, 5 * H / 6 + 5);
    dc.DrawEdge(&outer, EDGE_RAISED, BF_RECT);
    // The results panel takes the inside of the banner's edge, so PaintResults can cover the
    // slogan without touching the border.
    m_rectResults = outer;
    m_rectResults.DeflateRect(3);

    // This stays in force for the rest of the paint, as CPaintFont restores only the font. An
    // opaque background would let each shifted copy of a text blot out the copies below it.
    dc.SetBkMode(TRANSPARENT);
    {
        CPaintFont font(dc, 24, 12, 600, nullptr);
        CRect r(20, H / 2 - 30, W - H - 2, H / 2);
        dc.DrawText(Tr("Попади в"), &r, kCentred);
    }
    {
        CPaintFont font(dc, 30, 10, 600, nullptr);
        const CString hot = Tr("ГОРЯЧУЮ ДЕСЯТКУ !");
        // Six copies, each one pixel further right and down, go from red to yellow with green at
        // 30, 75, 120, 165, 210 and 255. The last lies on top; a seventh would take green past
        // 255.
        for (int k = 0; k < 6; ++k) {
            dc.SetTextColor(RGB(255, 30 + 45 * k, 0));
            CRect r(20 + k, H / 2 + k, W - H - 2 + k, 2 * H / 3 + k);
            dc.DrawText(hot, &r, kCentred);
        }
    }
    {
        CPaintFont font(dc, 12, 5, 400, "San Serif Cyr");
        // The slogan's loop leaves yellow as the text colour.
        dc.SetTextColor(kBlack);
        // The captions share their left and right edges with the boxes in PaintCounters and end at
        // y 35, where those boxes begin. A change to either must be made in both.
        CRect moves(13, 13, 9 * u - 2, 35);
        dc.DrawText(Tr("Число ходов"), &moves, kCentred);
        CRect clock(9 * u + 2, 13, 17 * u - 2, 35);
        dc.DrawText(Tr("Время (сек)"), &clock, kCentred);
    }
}

// Lays out all five button rectangles and draws their resting outlines. With u = 12 the top three
// run 206 to 232, 236 to 261 and 265 to 290. The lower two have fixed places and end at 75, just
// left of the first slot at 79.
void CGameDlg::PaintCommandFrames(CDC& dc, int H, int u) {
    const int bottom = H / 6 + 17, low = 5 * H / 6 + 15;
    m_rectButton[kButtonBoard] = CRect(17 * u + 2, 35, 19 * u + u / 3, bottom);
    m_rectButton[kButtonParams] = CRect(19 * u + u / 3 + 4, 35, 21 * u + 2 * u / 3 + 1, bottom);
    m_rectButton[kButtonGame] = CRect(21 * u + 2 * u / 3 + 5, 35, 24 * u + 2, bottom);
    m_rectButton[kButtonResults] = CRect(13, low, 42, low + 27);
    m_rectButton[kButtonHide] = CRect(46, low, 75, low + 27);
    for (const CRect& r : m_rectButton) dc.Draw3dRect(r, kButtonLight, kButtonDark);
}

void CGameDlg::PaintCounters(CDC& dc, int H, int u) {
    CPaintFont font(dc, 25, 10, 400, nullptr);
    dc.SetTextColor(kBlack);

    m_rectMoves = CRect(13, 35, 9 * u - 2, H / 6 + 17);
    dc.FillSolidRect(m_rectMoves, kWhite);
    CRect edge = m_rectMoves;
    dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
    CString moves;
    moves.Format("%d", m_game.GameMoves());
    CRect movesText = m_rectMoves;
    dc.DrawText(moves, &movesText, kCentred);

    const CRect clock(9 * u + 2, 35, 17 * u - 2, H / 6 + 17);
    m_rectClock = clock;
    dc.FillSolidRect(clock, kWhite);
    edge = clock;
    dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);

    // Measured with one digit more just before the text grows, so that the
    // once-a-second repaint covers the next second's digits too.
    const CString& shown = m_game.ClockString();
    const int32_t seconds = m_game.GameSeconds();
    // Only the measured copy gets the extra digit; the text drawn below is still the plain clock
    // string.
    CString measured = shown;
    if (seconds == 9 || seconds == 99 || seconds == 999 || seconds == 9999) measured = CString("0") + shown;
    // The extent depends on the selected font, so this has to happen while the counter font is in
    // place.
    const CSize size = dc.GetTextExtent(measured);
    const int cx = (clock.left + clock.right) / 2, cy = (clock.top + clock.bottom) / 2;
    // The rectangle is centred like the text itself: in a clock box from 110 to 202, cx is 156,
    // and a text 20 wide gives 146 to 166.
    m_rectClockText = CRect(cx - size.cx / 2, cy - size.cy / 2, cx + size.cx / 2, cy + size.cy / 2);

    CRect clockText = clock;
    dc.DrawText(shown, &clockText, kCentred);
}

void CGameDlg::PaintCommandFaces(CDC& dc) {
    dc.SetTextColor(kBlack);
    CPaintFont font(dc, 18, 0, 200, "Times New Roman Cyr", true);
    for (int i = 0; i < kButtons; ++i) {
        // A button that is not highlighted keeps just the outline from PaintCommandFrames and gets
        // its letter in the second loop.
        if (!m_bHighlighted[i]) continue;
        const COLORREF light = i == kButtonBoard ? kButtonLightBoard : kButtonLight;
        dc.FillSolidRect(m_rectButton[i], kButtonFace);
        CRect r = m_rectButton[i];
        if (m_bPressed[i]) {
            // Swapping the two edge colours makes the button look sunken, and the letter moves one
            // pixel right and down with it.
            dc.Draw3dRect(r, kButtonDark, light);
            r.OffsetRect(1, 1);
        } else {
            dc.Draw3dRect(r, light, kButtonDark);
        }
        dc.DrawText(ButtonLetter(i), &r, kCentred);
    }
    for (int i = 0; i < kButtons; ++i) {
        // A highlighted button that is pressed already has its shifted letter; drawing it again
        // unshifted would smear it.
        if (m_bPressed[i]) continue;
        CRect r = m_rectButton[i];
        dc.DrawText(ButtonLetter(i), &r, kCentred);
    }
}

void CGameDlg::PaintTitleCard(CDC& dc, const CRect& A) {
    dc.FillSolidRect(A, RGB(245, 245, 255));
    CRect edge = A;
    dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);

    m_rectCredits = CRect(A.left + 4, A.top + 4, A.left + 204, A.top + 24);
    dc.FillSolidRect(m_rectCredits, kBlack);
    {
        CPaintFont font(dc, 14, 0, 400, "Arial Cyr");
        dc.SetTextColor(kWhite);
        CRect r = m_rectCredits;
        dc.DrawText(Tr(kCreditsLine), &r, kCentred);
    }

    const int X = A.left + (A.right - A.left) / 2;
    // Y is a client coordinate that already includes A.top, and the lines below use multiples of
    // it. For an area from 18 to 318, Y is 78; with a text height of 15 the lines start at 216,
    // 231 and 279.
    const int Y = A.top + (A.bottom - A.top) / 5;
    {
        CPaintFont font(dc, 120, 0, 600, nullptr);
        const CString mark = kTitleMark;
        // TextOut places text by its left edge, so half the measured width is taken off the
        // centre.
        const int x0 = X - dc.GetTextExtent(mark).cx / 2;
        struct Layer {
            int dx, dy;
            COLORREF colour;
        };
        constexpr COLORREF light = RGB(200, 200, 255), shadow = RGB(60, 60, 160), face = RGB(100, 100, 255);
        // The order makes the relief: light copies first, then the shadows to the right and below,
        // and the unshifted face last, over them all.
        const Layer layers[9] = {{-2, -2, light}, {-2, 0, light}, {0, -2, light}, {2, -2, light}, {-2, 2, light},
                                 {2, 2, shadow},  {0, 2, shadow}, {2, 0, shadow}, {0, 0, face}};
        for (const Layer& l : layers) {
            dc.SetTextColor(l.colour);
            dc.TextOut(x0 + l.dx, Y + l.dy, mark);
        }
    }
    {
        CPaintFont font(dc, 15, 0, 600, "Arial Cyr");
        dc.SetTextColor(RGB(55, 55, 55));
        const CString first = Tr("Игра для всех, кто умеет"), second = Tr("считать до 99"), year = kYearLine;
        int th = dc.GetTextExtent(first).cy;
        CRect r(A.left, 2 * Y + 4 * th, A.right, 2 * Y + 5 * th);
        dc.DrawText(first, &r, kCentred);
        th = dc.GetTextExtent(second).cy;
        r = CRect(A.left, 2 * Y + 5 * th, A.right, 2 * Y + 6 * th);
        dc.DrawText(second, &r, kCentred);
        th = dc.GetTextExtent(year).cy;
        r = CRect(A.left, 3 * Y + 3 * th, A.right, 3 * Y + 4 * th);
        dc.DrawText(year, &r, kCentred);
    }
}

void CGameDlg::PaintResults(CDC& dc) {
    // With no view open, the banner painted earlier stays visible.
    if (!m_game.IsViewing(0) && !m_game.IsViewing(1) && !m_game.IsViewing(2)) return;
    dc.FillSolidRect(m_rectResults, kWhite);

    {
        CPaintFont font(dc, 14, 0, 600, "Arial Cyr");
        CString label;
        label.Format("%ux%u", m_game.Size(), m_game.Size());
        const CSize size = dc.GetTextExtent(label);
        CRect plate(23, 90, 23 + size.cx, 90 + size.cy);
        plate.InflateRect(3);
        dc.FillSolidRect(plate, RGB(0, 255, 0));
        dc.DrawEdge(&plate, EDGE_RAISED, BF_RECT);
        dc.TextOut(24, 90, label);
    }

    CPaintFont font(dc, 14, 0, 400, "Arial Cyr");
    using namespace results_view;
    for (int v = 0; v < 3; ++v) {
        if (!m_game.IsViewing(v)) continue;
        const CResults& table = Table(m_game.Results(), v, m_game.Size());
        const Layout& layout = m_game.IsDetailView() ? kDetailLayouts[v] : kDateLayouts[v];
        // The date layouts have two headers and a null third, which ends the loop early.
        for (int h = 0; h < 3 && layout.header[h]; ++h) dc.TextOut(layout.headerX[h], 90, Tr(layout.header[h]));
        // Places count from 1 and table entries from 0, hence e = i - 1. Rows start at y 115 for
        // the first place and reach 250 for the tenth.
        for (int i = 1; i <= 10; ++i) {
            const int y = kRowTop + kRowPitch * (i - 1);
            const int e = i - 1;
            // The row whose place equals LastPlace for this view is blue; a value outside 1 to 10
            // marks no row.
            dc.SetTextColor(i == m_game.LastPlace(v) ? RGB(0, 0, 255) : kBlack);
            CString text;
            text.Format("%d. ", i);
            dc.TextOut(23, y, text);
            // A name of wide letters stops short of the score beside it.
            const CRect nameColumn(43, m_rectResults.top, layout.columns[0].x - 2, m_rectResults.bottom);
            dc.ExtTextOut(43, y, ETO_CLIPPED, &nameColumn, table.m_aName[e]);
            for (const Column& c : layout.columns) {
                if (c.what == kNone) continue;
                // Dates must be split off here, because Value returns the seconds for anything
                // other than kTotal and kMoves.
                if (c.what == kDate)
                    text = table.m_aDate[e].Format("%d.%m.%y    %H:%M");
                else
                    text.Format("%d", Value(table, c.what, e));
                dc.TextOut(c.x, y, text);
            }
        }
        // Without this, a blue tenth row would pass its colour on to the headers of a further
        // view.
        dc.SetTextColor(kBlack);
    }
}

void CGameDlg::PaintBoard(CDC& dc) {
    const int n = static_cast<int>(m_game.Size());
    const CField& field = m_game.Field();
    const CFieldRect& first = field.Cell(0, 0);
    const CFieldRect& last = field.Cell(n - 1, n - 1);
    {
        // Digits are three fifths of a cell's width in height, so a cell 70 wide gets a font of
        // 42. The first cell's width sets the size for the whole board.
        CPaintFont font(dc, 3 * first.m_rect.Width() / 5, 0, 400, nullptr);
        dc.SetTextColor(RGB(0, 0, 120));
        for (int c = 0; c < n; ++c) {
            for (int r = 0; r < n; ++r) {
                const CFieldRect& cell = field.Cell(c, r);
                CRect rect = cell.m_rect;
                // The highest number stands for the gap: on a board of size 4, tile 16 is drawn as
                // a sunken green square without a number.
                if (cell.m_nTile == n * n) {
                    dc.FillSolidRect(rect, RGB(0, 255, 0));
                    dc.DrawEdge(&rect, EDGE_SUNKEN, BF_RECT);
                } else {
                    dc.DrawEdge(&rect, EDGE_RAISED, BF_RECT);
                    CString number;
                    number.Format("%d", cell.m_nTile);
                    dc.DrawText(number, &rect, kCentred);
                }
            }
        }
    }
    // Spans the cells from the first one's top left to the last one's bottom right. The sunken
    // edge then lies 3 pixels outside them and the raised one 7, as the second inflation adds to
    // the first.
    CRect bound(first.m_rect.left, first.m_rect.top, last.m_rect.right, last.m_rect.bottom);
    bound.InflateRect(3);
    dc.DrawEdge(&bound, EDGE_SUNKEN, BF_RECT);
    bound.InflateRect(4);
    dc.DrawEdge(&bound, EDGE_RAISED, BF_RECT);
}
