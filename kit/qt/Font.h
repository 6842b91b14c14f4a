// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the Qt side of fonts.
#include <QFont>

#include "kit/Dc.h"

namespace kit_detail {

struct FontData {
    QFont font;
    int ascent = 0, descent = 0, avgWidth = 0, maxWidth = 0, weight = 400;
    int id = 0;  // one per resolved request; keys the shaped-text cache
};
const CFont* DefaultFont();
// The same object, not yet made: selecting fonts hands it back as the one that was
// selected, which must not cost the font itself, most often never drawn with.
const CFont* DefaultFontObject();
QFont ControlFont();

}  // namespace kit_detail
