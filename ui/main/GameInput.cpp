// SPDX-License-Identifier: MIT
// Mouse and keys of the main window. Every region test runs on its own: a press
// is tried against all of them in turn.
#include "base/Catalogue.h"
#include "res/Resource.h"
#include "ui/dialogs/TitleDlg.h"
#include "ui/main/GameDlg.h"

namespace {

// The letter keys and the command buttons they stand for.
int ButtonForKey(UINT nChar) {
    switch (nChar) {
    case 'F': return CGameDlg::kButtonBoard;
    case 'C': return CGameDlg::kButtonParams;
    case 'G': return CGameDlg::kButtonGame;
    case 'S': return CGameDlg::kButtonResults;
    case 'H': return CGameDlg::kButtonHide;
    default: return -1;
    }
}

// The arrow keys, the keypad's with NumLock off or on: the side of the blank
// whose tile slides into it (Left takes the tile to the right of the blank).
bool ArrowSide(UINT nChar, int& dc, int& dr) {
    switch (nChar) {
    case VK_LEFT:
    case VK_NUMPAD0 + 4: dc = 1, dr = 0; return true;
    case VK_RIGHT:
    case VK_NUMPAD0 + 6: dc = -1, dr = 0; return true;
    case VK_UP:
    case VK_NUMPAD0 + 8: dc = 0, dr = 1; return true;
    case VK_DOWN:
    case VK_NUMPAD0 + 2: dc = 0, dr = -1; return true;
    default: return false;
    }
}

bool Inside(const CRect& r, CPoint p) { return r.PtInRect(p.x, p.y); }

// What a command button does when it goes down; "В" (the parameters) acts on the release.
void ActOnPress(CGameDlg& dlg, int button) {
    switch (button) {
    case CGameDlg::kButtonBoard: dlg.OnNewBoard(); break;
    case CGameDlg::kButtonGame: dlg.OnNewGame(); break;
    case CGameDlg::kButtonResults: dlg.OnResultsTold(); break;
    case CGameDlg::kButtonHide: dlg.OnHideResultsTold(); break;
    default: break;
    }
}

}  // namespace

void CGameDlg::OnLButtonDown(UINT, CPoint point) {
    if (Inside(m_rectResults, point)) m_game.ToggleDetail();
    for (int b = 0; b < kButtons; ++b) {
        if (!Inside(m_rectButton[b], point)) continue;
        m_bPressed[b] = 1;
        ActOnPress(*this, b);
        InvalidateRect(&m_rectButton[b]);
    }
    for (int k = 0; k < 8; ++k)
        if (Inside(m_rectSlot[k], point)) PressSlotTold(k);
    if (m_game.IsRunning()) {
        const int n = static_cast<int>(m_game.Size());
        const CField& field = m_game.Field();
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r)
                if (Inside(field.Cell(c, r).m_rect, point) && field.Cell(c, r).m_bMovable) m_game.PlayTile(c, r);
    }
    Default();
}

void CGameDlg::OnLButtonUp(UINT, CPoint point) {
    if (Inside(m_rectButton[kButtonBoard], point)) {
        m_bPressed[kButtonBoard] = 0;
        InvalidateRect(&m_rectButton[kButtonBoard]);
    }
    if (Inside(m_rectButton[kButtonParams], point)) {
        m_bPressed[kButtonParams] = 0;
        OnParameters();
        InvalidateRect(&m_rectButton[kButtonParams]);
    }
    for (int b : {kButtonGame, kButtonResults, kButtonHide}) {
        if (Inside(m_rectButton[b], point)) {
            m_bPressed[b] = 0;
            InvalidateRect(&m_rectButton[b]);
        }
    }
    for (int k = 0; k < 8; ++k) {
        if (Inside(m_rectSlot[k], point)) {
            m_game.ReleaseSlot(k);
            InvalidateRect(&m_rectSlot[k]);
        }
    }
    EndIfSolved();
    Default();
}

// The pointer at `point`, or outside the client area (null).
void CGameDlg::TrackPointer(const CPoint* point) {
    for (int b = 0; b < kButtons; ++b) {
        if (point && Inside(m_rectButton[b], *point)) {
            m_bHighlighted[b] = 1;
            if (!m_bShown[b]) {
                InvalidateRect(&m_rectButton[b]);
                m_bShown[b] = 1;
            }
        } else {
            m_bHighlighted[b] = 0;
            m_bPressed[b] = 0;
            if (m_bShown[b]) {
                InvalidateRect(&m_rectButton[b]);
                m_bShown[b] = 0;
            }
        }
    }
}

void CGameDlg::OnMouseMove(UINT, CPoint point) {
    TrackPointer(&point);
    Default();
}

// Leaving the client in one jump ends a highlight as a move onto empty ground does.
void CGameDlg::OnMouseLeave() {
    TrackPointer(nullptr);
    Default();
}

void CGameDlg::OnRButtonDown(UINT, CPoint point) {
    if (m_game.IsTitle() && Inside(m_rectCredits, point)) {
        CTitleDlg dlg;
        dlg.DoModal();
    }
    Default();
}

// Each key-down, repeats included, is one press on the tile beside the blank.
void CGameDlg::PlayArrow(UINT nChar) {
    int dc = 0, dr = 0;
    if (!ArrowSide(nChar, dc, dr) || !m_game.IsRunning()) return;
    const int n = static_cast<int>(m_game.Size());
    const CField& field = m_game.Field();
    const int c = field.m_nBlankCol + dc, r = field.m_nBlankRow + dr;
    if (c < 0 || c >= n || r < 0 || r >= n || !field.Cell(c, r).m_bMovable) {
        static const char* const kNone[3][3] = {{"", N_("Нет фишки сверху."), ""},
                                                {N_("Нет фишки слева."), "", N_("Нет фишки справа.")},
                                                {"", N_("Нет фишки снизу."), ""}};
        TellOnBoard(Tr(kNone[dr + 1][dc + 1]));
        return;
    }
    m_game.PlayTile(c, r);
}

// Keys of their own for what has no letter on screen: digits 1 … 8 press the slots,
// A opens the About box, T the title panel (while the title card shows), and Page Up
// and Page Down step a screen reader through the rows of the table on show.
void CGameDlg::PressExtraKey(UINT nChar) {
    if (nChar >= '1' && nChar <= '8') {
        PressSlotTold(static_cast<int>(nChar - '1'));
    } else if (nChar == 'A') {
        OnSysCommand(IDM_ABOUTBOX);
    } else if (nChar == 'T') {
        if (!m_game.IsTitle()) return;
        CTitleDlg dlg;
        dlg.DoModal();
    } else if (nChar == VK_PRIOR || nChar == VK_NEXT) {
        StepResultsRow(nChar == VK_NEXT ? 1 : -1);
    }
}

void CGameDlg::OnKeyDown(UINT nChar, UINT, UINT nFlags) {
    PlayArrow(nChar);
    // Once per press: a held digit would park and resume by turns.
    if (!(nFlags & KF_REPEAT)) PressExtraKey(nChar);
    const int b = ButtonForKey(nChar);
    if (b >= 0) {
        m_bHighlighted[b] = 1;
        m_bPressed[b] = 1;
        // A held key repeats its key-down; the shown flag lets it act once.
        if (!m_bShown[b]) {
            InvalidateRect(&m_rectButton[b]);
            m_bShown[b] = 1;
            ActOnPress(*this, b);
        }
    }
    Default();
}

void CGameDlg::OnKeyUp(UINT nChar, UINT, UINT) {
    const int b = ButtonForKey(nChar);
    if (b >= 0) {
        m_bHighlighted[b] = 0;
        m_bPressed[b] = 0;
        if (m_bShown[b]) {
            InvalidateRect(&m_rectButton[b]);
            m_bShown[b] = 0;
            if (b == kButtonParams) OnParameters();
        }
    }
    // An arrow's release tests the board as a button release does.
    int dc = 0, dr = 0;
    if (ArrowSide(nChar, dc, dr)) EndIfSolved();
    Default();
}
