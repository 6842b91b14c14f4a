// SPDX-License-Identifier: MIT
#include "ui/main/GameDlg.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "base/Catalogue.h"
#include "kit/Session.h"
#include "leaderboard/CongratsDlg.h"
#include "res/Resource.h"
#include "storage/Archive.h"
#include "storage/DataFolder.h"
#include "storage/ErrorText.h"
#include "ui/dialogs/AboutDlg.h"
#include "ui/dialogs/HelpDlg.h"
#include "ui/dialogs/ParamsDlg.h"

CGameDlg::CGameDlg(CWnd* pParent) : CDialog(IDD_GAME_DIALOG, pParent), m_game(*this) {
    m_hIcon = LoadAppIcon(IDR_MAINFRAME);
}

const CMessageMap* CGameDlg::GetMessageMap() const {
    static const CMessageMap map(CDialog::GetMessageMap(), {
                                                               OnMsg<WM_SYSCOMMAND>(&CGameDlg::OnSysCommand),
                                                               OnMsg<WM_PAINT>(&CGameDlg::OnPaint),
                                                               OnMsg<WM_QUERYDRAGICON>(&CGameDlg::OnQueryDragIcon),
                                                               OnCommand(ID_GAME_BOARD, &CGameDlg::OnNewBoard),
                                                               OnMsg<WM_LBUTTONDOWN>(&CGameDlg::OnLButtonDown),
                                                               OnCommand(ID_GAME_NEW, &CGameDlg::OnNewGame),
                                                               OnCommand(IDC_NEW_BOARD, &CGameDlg::OnNewBoard),
                                                               OnCommand(IDC_NEW_GAME, &CGameDlg::OnNewGame),
                                                               OnCommand(ID_PARAMS_CHOOSE, &CGameDlg::OnParameters),
                                                               OnMsg<WM_TIMER>(&CGameDlg::OnTimer),
                                                               OnMsg<WM_CLOSE>(&CGameDlg::OnClose),
                                                               OnCommand(ID_GAME_EXIT, &CGameDlg::OnOK),
                                                               OnCommand(ID_GAME_RESULTS, &CGameDlg::OnResultsTold),
                                                               OnCommand(ID_GAME_HIDE, &CGameDlg::OnHideResultsTold),
                                                               OnCommand(IDC_RESULTS, &CGameDlg::OnResultsTold),
                                                               OnCommand(IDC_HIDE, &CGameDlg::OnHideResultsTold),
                                                               OnMsg<WM_LBUTTONUP>(&CGameDlg::OnLButtonUp),
                                                               OnCommand(IDC_PARAMS, &CGameDlg::OnParameters),
                                                               OnCommand(ID_HELP_RULES, &CGameDlg::OnHelpRules),
                                                               OnCommand(ID_HELP_CONTROLS, &CGameDlg::OnHelpControls),
                                                               OnMsg<WM_RBUTTONDOWN>(&CGameDlg::OnRButtonDown),
                                                               OnMsg<WM_MOUSEMOVE>(&CGameDlg::OnMouseMove),
                                                               OnMsg<WM_MOUSELEAVE>(&CGameDlg::OnMouseLeave),
                                                               OnMsg<WM_KEYDOWN>(&CGameDlg::OnKeyDown),
                                                               OnMsg<WM_KEYUP>(&CGameDlg::OnKeyUp),
                                                               OnCommand(ID_RESET_RESULTS, &CGameDlg::OnResetResults),
                                                           });
    return &map;
}

BOOL CGameDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    CMenu* pSysMenu = GetSystemMenu(FALSE);
    CString about;
    if (pSysMenu && LoadResString(about, IDS_ABOUTBOX) && !about.IsEmpty()) {
        pSysMenu->EnableMenuItem(pSysMenu->GetMenuItemID(2), MF_BYCOMMAND | MF_GRAYED);
        pSysMenu->EnableMenuItem(pSysMenu->GetMenuItemID(4), MF_BYCOMMAND | MF_GRAYED);
        pSysMenu->AppendMenu(MF_SEPARATOR);
        pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The session, the slots and the title state must not depend on the results
    // file: a failure there is reported once everything else is set up.
    std::exception_ptr failure;
    // The folder's own failure says more than the file errors that follow from it.
    if (const int err = CreateDataFolder(); err != 0)
        failure = std::make_exception_ptr(
            CFileException(FormatText(Tr("Не удалось создать папку %s: %s."), DisplayPath(DataFolder()).c_str(),
                                      ReasonText(err).c_str()),
                           DataFolder().string(), err));
    bool generated = false;
    if (!CFile::GetStatus(CGameState::ResultsPath())) {
        try {
            m_game.CreateDefaultResults(m_game.Random());
            generated = true;
            m_game.SaveResults();
        } catch (const CException&) {
            if (!failure) failure = std::current_exception();
        }
    }

    m_game.ResetSession();
    for (int i = 0; i < kButtons; ++i) m_bHighlighted[i] = m_bPressed[i] = m_bShown[i] = 0;

    m_game.ScanSlots();

    // Defaults that could not be written are already the tables: making them again
    // would move every date back a second time.
    if (!generated || CFile::GetStatus(CGameState::ResultsPath())) {
        try {
            m_game.LoadResults();
        } catch (const CException&) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    return TRUE;
}

void CGameDlg::OnSysCommand(UINT nID) {
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlg;
        dlg.DoModal();
    } else {
        Default();
    }
}

HCURSOR CGameDlg::OnQueryDragIcon() { return m_hIcon; }

void CGameDlg::OnClose() {
    KillTimer(1);
    // A file this run could not read holds tables that the ones in memory are not.
    if (CFile::GetStatus(CGameState::ResultsPath()) && !m_game.ResultsUnread()) {
        try {
            m_game.SaveResults();
        } catch (const CException& e) {
            // The close box must always be able to end the program; the player decides
            // whether the tables may be lost.
            const CString question =
                CString(std::string(e.what()) + Tr("\n\nЗакрыть игру без сохранения таблиц результатов?"));
            // Enter keeps the tables: losing them takes a deliberate Yes.
            if (MessageBox(question, CString(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
                if (m_game.IsRunning()) StartClock();
                return;
            }
        }
    }
    Default();
}

void CGameDlg::StoreTablesAtEnd() {
    if (CFile::GetStatus(CGameState::ResultsPath()) && !m_game.ResultsUnread()) m_game.SaveResults();
}

bool CGameDlg::StoreOpenResult() {
    if (!m_pCongrats) return false;
    CCongratsDlg* dlg = m_pCongrats;
    m_pCongrats = nullptr;
    // What OK would take: the box holds no more than the name's length.
    m_game.NameResult(dlg->GetDlgItemText(IDC_PLAYER_NAME), m_congratsPlaces);
    return true;
}

void CGameDlg::EndFromOutside() {
    if (m_bEnding) return;
    KillTimer(1);
    StoreBeforeDisplayLoss();  // the same store, and nothing asked
    EndAllLoops();
}

void CGameDlg::StoreBeforeDisplayLoss() {
    if (m_bEnding) return;
    m_bEnding = true;
    // Nobody is there to answer a box now; a failure goes where the session keeps it.
    try {
        if (!StoreOpenResult()) StoreTablesAtEnd();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tilvara: %s\n", e.what());
    }
}

void CGameDlg::StartClock() { SetTimer(1, 1000); }

void CGameDlg::StopClock() { KillTimer(1); }

void CGameDlg::Repaint(Region region, int index) {
    NotifyRepaint(region, index);
    switch (region) {
    case Region::BoardFrame: InvalidateRect(&m_rectBoardFrame); break;
    case Region::ResultsPanel: InvalidateRect(&m_rectResults); break;
    case Region::MovesBox: InvalidateRect(&m_rectMoves); break;
    case Region::ClockText: {
        // The digits are centred in the box, which with an odd width puts them a pixel
        // off the measured rectangle's half-widths: one pixel round it covers them.
        CRect digits = m_rectClockText;
        digits.InflateRect(1);
        InvalidateRect(&digits);
        break;
    }
    case Region::ClockBox: InvalidateRect(&m_rectClock); break;
    case Region::SlotButton: InvalidateRect(&m_rectSlot[index]); break;
    }
}

void CGameDlg::RepaintCell(int32_t col, int32_t row) {
    NotifyRepaintCell(col, row);
    InvalidateRect(&m_game.Field().Cell(col, row).m_rect);
}

CBoardArea CGameDlg::BoardArea() const { return {m_nBoardWidth, m_nBoardHeight, m_nBoardLeft, m_nBoardTop}; }

void CGameDlg::OnParameters() {
    CParamsDlg dlg;
    dlg.m_steps = m_game.Steps();
    dlg.m_sizeIndex = static_cast<int>(m_game.Size()) - 3;
    if (dlg.DoModal() == IDOK) {
        if (m_game.ApplyParameters(dlg.m_steps, static_cast<uint32_t>(dlg.m_sizeIndex + 3))) {
            MessageBox(Tr("Эта игра будет тренировочной!\n"
                          "Чтобы принять участие в соревновании, не\n"
                          "уменьшайте число шагов при перемешивании."),
                       Tr("Предупреждение"), MB_OK | MB_ICONINFORMATION);
        }
    }
    OnNewBoard();
}

void CGameDlg::RegisterResult() {
    // Tables not read from the file say nothing of where a result would go, and none
    // could be stored: the first win says so.
    if (m_game.ResultsUnread() && !m_bToldUnstored) {
        m_bToldUnstored = true;
        MessageBox(CString(FormatText(Tr("Этот результат не будет сохранен: таблицы результатов не прочитаны из файла "
                                         "%s, и он не перезаписывается."),
                                      DisplayPath(CGameState::ResultsPath()).c_str())),
                   CString(), MB_OK | MB_ICONEXCLAMATION);
    }
    const CPlaces places = m_game.RankResult();
    if (!places.Any()) {
        TellWin(N_(" Результат не вошел в таблицы."));
        return;
    }
    TellWin("");
    // The news goes out before the congratulation takes the keyboard.
    UpdateWindow();
    kit::FlushAccess(*this);

    CCongratsDlg dlg;
    dlg.m_nPlaceTotal = places.total;
    dlg.m_nPlaceMoves = places.moves;
    dlg.m_nPlaceTime = places.time;
    m_pCongrats = &dlg;
    m_congratsPlaces = places;
    const int answer = dlg.DoModal();
    // The win is heard when the reader is back on the board, the congratulation
    // having taken the keyboard before it was spoken.
    TellOnBoard(m_strAccessNote);
    // An end from outside has already stored the result.
    const bool stored = m_pCongrats == nullptr;
    m_pCongrats = nullptr;
    if (stored) return;
    if (answer == IDOK)
        m_game.NameResult(dlg.m_strPlayerName, places);
    else
        m_game.WithdrawResult();
}

void CGameDlg::OnHelpRules() {
    CHelpDlg dlg;
    dlg.m_page = 1;
    dlg.DoModal();
}

void CGameDlg::OnHelpControls() {
    CHelpDlg dlg;
    dlg.m_page = 2;
    dlg.DoModal();
}
