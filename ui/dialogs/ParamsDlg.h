// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "kit/Dialog.h"

// Board size and shuffle step count. Holds and checks only its two values; the
// opener decides what they mean for training games.
class CParamsDlg : public CDialog {
public:
    explicit CParamsDlg(CWnd* pParent = nullptr);
    ~CParamsDlg() override;

    uint32_t m_steps = 0;  // 1 … 10000 after OK
    int m_sizeIndex = -1;  // board size − 3, −1 = none selected

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    const CMessageMap* GetMessageMap() const override;

    void OnStepButton(UINT nID);
    void OnSizeButton(UINT nID);
    void OnPaint();

private:
    void NameStepButtons();
};
