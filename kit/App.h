// SPDX-License-Identifier: MIT
#pragma once
// The application object.
//
//   class CGameApp : public CWinApp { BOOL InitInstance() override; };
//   int main(int argc, char** argv) { static CGameApp app; return RunApplication(app, argc, argv); }
//
// RunApplication creates the QApplication (application name "Tilvara"), sets
// the kit's fixed look (classic light colours, 8-point Liberation Sans for
// controls), calls InitInstance and returns. If InitInstance returns TRUE the
// Qt event loop runs until the last window closes; the game's InitInstance runs
// its main dialog with DoModal and returns FALSE.
#include "kit/Dc.h"
#include "kit/Wnd.h"

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();

    virtual BOOL InitInstance();  // base: TRUE
    virtual int ExitInstance();   // base: 0; its result is RunApplication's

    // The main window: owner of dialogs that are given no parent.
    CWnd* m_pMainWnd = nullptr;
    const char* m_pszAppName = "Tilvara";
};

// The one application object, or null before one was constructed.
CWinApp* AfxGetApp();
// The application's main window (m_pMainWnd), or null.
CWnd* AfxGetMainWnd();

int RunApplication(CWinApp& app, int argc, char** argv);
