// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the Qt side of a device context.
#include <QFont>
#include <QPainter>
#include <QRegion>
#include <memory>

#include "kit/Dc.h"

namespace kit_detail {

struct DcData {
    QPainter* painter = nullptr;           // the window's active paint
    std::unique_ptr<QPainter> memPainter;  // memory DC, on the selected bitmap
    bool memory = false;
    bool valid = false;
    CBitmap* bitmap = nullptr;             // memory DC: the selected bitmap
    std::unique_ptr<CBitmap> stockBitmap;  // memory DC: its initial 1 × 1 bitmap
    const CFont* font = nullptr;           // null = default font
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    // A window's paint: Qt clips it to the update region, so a call drawing wholly
    // outside it is skipped, as the old platform's clipping did cheaply.
    // A paint of the whole window checks nothing.
    QRegion update;
    bool clipped = false;
    bool Visible(const QRect& bounds) const;
    QPainter* PainterFor(const QRect& bounds);  // null when nothing drawn there can show
    // The font last handed to the painter: setting a font makes Qt resolve it
    // again, so it is set only when the selection has changed.
    QFont appliedFont;
    bool fontApplied = false;
    void ApplyFont(QPainter* p, const QFont& font);
    QPainter* Painter();  // null when nothing can be drawn
    void EndMemPainter();
};

}  // namespace kit_detail
