// SPDX-License-Identifier: MIT
// Which catalogue the environment or --language picks, and what Tr gives with it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "base/Catalogue.h"

namespace {

// Checks the language choice against made-up settings, then the translation calls against
// catalogues built for the tests. Each Case goes through Pick, which wraps its map and its set in
// the two callbacks PickLanguage asks, so these rows do not depend on the machine's own locale.
// The second test sets the catalogue that Tr and TrC share, so its steps depend on their order,
// and it ends by going back to the source texts.
struct Case {
    const char* why;
    // Null where no option is given, so that the result rests on env alone.
    const char* option;
    // A name left out reads as null, while one set to "" reads as an empty string; the row with an
    // empty LC_ALL expects both to be passed over.
    std::map<std::string, std::string> env;
    std::set<std::string> catalogues;
    // Empty means the source texts, which are Russian; "ru", "C" and an empty set of catalogues
    // all lead there.
    std::string expected;
};

const std::set<std::string> kShipped = {"en"};

std::string Pick(const Case& c) {
    // The pointer handed out points into c.env, so c has to outlive the PickLanguage call; both
    // lambdas hold it by reference.
    i18n::LanguageSources sources{
        [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        },
        [&c](const std::string& language) { return c.catalogues.count(language) > 0; },
    };
    return i18n::PickLanguage(c.option, sources);
}

}  // namespace

TEST(Language, TheLocaleOrderTheOptionAndTheFallbacks) {
    const Case cases[] = {
        {"no locale at all", nullptr, {}, kShipped, ""},
        {"C", nullptr, {{"LANG", "C"}}, kShipped, ""},
        {"POSIX", nullptr, {{"LC_ALL", "POSIX"}}, kShipped, ""},
        {"C.UTF-8", nullptr, {{"LANG", "C.UTF-8"}}, kShipped, ""},
        {"English", nullptr, {{"LANG", "en_US.UTF-8"}}, kShipped, "en"},
        {"British English", nullptr, {{"LANG", "en_GB.UTF-8"}}, kShipped, "en"},
        {"German has no catalogue", nullptr, {{"LANG", "de_DE.UTF-8"}}, kShipped, "en"},
        {"Russian is the source", nullptr, {{"LANG", "ru_RU.UTF-8"}}, kShipped, ""},
        {"LC_ALL before LANG", nullptr, {{"LC_ALL", "ru_RU.UTF-8"}, {"LANG", "en_US.UTF-8"}}, kShipped, ""},
        {"LC_ALL before LC_MESSAGES",
         nullptr,
         {{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}},
         kShipped,
         "en"},
        {"LC_MESSAGES before LANG", nullptr, {{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, kShipped, "en"},
        {"LANGUAGE first", nullptr, {{"LANGUAGE", "en"}, {"LANG", "ru_RU.UTF-8"}}, kShipped, "en"},
        {"LANGUAGE's next entry", nullptr, {{"LANGUAGE", "de:ru"}, {"LANG", "de_DE.UTF-8"}}, kShipped, ""},
        {"LANGUAGE is ignored under C", nullptr, {{"LANGUAGE", "en"}, {"LANG", "C"}}, kShipped, ""},
        {"LANGUAGE is ignored without a locale", nullptr, {{"LANGUAGE", "en"}}, kShipped, ""},
        {"an empty variable is unset", nullptr, {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, kShipped, "en"},
        {"country first", nullptr, {{"LANG", "pt_BR.UTF-8"}}, {"en", "pt", "pt_BR"}, "pt_BR"},
        {"then the language", nullptr, {{"LANG", "pt_BR.UTF-8"}}, {"en", "pt"}, "pt"},
        {"a modifier", nullptr, {{"LANG", "sr_RS.UTF-8@latin"}}, {"en", "sr@latin", "sr"}, "sr@latin"},
        {"no catalogue installed", nullptr, {{"LANG", "en_US.UTF-8"}}, {}, ""},
        {"no catalogue, German", nullptr, {{"LANG", "de_DE.UTF-8"}}, {}, ""},
        {"the option over the locale", "en", {{"LANG", "ru_RU.UTF-8"}}, kShipped, "en"},
        {"the option under C", "en", {{"LANG", "C"}}, kShipped, "en"},
        {"the option asks for Russian", "ru", {{"LANG", "en_US.UTF-8"}}, kShipped, ""},
        {"the option asks for C", "C", {{"LANG", "en_US.UTF-8"}}, kShipped, ""},
        {"the option names a language without a catalogue", "de", {}, kShipped, "en"},
        {"the option with a country", "en_US.UTF-8", {}, kShipped, "en"},
    };
    for (const Case& c : cases) EXPECT_EQ(Pick(c), c.expected) << c.why;
}

TEST(Catalogue, TranslatesThroughTheChosenCatalogueOrGivesTheSource) {
    const char* const quit = "&Выход";
    i18n::UseCatalogue(TILVARA_LOCALE_BUILD_DIR, "en");
    EXPECT_STREQ(Tr(quit), "&Quit");
    EXPECT_STREQ(TrC("command button: board", "П"), "F");
    EXPECT_STREQ(TrC("command button: hide", "С"), "H");
    // A text or a context the catalogue does not hold comes back as it is.
    const char* const unknown = "Нет такого текста";
    // EXPECT_EQ on two char pointers compares addresses, so Tr has to return the very pointer it
    // was given, not a copy.
    EXPECT_EQ(Tr(unknown), unknown);
    EXPECT_STREQ(TrC("no such context", "П"), "П");
    EXPECT_STREQ(Tr("П"), "П");

    i18n::UseCatalogue(TILVARA_PSEUDO_LOCALE_DIR, "xx");
    // The filter in pseudo.cpp leaves '&' alone and maps В, U+0412, to 0x100 + 2 * 2 = U+0104,
    // which is Ą.
    EXPECT_STREQ(Tr(quit), "[&Ąķīĝĉ]");

    i18n::UseCatalogue("", "");
    EXPECT_EQ(Tr(quit), quit);
    EXPECT_EQ(TrC("command button: board", "П"), std::string("П"));
}
