// SPDX-License-Identifier: MIT
#pragma once
// Virtual-key codes, for the keys that windows read, that do not depend on the
// keyboard layout.
#include <QString>

#include "kit/Types.h"

namespace kit_detail {
// From a Qt key, its native scan code when the platform gives a usable one
// (X11: the keycode of a letter or digit key), and the typed text. Cyrillic
// letters of the standard Russian layout map to the Latin key at the same
// position; a keypad digit is VK_NUMPAD0 + digit. 0 for a key no window reads.
UINT VirtualKey(int qtKey, quint32 nativeScanCode, const QString& text, bool scanCodeIsX11, bool keypad = false);
}  // namespace kit_detail
