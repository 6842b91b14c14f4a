// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "kit/Accessible.h"
#include "kit/Dialog.h"

// Two pages of fixed text, drawn by the window itself; "&П" and "&У" switch.
class CHelpDlg : public CDialog, public CAccessSource {
public:
    static constexpr int kLines = 25;

    explicit CHelpDlg(CWnd* pParent = nullptr);
    ~CHelpDlg() override;

    int32_t m_page = 0;       // 1 = rules, 2 = controls; set by the opener
    CString m_lines[kLines];  // the page drawn last, line 0 at the top

    // CAccessSource: the page's lines as drawn, one label each, with words broken at a
    // line's end whole.
    void DescribeAccess(std::vector<CAccessNode>& nodes) const override;

protected:
    BOOL OnInitDialog() override;
    const CMessageMap* GetMessageMap() const override;

    void OnPageRules();
    void OnPageControls();
    void OnPaint();

private:
    void LoadPage();
    void TellPage();
};
