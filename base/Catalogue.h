// SPDX-License-Identifier: MIT
#pragma once
// The message catalogue (GNU gettext, domain "tilvara"). The sources write the
// Russian texts; they are what Tr gives back when no translation is in use.
#include <functional>
#include <string>

// Marks a text for the catalogue where it is looked up later (templates, tables).
#define N_(text) text

// The text in the chosen language. Tr("…") and TrC("context", "…") are what
// xgettext extracts (po/update-pot.sh).
const char* Tr(const char* msgid) __attribute__((format_arg(1)));
// For a text whose translation depends on where it stands (a single letter).
const char* TrC(const char* context, const char* msgid) __attribute__((format_arg(2)));

namespace i18n {

inline constexpr const char* kDomain = "tilvara";

// What the choice reads; the real ones are the process's environment and files.
struct LanguageSources {
    std::function<const char*(const char*)> variable;      // getenv
    std::function<bool(const std::string&)> hasCatalogue;  // a language's .mo exists
};

// The catalogue to use: "" for the Russian source texts, else the folder name of
// a language under the locale folder ("en", "pt_BR"). `option` is --language's
// value, or null. Without it the locale decides as gettext's own order has it:
// LC_ALL, LC_MESSAGES, LANG name the locale, and under a locale other than C or
// POSIX the LANGUAGE list comes first. A language with no catalogue gives way to
// the next; when none has one, English if it is there.
std::string PickLanguage(const char* option, const LanguageSources& sources);

// Where the catalogues are: share/locale beside the program's folder when
// installed, or the build folder's locale/ (the program is in its ui/).
std::string LocaleFolder();

// Picks the language for this process and opens its catalogue. Returns the pick.
std::string ChooseLanguage(const char* option);
// Uses `language`'s catalogue from `folder` ("" language: the source texts).
void UseCatalogue(const std::string& folder, const std::string& language);
// Applies the choice again after something reset the C library's locale
// (Qt's start does).
void ReapplyCatalogue();
// The language in use ("" while the source texts are shown).
const std::string& CurrentLanguage();

}  // namespace i18n
