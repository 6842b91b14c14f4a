// SPDX-License-Identifier: MIT
#pragma once
// Small helpers for the secondary-window tests: pixel probes and control access.
#include <QImage>
#include <QRect>
#include <QWidget>
#include <QtTest>
#include <functional>

#include "base/Rect.h"
#include "kit/testing/Testing.h"

namespace dlgtest {

inline QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

inline QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
inline QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

// Pixels of exactly colour c inside r (clipped to the image).
inline int CountColour(const QImage& img, const CRect& r, QRgb c) {
    const QRect q = ToQRect(r).intersected(img.rect());
    int n = 0;
    for (int y = q.top(); y <= q.bottom(); ++y)
        for (int x = q.left(); x <= q.right(); ++x)
            if (At(img, x, y) == c) ++n;
    return n;
}

// Bounding box of the pixels inside r that match, empty if none.
inline QRect InkBox(const QImage& img, const CRect& r, const std::function<bool(QRgb)>& ink) {
    const QRect q = ToQRect(r).intersected(img.rect());
    QRect box;
    for (int y = q.top(); y <= q.bottom(); ++y)
        for (int x = q.left(); x <= q.right(); ++x)
            if (ink(At(img, x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

inline bool IsDark(QRgb c) { return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110; }

inline QWidget* WidgetOf(CWnd& dlg, int id) {
    CWnd* ctl = dlg.GetDlgItem(id);
    return ctl ? ctl->GetSafeHwnd() : nullptr;
}

// A left click at the middle of a control, through the dialog's window: it
// reaches the control only if nothing else lies on top there.
inline void ClickControl(CWnd& dlg, int id) {
    QVERIFY2(WidgetOf(dlg, id), "no such control");
    kit::testing::ClickControl(dlg, id);
}

inline int FocusId(CWnd& dlg) {
    CWnd* f = kit::testing::FocusIn(dlg);
    return f ? kit::testing::ControlId(*f) : 0;
}

}  // namespace dlgtest
