// SPDX-License-Identifier: MIT
#include "ui/main/GameApp.h"

#include "kit/MsgBox.h"
#include "kit/Startup.h"
#include "res/Templates.h"
#include "storage/Archive.h"
#include "storage/Slots.h"
#include "ui/main/GameDlg.h"

BOOL CGameApp::InitInstance() {
    // One copy per data folder: a second one would write over what the first one keeps.
    // The folder is made first so that its lock can be; a failure shows in the window.
    CreateDataFolder();
    switch (m_lock.Acquire(DataFolder(), 5000, ActivationTokenOfThisStart())) {
    case CDataFolderLock::State::Raised:
        return FALSE;
    case CDataFolderLock::State::Busy:
        AfxMessageBox(Cyr("Игра уже запущена с этой папкой данных:\n" + DisplayPath(DataFolder())),
                      MB_OK | MB_ICONINFORMATION);
        m_nExitCode = 1;
        return FALSE;
    case CDataFolderLock::State::Owned:
        // Only the owner may clear what interrupted writes left behind.
        RemoveStaleTempFiles(DataFolder());
        if (m_lock.ListenFd() >= 0) WatchReadable(m_lock.ListenFd(), [this] { m_lock.Serve(BringToFront); });
        break;
    case CDataFolderLock::State::Unavailable:
        break;
    }

    RegisterResources();
    CGameDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // The program ends with the main window; there is no message loop of its own.
    return FALSE;
}
