// SPDX-License-Identifier: MIT
#include "kit/qt/KeyMap.h"

#include <QList>
#include <Qt>
#include <string_view>
#include <utility>

namespace kit_detail {
namespace {

// The digit and letter rows, by the evdev code of each row's first key, with the
// letters that the Russian ЙЦУКЕН layout puts on the same keys.
struct Row {
    int firstCode;
    std::string_view latin;
    std::u32string_view russian;
};
constexpr Row kRows[] = {
    {2, "1234567890", U""},
    {16, "QWERTYUIOP", U"ЙЦУКЕНГШЩЗ"},
    {30, "ASDFGHJKL", U"ФЫВАПРОЛД"},
    {44, "ZXCVBNM", U"ЯЧСМИТЬ"},
};

// The other keys that windows read.
constexpr std::pair<int, UINT> kKeys[] = {
    {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},       {Qt::Key_Right, VK_RIGHT},  {Qt::Key_Down, VK_DOWN},
};

// 0 (no keycode) and the codes X never sends lie outside the rows.
UINT FromX11Keycode(quint32 keycode) {
    const int code = int(keycode) - 8;  // X adds 8 to the evdev code
    for (const Row& r : kRows)
        if (code >= r.firstCode && code < r.firstCode + int(r.latin.size()))
            return UINT(r.latin[size_t(code - r.firstCode)]);
    return 0;
}

UINT FromCharacter(char32_t c) {
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    if (c >= 0x0430 && c <= 0x044F) c -= 0x20;  // Cyrillic lower → upper case
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return UINT(c);
    for (const Row& r : kRows)
        if (const size_t i = r.russian.find(c); i != r.russian.npos) return UINT(r.latin[i]);
    return 0;
}

}  // namespace

UINT VirtualKey(int qtKey, quint32 nativeScanCode, const QString& text, bool scanCodeIsX11, bool keypad) {
    // With NumLock on the keypad types digits, which are keys of their own.
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + UINT(qtKey - Qt::Key_0);
    if (UINT vk = scanCodeIsX11 ? FromX11Keycode(nativeScanCode) : 0) return vk;
    for (const auto& [key, vk] : kKeys)
        if (key == qtKey) return vk;
    // Qt's keys for characters are their code points; its other keys lie above them.
    if (UINT vk = FromCharacter(char32_t(qtKey))) return vk;
    // A non-empty string has at least one code point.
    if (!text.isEmpty()) return FromCharacter(char32_t(text.toUcs4().front()));
    return 0;
}

}  // namespace kit_detail
