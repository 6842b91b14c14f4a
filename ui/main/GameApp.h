#pragma once
#include "kit/App.h"

class CGameApp : public CWinApp {
public:
    BOOL InitInstance() override;
};
