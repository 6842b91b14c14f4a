// SPDX-License-Identifier: MIT
// A pseudo-translation for tests, as msgfilter's filter: each text (on stdin) is
// bracketed and its letters replaced by Latin letters that Windows-1251 lacks,
// so a test sees at once which texts did not come from the catalogue, whether
// longer texts fit, and whether such letters draw. Printf conversions, the
// '&' of a mnemonic and a menu item's accelerator after a tab stay as they are.
#include <iostream>
#include <iterator>
#include <string>

#include "base/Text.h"

namespace {

// ASCII letters that Latin Extended-A has an accented form of; others stay.
char32_t Accented(char32_t c) {
    static const char32_t kUpper[26] = {0x100, 'B',   0x106, 0x10E, 0x112, 'F',   0x11C, 0x124, 0x128,
                                        0x134, 0x136, 0x139, 'M',   0x143, 0x14C, 'P',   'Q',   0x154,
                                        0x15A, 0x164, 0x16A, 'V',   0x174, 'X',   0x176, 0x179};
    if (c >= 'A' && c <= 'Z') return kUpper[c - 'A'];
    if (c >= 'a' && c <= 'z') {
        const char32_t u = kUpper[c - 'a'];
        return u < 0x80 ? c : u + 1;  // each accented capital is followed by its small letter
    }
    // Cyrillic: А…Я and а…я onto U+0100…U+017F, capitals on even points.
    if (c >= 0x410 && c <= 0x42F) return 0x100 + 2 * (c - 0x410);
    if (c >= 0x430 && c <= 0x44F) return 0x101 + 2 * (c - 0x430);
    if (c == 0x401) return 0x150;
    if (c == 0x451) return 0x151;
    return c;
}

bool IsConversionEnd(char32_t c) {
    return std::u32string_view(U"diouxXeEfgGcsp%").find(c) != std::u32string_view::npos;
}

}  // namespace

int main() {
    const std::string in((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    const std::u32string text = Utf8ToUtf32(in);
    // Blanks and line ends at either end stay outside the brackets.
    size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\n')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\n')) --last;
    std::u32string out = text.substr(0, first);
    if (first < last) out += U'[';
    for (size_t i = first; i < last; ++i) {
        const char32_t c = text[i];
        if (c == '\t') {  // an accelerator: as it stands
            out += text.substr(i, last - i);
            break;
        }
        if (c == '%') {
            size_t j = i + 1;
            while (j < last && !IsConversionEnd(text[j])) ++j;
            out += text.substr(i, j + 1 - i);
            i = j;
            continue;
        }
        out += Accented(c);
    }
    if (first < last) out += U']';
    out += text.substr(last);
    std::cout << Utf32ToUtf8(out);
    return 0;
}
