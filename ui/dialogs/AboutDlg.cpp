// SPDX-License-Identifier: MIT
#include "ui/dialogs/AboutDlg.h"

#include "base/Catalogue.h"
#include "res/Resource.h"

namespace {
// Animates a dialog's picture: a one-second timer steps the frame number back and forth and
// invalidates part of the window, and painting then loads the bitmap for the current frame.
// OnInitDialog starts the timer and OnClose stops it.
constexpr UINT kCatFrames[7] = {IDB_CAT0, IDB_CAT1, IDB_CAT2, IDB_CAT3, IDB_CAT4, IDB_CAT5, IDB_CAT6};
constexpr int kLastFrame = 6;
}  // namespace

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUTBOX, pParent) {}

CAboutDlg::~CAboutDlg() { m_catBitmap.DeleteObject(); }

UINT CAboutDlg::FrameResource(int frame) { return kCatFrames[frame < 0 ? 0 : frame > kLastFrame ? kLastFrame : frame]; }

const CMessageMap* CAboutDlg::GetMessageMap() const {
    static const CMessageMap map(CDialog::GetMessageMap(), {
                                                               OnMsg<WM_PAINT>(&CAboutDlg::OnPaint),
                                                               OnMsg<WM_CLOSE>(&CAboutDlg::OnClose),
                                                               OnMsg<WM_TIMER>(&CAboutDlg::OnTimer),
                                                           });
    return &map;
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetTimer(kTimerId, 1000);
    m_frame = 0;
    m_rising = 1;
    // Orca reads a dialog's labels of three words or more as it opens; OK tells all.
    if (CWnd* ok = GetDlgItem(IDOK))
        kit::SetAccessDescription(*ok, CString(Tr("Tilvara Version 2.0. Команда Tilvara. (C) 2026 Tilvara.")));
    return FALSE;  // no control lit, as the box has always opened; Tab goes to OK
}

void CAboutDlg::DescribeAccess(std::vector<CAccessNode>& nodes) const {
    CAccessNode cat;
    cat.id = 1;
    cat.role = CAccessNode::Role::Image;
    cat.name = CString(Tr("Кот, то грустный, то улыбается"));
    cat.rect = CRect(kFrameX, kFrameY, kFrameX + 69, kFrameY + 66);  // the frames are 69 x 66
    nodes.push_back(cat);
}

void CAboutDlg::OnTimer(uintptr_t) {
    // Ping-pong 0 … 6 … 0: the turn at either end is itself a step, so each
    // end frame shows for one second and the period is 12.
    if (m_rising == 1) {
        if (m_frame >= kLastFrame) {
            --m_frame;
            m_rising = 0;
        } else {
            ++m_frame;
        }
    } else {
        if (m_frame > 0) {
            --m_frame;
        } else {
            ++m_frame;
            // Frame 1 follows frame 0 directly; otherwise 0 would show for two seconds.
            m_rising = 1;
        }
    }
    InvalidateRect(&kAnimatedRect, TRUE);
    Default();
}

void CAboutDlg::OnPaint() {
    CPaintDC dc(this);
    if (m_catBitmap.GetSafeHandle()) m_catBitmap.DeleteObject();
    m_catBitmap.LoadBitmap(FrameResource(m_frame));

    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap* pOld = memDC.SelectObject(&m_catBitmap);
    const CSize size = m_catBitmap.GetSize();
    dc.BitBlt(kFrameX, kFrameY, size.cx, size.cy, &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(pOld);
    memDC.DeleteDC();
}

void CAboutDlg::OnClose() {
    KillTimer(kTimerId);
    Default();
}
