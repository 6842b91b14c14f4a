// SPDX-License-Identifier: MIT
#include "ui/dialogs/HelpPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 25;
constexpr std::size_t kMaxChars = 73;

struct Page {
    const char* name;
    const char* const* lines;
};

// Each page as its line slots, split from the one text the catalogue holds.
std::vector<const char*> Slots(const char* page) {
    static std::vector<std::vector<std::string>> keep;
    keep.push_back(PageLines(page));
    std::vector<const char*> out;
    for (const std::string& line : keep.back()) out.push_back(line.c_str());
    out.resize(std::max<size_t>(out.size(), kLines), "");  // slots to read; the count is checked below
    return out;
}
const std::vector<const char*> kRulesSlots = Slots(kHelpRulesText), kControlsSlots = Slots(kHelpControlsText);
const char* const* const kHelpRules = kRulesSlots.data();
const char* const* const kHelpControls = kControlsSlots.data();

const Page kPages[] = {{"rules", kHelpRules}, {"controls", kHelpControls}};

// Code points of a UTF-8 string, or nothing if it is malformed.
std::optional<std::u32string> decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + extra >= s.size())) return std::nullopt;
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        out += cp;
        i += extra + 1;
    }
    return out;
}

// What Windows-1251 can hold above ASCII: its upper half minus the unused 0x98.
bool inWindows1251(char32_t cp) {
    static const std::set<char32_t> upper = {
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
        0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x2122, 0x0459,
        0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
        0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491,
        0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
    return (cp >= 0x20 && cp < 0x7F) || (cp >= 0x0410 && cp <= 0x044F) || upper.count(cp) != 0;
}

std::size_t leadingBlanks(const std::string& s) { return std::min(s.find_first_not_of(' '), s.size()); }

bool isLetter(char32_t cp) {
    return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') || (cp >= 0x0410 && cp <= 0x044F) || cp == 0x0451 ||
           cp == 0x0401;
}

bool isLowerCyrillic(char32_t cp) { return (cp >= 0x0430 && cp <= 0x044F) || cp == 0x0451; }

TEST(HelpPages, EachPageIsItsTwentyFiveLines) {
    EXPECT_EQ(PageLines(kHelpRulesText).size(), size_t(kLines));
    EXPECT_EQ(PageLines(kHelpControlsText).size(), size_t(kLines));
}

TEST(HelpPages, EveryLineFitsTheWindowAndWindows1251) {
    for (const Page& page : kPages) {
        for (int i = 0; i < kLines; ++i) {
            SCOPED_TRACE(std::string(page.name) + " line " + std::to_string(i));
            ASSERT_NE(page.lines[i], nullptr);
            const std::string line = page.lines[i];
            const auto text = decode(line);
            ASSERT_TRUE(text.has_value()) << "not valid UTF-8";
            EXPECT_LE(text->size(), kMaxChars);
            for (char32_t cp : *text) EXPECT_TRUE(inWindows1251(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
            if (!line.empty()) {
                EXPECT_NE(line.back(), ' ') << "trailing blank";
            }
        }
    }
}

TEST(HelpPages, EmptySlotsAndHeadings) {
    std::vector<int> empty1, empty2;
    for (int i = 0; i < kLines; ++i) {
        if (*kHelpRules[i] == '\0') empty1.push_back(i);
        if (*kHelpControls[i] == '\0') empty2.push_back(i);
    }
    EXPECT_EQ(empty1, (std::vector<int>{0, 2, 12, 24}));
    EXPECT_TRUE(empty2.empty());
    EXPECT_STREQ(kHelpRules[1], "     ПРАВИЛА ИГРЫ");
    EXPECT_STREQ(kHelpControls[0], "     УПРАВЛЕНИЕ ИГРОЙ");
}

// A paragraph opens on its own slot with its indent; every other text line is
// a continuation and starts flush left, so a paragraph that ran long or short
// shows up as a wrongly indented line.
TEST(HelpPages, ParagraphsStartOnTheirSlots) {
    struct Case {
        const Page& page;
        std::vector<std::pair<int, std::size_t>> starts;  // line, indent
        std::set<int> headings;
    };
    const Case cases[] = {
        {kPages[0], {{3, 5}, {5, 5}, {7, 5}, {9, 5}, {13, 5}, {15, 4}, {17, 4}, {20, 4}}, {1}},
        {kPages[1], {{1, 5}, {3, 5}, {7, 5}, {9, 5}, {14, 5}, {16, 5}, {20, 5}, {23, 5}}, {0}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < kLines; ++i) {
            const std::string line = c.page.lines[i];
            if (line.empty() || c.headings.count(i)) continue;
            SCOPED_TRACE(std::string(c.page.name) + " line " + std::to_string(i));
            const auto start = std::find_if(c.starts.begin(), c.starts.end(), [i](auto& s) { return s.first == i; });
            EXPECT_EQ(leadingBlanks(line), start == c.starts.end() ? 0 : start->second);
        }
    }
    // The numbered rules keep their numbers.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(std::string(kHelpRules[1 + 2 * n]).rfind("     " + std::to_string(n) + ". ", 0), 0u) << n;
}

// A hyphen at a line end splits a word, so letters must stand on both sides
// and the word must go on in lower case on the next line of the same paragraph.
TEST(HelpPages, HyphenatedWordsContinueOnTheNextLine) {
    for (const Page& page : kPages) {
        for (int i = 0; i < kLines; ++i) {
            const auto text = *decode(page.lines[i]);
            if (text.empty() || text.back() != U'-') continue;
            SCOPED_TRACE(std::string(page.name) + " line " + std::to_string(i));
            ASSERT_GE(text.size(), 2u);
            EXPECT_TRUE(isLetter(text[text.size() - 2]));
            ASSERT_LT(i + 1, kLines);
            const auto next = *decode(page.lines[i + 1]);
            ASSERT_FALSE(next.empty());
            EXPECT_TRUE(isLowerCyrillic(next.front()));
        }
    }
}

// The controls page names the menu items as the main window's menu has them.
TEST(HelpPages, ControlsNameTheMenuItems) {
    const std::pair<int, const char*> cases[] = {
        {1, "\"ПОЛЕ\" меню \"ИГРА\""},       {3, "\"ВЫБРАТЬ\" меню \"ПАРАМЕТРЫ\""}, {7, "\"ИГРА\" меню \"ИГРА\""},
        {9, "\"РЕЗУЛЬТАТЫ\" меню \"ИГРА\""}, {14, "\"СКРЫТЬ\" меню \"ИГРА\""},
    };
    for (const auto& [line, item] : cases)
        EXPECT_NE(std::string(kHelpControls[line]).find(item), std::string::npos) << line;
}

// The controls page names every key the main window takes, each beside its command.
TEST(HelpPages, ControlsNameTheKeys) {
    const std::pair<int, const char*> cases[] = {
        {1, "клавиша F"},  {3, "клавиша C"}, {7, "клавиша G"}, {9, "клавиша S"},
        {14, "клавиша H"}, {8, "стрелка"},   {15, "Enter"},    {15, "Esc"},
    };
    for (const auto& [line, key] : cases)
        EXPECT_NE(std::string(kHelpControls[line]).find(key), std::string::npos) << line << " " << key;
}

}  // namespace
