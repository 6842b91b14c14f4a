// SPDX-License-Identifier: MIT
#pragma once
// A dialog whose paint handler the test supplies, for drawing through the real paint path.
#include <functional>

#include "kit/Dc.h"
#include "kit/Dialog.h"
#include "kit/testing/Testing.h"

// A template's id once it is registered: dialogs are built from their template's id.
inline UINT Registered(const CDialogTemplate& t) {
    RegisterDialogTemplate(t);
    return t.id;
}

inline UINT PlainTemplate() {
    static const CDialogTemplate t{900, "Probe", 0, 0, 100, 60, WS_POPUP | WS_CAPTION | WS_SYSMENU};
    return Registered(t);
}

class CPaintProbe : public CDialog {
public:
    CPaintProbe() : CDialog(PlainTemplate()) {}
    std::function<void(CDC&)> paint;
    void OnPaint() {
        CPaintDC dc(this);
        if (paint) paint(dc);
    }
    const CMessageMap* GetMessageMap() const override {
        static const CMessageMap map(CDialog::GetMessageMap(), {OnMsg<WM_PAINT>(&CPaintProbe::OnPaint)});
        return &map;
    }
};

// COLORREF holds red in its low byte and QRgb holds blue there: RGB(1, 2, 3) is 0x030201 and
// becomes 0x010203.
inline QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF; }
inline QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
inline QRgb Q(QRgb c) { return c & 0xFFFFFF; }
constexpr COLORREF kFace = RGB(212, 208, 200);
