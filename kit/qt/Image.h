// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the Qt side of icons and bitmaps.
#include <QIcon>
#include <QImage>
#include <QString>

#include "kit/Types.h"

class CIcon {
public:
    QIcon icon;
    QImage big;    // 32 × 32
    QImage small;  // 16 × 16
};

namespace kit_detail {

struct BitmapData {
    QImage image;
};
// Bitmap resource ":/bitmap/<id>" as RGB32; null if there is none.
QImage ResourceBitmap(UINT nIDResource);

}  // namespace kit_detail
