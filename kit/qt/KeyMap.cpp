// SPDX-License-Identifier: MIT
#include "kit/qt/KeyMap.h"

#include <QList>
#include <Qt>
#include <string>

namespace kit_detail {
namespace {

constexpr UINT VK_OEM_1 = 0xBA;       // ;
constexpr UINT VK_OEM_COMMA = 0xBC;   // ,
constexpr UINT VK_OEM_PERIOD = 0xBE;  // .
constexpr UINT VK_OEM_3 = 0xC0;       // `
constexpr UINT VK_OEM_4 = 0xDB;       // [
constexpr UINT VK_OEM_6 = 0xDD;       // ]
constexpr UINT VK_OEM_7 = 0xDE;       // '

// Russian ЙЦУКЕН layout, upper-case letters А..Я (U+0410..U+042F) → the key.
constexpr UINT kCyrillic[32] = {
    'F',            // А
    VK_OEM_COMMA,   // Б
    'D',            // В
    'U',            // Г
    'L',            // Д
    'T',            // Е
    VK_OEM_1,       // Ж
    'P',            // З
    'B',            // И
    'Q',            // Й
    'R',            // К
    'K',            // Л
    'V',            // М
    'Y',            // Н
    'J',            // О
    'G',            // П
    'H',            // Р
    'C',            // С
    'N',            // Т
    'E',            // У
    'A',            // Ф
    VK_OEM_4,       // Х
    'W',            // Ц
    'X',            // Ч
    'I',            // Ш
    'O',            // Щ
    VK_OEM_6,       // Ъ
    'S',            // Ы
    'M',            // Ь
    VK_OEM_7,       // Э
    VK_OEM_PERIOD,  // Ю
    'Z',            // Я
};

UINT FromCharacter(char32_t c) {
    if (c >= 'a' && c <= 'z') return UINT(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return UINT(c);
    if (c >= '0' && c <= '9') return UINT(c);
    if (c >= 0x0430 && c <= 0x044F) c -= 0x20;  // lower → upper case
    if (c >= 0x0410 && c <= 0x042F) return kCyrillic[c - 0x0410];
    if (c == 0x0401 || c == 0x0451) return VK_OEM_3;  // Ё
    return 0;
}

}  // namespace

UINT VirtualKeyFromX11Keycode(quint32 keycode) {
    // evdev codes of the letter and digit rows; X adds 8.
    static const char* const rows[] = {
        "1234567890",  // evdev 2..11
        "QWERTYUIOP",  // 16..25
        "ASDFGHJKL",   // 30..38
        "ZXCVBNM",     // 44..50
    };
    static const int starts[] = {2, 16, 30, 44};
    if (keycode < 8) return 0;
    const int code = int(keycode) - 8;
    for (int r = 0; r < 4; ++r) {
        const int len = int(std::char_traits<char>::length(rows[r]));
        if (code >= starts[r] && code < starts[r] + len) return UINT(rows[r][code - starts[r]]);
    }
    return 0;
}

UINT VirtualKey(int qtKey, quint32 nativeScanCode, const QString& text, bool scanCodeIsX11, bool keypad) {
    // With NumLock on the keypad types digits, which are keys of their own.
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + UINT(qtKey - Qt::Key_0);
    if (scanCodeIsX11 && nativeScanCode != 0) {
        if (UINT vk = VirtualKeyFromX11Keycode(nativeScanCode)) return vk;
    }
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK_F1 + UINT(qtKey - Qt::Key_F1);
    if (qtKey > 0 && qtKey < 0x110000) {
        if (UINT vk = FromCharacter(char32_t(qtKey))) return vk;
    }
    if (!text.isEmpty()) {
        const QList<uint> ucs4 = text.toUcs4();
        if (!ucs4.isEmpty()) return FromCharacter(char32_t(ucs4.front()));
    }
    return 0;
}

}  // namespace kit_detail
