// SPDX-License-Identifier: MIT
#pragma once
#include "kit/Accessible.h"
#include "kit/Dc.h"
#include "kit/Dialog.h"
#include "leaderboard/GameState.h"

class CCongratsDlg;

// The main window: owns the game and is its host, draws its whole client area itself
// and takes all input itself.
class CGameDlg : public CDialog, public ISessionHost, public CAccessSource {
public:
    explicit CGameDlg(CWnd* pParent = nullptr);

    CGameState& Game() { return m_game; }
    const CGameState& Game() const { return m_game; }

    // The results commands, with what a screen reader is told of the view they leave.
    void OnResultsTold();
    void OnHideResultsTold();

    enum { kButtonBoard, kButtonParams, kButtonGame, kButtonResults, kButtonHide, kButtons };

    // Layout values, rewritten at every paint.
    int m_nClientWidth = 0, m_nClientHeight = 0;
    CRect m_rectMoves, m_rectResults, m_rectBoardFrame;
    CRect m_rectButton[kButtons];
    CRect m_rectSlot[8];
    int m_nBoardWidth = 0, m_nBoardHeight = 0, m_nBoardLeft = 0, m_nBoardTop = 0;
    CRect m_rectClock, m_rectClockText, m_rectCredits;

    // Look flags of the five command buttons.
    int32_t m_bHighlighted[kButtons] = {};
    int32_t m_bPressed[kButtons] = {};
    int32_t m_bShown[kButtons] = {};

    HICON m_hIcon = nullptr;

    // What a screen reader follows: the cell of the last news on the board, and that news.
    int m_nAccessFocus = 0;
    CString m_strAccessNote;

    // ISessionHost
    void StartClock() override;
    void StopClock() override;
    void Repaint(Region region, int index) override;
    void RepaintCell(int32_t col, int32_t row) override;
    CBoardArea BoardArea() const override;

    // CAccessSource
    void DescribeAccess(std::vector<CAccessNode>& nodes) const override;

    // The game's commands, as the menu, the buttons and the keys run them.
    void OnNewBoard() { m_game.OnNewBoard(); }
    void OnNewGame() { m_game.OnNewGame(); }
    void OnResults() { m_game.OnResults(); }
    void OnHideResults() { m_game.OnHideResults(); }
    void OnTimer(uintptr_t nIDEvent) { m_game.OnTimer(nIDEvent); }
    void OnResetResults() { m_game.OnResetResults(); }
    void OnParameters();
    void RegisterResult();
    void OnHelpRules();
    void OnHelpControls();

    // An end asked from outside (a signal, a logout): as by the close box, but nothing is
    // asked; a result in the congratulation dialog goes in first under the name typed so
    // far, as its OK would take it. Then every loop ends.
    void EndFromOutside();
    // The display is gone and the process ends right after: stores the same, and shows
    // nothing.
    void StoreBeforeDisplayLoss();

protected:
    BOOL OnInitDialog() override;
    const CMessageMap* GetMessageMap() const override;

    void OnSysCommand(UINT nID);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnClose();

private:
    bool StoreOpenResult();
    void StoreTablesAtEnd();
    void PlayArrow(UINT nChar);
    void PressExtraKey(UINT nChar);
    void TrackPointer(const CPoint* point);
    // A solved board ends the game: a result that counts goes to the tables.
    void EndIfSolved();
    // Gives the reading focus news to speak; on the board, the news goes to a cell.
    void TellAccess(const CString& note);
    void TellOnBoard(const CString& note);
    void TellWin(const char* tail);
    int AccessFocus() const;
    CString SlotHolds(int k) const;
    mutable CString m_strSlotHolds[8];  // what a used slot holds, read once
    // The results panel's view (0 total, 1 moves, 2 time; -1 hidden), told when the
    // player changes it.
    int ShownView() const;
    CString ResultsName(int view) const;
    void TellResultsView();
    void StepResultsRow(int step);
    // A slot pressed: a parked or resumed game is told.
    void PressSlotTold(int k);
    void NotifyRepaint(Region region, int index);
    void NotifyRepaintCell(int32_t col, int32_t row);
    void PaintSlots(CDC& dc, int H);
    void PaintBannerAndCaptions(CDC& dc, int W, int H, int u);
    void PaintCommandFrames(CDC& dc, int H, int u);
    void PaintCounters(CDC& dc, int H, int u);
    void PaintCommandFaces(CDC& dc);
    void PaintTitleCard(CDC& dc, const CRect& area);
    void PaintResults(CDC& dc);
    void PaintBoard(CDC& dc);

    CGameState m_game;
    CCongratsDlg* m_pCongrats = nullptr;  // while the congratulation dialog is open
    CPlaces m_congratsPlaces;
    bool m_bEnding = false;
    bool m_bToldUnstored = false;
};
