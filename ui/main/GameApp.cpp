#include "ui/main/GameApp.h"

#include "res/Templates.h"
#include "ui/main/GameDlg.h"

BOOL CGameApp::InitInstance() {
    RegisterResources();
    CGameDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // The program ends with the main window; there is no message loop of its own.
    return FALSE;
}
