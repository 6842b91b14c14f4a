// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "kit/Accessible.h"
#include "kit/Dialog.h"

// Shows the places a won game reached and takes the player's name.
class CCongratsDlg : public CDialog, public CAccessSource {
public:
    static constexpr int kMaxName = 10;

    explicit CCongratsDlg(CWnd* pParent = nullptr);

    int32_t m_nPlaceTotal = 0;  // 1 … 10, 0 = not entered
    int32_t m_nPlaceMoves = 0;
    int32_t m_nPlaceTime = 0;
    CString m_strPlayerName;

    // "  %d место" for 1 … 9, "%d место" for 10, so the numbers line up.
    static CString PlaceText(int place);

    // CAccessSource: the heading, the place lines and the prompt, as drawn.
    void DescribeAccess(std::vector<CAccessNode>& nodes) const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    const CMessageMap* GetMessageMap() const override;

    void OnPaint();

private:
    void TellRefused(const CString& refused);
};
