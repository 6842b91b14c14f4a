// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "kit/Accessible.h"
#include "kit/Dc.h"
#include "kit/Dialog.h"

// Name, version and a cat face that goes from sad to smiling and back, one
// picture a second.
class CAboutDlg : public CDialog, public CAccessSource {
public:
    static constexpr uintptr_t kTimerId = 2;
    static constexpr int kFrameX = 230, kFrameY = 15;
    // What a timer step repaints: the eye and the mouth.
    static constexpr CRect kAnimatedRect{240, 40, 275, 80};

    explicit CAboutDlg(CWnd* pParent = nullptr);
    ~CAboutDlg() override;

    CBitmap m_catBitmap;   // the frame loaded last
    int32_t m_frame = 0;   // 0 … 6
    int32_t m_rising = 1;  // 1 while moving towards frame 6

    // Bitmap resource of a frame 0 … 6.
    static UINT FrameResource(int frame);

    // CAccessSource: the cat, an image.
    void DescribeAccess(std::vector<CAccessNode>& nodes) const override;

protected:
    BOOL OnInitDialog() override;
    const CMessageMap* GetMessageMap() const override;

    void OnPaint();
    void OnClose();
    void OnTimer(uintptr_t nIDEvent);
};
