// SPDX-License-Identifier: MIT
#include "ui/main/GameApp.h"

#include "base/Catalogue.h"
#include "kit/MsgBox.h"
#include "kit/Session.h"
#include "kit/Startup.h"
#include "res/Templates.h"
#include "storage/Archive.h"
#include "storage/DataFolder.h"
#include "ui/main/GameDlg.h"

BOOL CGameApp::InitInstance() {
    // A signal or a logout ends the program as its close box does, whatever is open.
    WhenAskedToEnd([this] {
        m_bEnding = true;
        if (m_pGame)
            m_pGame->EndFromOutside();
        else
            EndAllLoops();
    });

    // One copy per data folder: a second one would write over what the first one keeps.
    // The folder is made first so that its lock can be; a failure shows in the window.
    CreateDataFolder();
    m_lockState = m_lock.Acquire(DataFolder(), 5000, ActivationTokenOfThisStart());
    switch (m_lockState) {
    case CDataFolderLock::State::Raised: return FALSE;
    case CDataFolderLock::State::Busy:
        AfxMessageBox(
            CString(FormatText(Tr("Игра уже запущена с этой папкой данных:\n%s"), DisplayPath(DataFolder()).c_str())),
            MB_OK | MB_ICONINFORMATION);
        m_nExitCode = 1;
        return FALSE;
    case CDataFolderLock::State::Owned:
        // Only the owner may clear what interrupted writes left behind.
        RemoveStaleTempFiles(DataFolder());
        if (m_lock.ListenFd() >= 0) WatchReadable(m_lock.ListenFd(), [this] { ServeSecondStarts(); });
        break;
    case CDataFolderLock::State::Unavailable: break;
    }
    if (m_bEnding) return FALSE;
    SetDataWriteCheck([this](const std::filesystem::path& target) { CheckWrite(target); });

    RegisterResources();
    CGameDlg dlg;
    m_pMainWnd = &dlg;
    m_pGame = &dlg;
    WhenDisplayLost([this, &dlg] {
        m_bEnding = true;
        dlg.StoreBeforeDisplayLoss();
    });
    dlg.DoModal();
    WhenDisplayLost(nullptr);
    m_pGame = nullptr;
    m_pMainWnd = nullptr;
    SetDataWriteCheck(nullptr);
    // The program ends with the main window; there is no message loop of its own.
    return FALSE;
}

void CGameApp::ServeSecondStarts() {
    const int again = m_lock.Serve(BringToFront);
    if (again < 0 || m_bServeQueued) return;
    m_bServeQueued = true;
    CallAfter(again, [this] {
        m_bServeQueued = false;
        ServeSecondStarts();
    });
}

void CGameApp::CheckWrite(const std::filesystem::path& target) {
    const std::string folder = DisplayPath(DataFolder());
    if (m_lockState == CDataFolderLock::State::Owned) {
        // A folder made or moved in place of the locked one may belong to another copy.
        if (!m_lock.StillHolds(DataFolder()))
            throw CFileException(
                FormatText(Tr("Не удалось записать файл %s: папка данных %s удалена или подменена после "
                              "запуска игры, и ею может пользоваться другая копия игры. Ничего не "
                              "записано."),
                           DisplayPath(target).c_str(), folder.c_str()),
                target.string());
        return;
    }
    if (m_bToldShared) return;
    // No folder, so no lock on it (it could not be made): nothing can be written, and
    // the write itself says why; nobody else may be using what is not there.
    std::error_code error;
    if (!std::filesystem::is_directory(DataFolder(), error)) return;
    if (m_bEnding)
        throw CFileException(FormatText(Tr("Не удалось записать файл %s: папку данных %s не удалось занять, и ею может "
                                           "пользоваться другая копия игры. Ничего не записано."),
                                        DisplayPath(target).c_str(), folder.c_str()),
                             target.string());
    m_bToldShared = true;
    AfxMessageBox(CString(FormatText(Tr("Не удалось занять папку данных %s: ею может пользоваться другая копия игры, и "
                                        "тогда одна копия запишет поверх другой.\n\n"
                                        "Игра продолжится и будет записывать свои файлы в эту папку."),
                                     folder.c_str())),
                  MB_OK | MB_ICONEXCLAMATION);
}
