// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "kit/Accessible.h"
#include "kit/Dialog.h"

// Small caption-less panel with two views, credits and product, and two drawn
// buttons: "(C)" flips the view, "OK" closes.
class CTitleDlg : public CDialog, public CAccessSource {
public:
    explicit CTitleDlg(CWnd* pParent = nullptr);
    ~CTitleDlg() override;

    int32_t m_showProduct = 0;  // 0: credits view, else product view
    int32_t m_hoverCopy = 0;
    int32_t m_pressedCopy = 0;
    int32_t m_hoverOk = 0;
    int32_t m_pressedOk = 0;
    int32_t m_hoverCopyShown = 0;  // m_hoverCopy when its area was last invalidated
    int32_t m_hoverOkShown = 0;
    CRect m_rectCopy;  // set by every paint
    CRect m_rectOk;

    // The four lines of a view, top to bottom, in the chosen language.
    static void ViewLines(bool product, CString lines[4]);

    // CAccessSource: the view's lines and the two drawn buttons; "(C)" is the reading
    // focus, described by the view it shows.
    void DescribeAccess(std::vector<CAccessNode>& nodes) const override;

protected:
    BOOL OnInitDialog() override;
    const CMessageMap* GetMessageMap() const override;

    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

private:
    // The other view, by "(C)" or by Space or C, which a reader is told.
    void Flip();
    CString ViewText() const;
    bool m_flipped = false;  // since the panel opened: the view is news
};
