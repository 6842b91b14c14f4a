// SPDX-License-Identifier: MIT
#pragma once
// Virtual-key codes that do not depend on the keyboard layout.
#include <QString>

#include "kit/Types.h"

namespace kit_detail {
// X11 keycode (evdev code + 8) of a letter or digit key → 'A'..'Z' / '0'..'9', else 0.
UINT VirtualKeyFromX11Keycode(quint32 keycode);
// From a Qt key, its native scan code when the platform gives a usable one
// (X11), and the typed text. Cyrillic letters of the standard Russian layout
// map to the Latin key at the same position; a keypad digit is VK_NUMPAD0 + digit.
// 0 if the key has no code.
UINT VirtualKey(int qtKey, quint32 nativeScanCode, const QString& text, bool scanCodeIsX11, bool keypad = false);
}  // namespace kit_detail
