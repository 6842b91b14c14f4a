// SPDX-License-Identifier: MIT
// The interface text type holds UTF-8; Windows-1251 is met at the file boundary.
#include <gtest/gtest.h>

#include <string>

#include "base/Text.h"

TEST(Text, EveryWindows1251ByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const CString text = CString::FromCp1251(all);
    EXPECT_EQ(text.ToCp1251(), all);
    EXPECT_EQ(text.GetLength(), 256);
    EXPECT_EQ(CString::FromCp1251("\xC7\xED\xE0\xE9\xEA\xE0 \xA8\xB8 \x88"), CString("Знайка Ёё €"));
}

TEST(Text, WhatTheCodePageLacksAndMalformedInput) {
    struct Case {
        const char* utf8;
        const char16_t* utf16;  // as the archive's wide form and Qt hold it
        const char* cp1251;
        int length;
    } const cases[] = {
        {"Łódź", u"Łódź", "??d?", 4},
        {"Ёжик", u"Ёжик", "\xA8\xE6\xE8\xEA", 4},
        {"漢字", u"漢字", "??", 2},
        {"a😀b", u"a😀b", "a?b", 3},
        {"", u"", "", 0},
    };
    for (const Case& c : cases) {
        const CString s(c.utf8);
        EXPECT_EQ(s.ToCp1251(), c.cp1251) << c.utf8;
        EXPECT_EQ(s.GetLength(), c.length) << c.utf8;
        EXPECT_EQ(CString::FromUtf16(c.utf16), s) << c.utf8;
    }
    // Malformed UTF-8 (a cut sequence, an overlong form, a lone surrogate) becomes U+FFFD.
    EXPECT_EQ(CString::FromUtf8("a\xD0"), CString("a\xEF\xBF\xBD"));
    EXPECT_EQ(CString::FromUtf8("\xC0\xAF"), CString("\xEF\xBF\xBD\xEF\xBF\xBD"));
    EXPECT_EQ(CString::FromUtf8("\xED\xA0\x80x"), CString("\xEF\xBF\xBDx"));
    EXPECT_EQ(CString::FromUtf16(u"\xD800z"), CString("\xEF\xBF\xBDz"));
}
