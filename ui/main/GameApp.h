// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>

#include "instance/FolderLock.h"
#include "kit/App.h"

class CGameDlg;

class CGameApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override { return m_nExitCode; }

private:
    void ServeSecondStarts();
    // Before each write into the data folder.
    void CheckWrite(const std::filesystem::path& target);

    // Held for the whole run: this copy owns GamesFiles.
    CDataFolderLock m_lock;
    CDataFolderLock::State m_lockState = CDataFolderLock::State::Unavailable;
    CGameDlg* m_pGame = nullptr;
    bool m_bServeQueued = false;
    bool m_bEnding = false;
    bool m_bToldShared = false;
    int m_nExitCode = 0;
};
