// SPDX-License-Identifier: MIT
#pragma once
#include "kit/App.h"
#include "storage/DataFolder.h"

class CGameApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override { return m_nExitCode; }

private:
    // Held for the whole run: this copy owns GamesFiles.
    CDataFolderLock m_lock;
    int m_nExitCode = 0;
};
