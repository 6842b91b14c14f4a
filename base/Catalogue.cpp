// SPDX-License-Identifier: MIT
#include "base/Catalogue.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Picks the interface language and looks texts up in its gettext catalogue. ChooseLanguage lets
// PickLanguage choose among the catalogues under LocaleFolder and hands the result to
// UseCatalogue, which stores it in the two strings here. Activate turns them into process-wide
// gettext state, and ReapplyCatalogue repeats that step from the same strings. Tr and TrC test
// g_language on each call, so until UseCatalogue has run they give back the source texts.
std::string g_language;  // "" = the source texts, no lookup at all
std::string g_folder;

bool IsPlainC(const std::string& locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
}

// "pt_BR.UTF-8@euro" -> pt_BR@euro, pt_BR, pt@euro, pt: gettext's own fallbacks.
std::vector<std::string> Variants(std::string name) {
    // The modifier is cut first because it stands after the codeset: erasing from the dot on would
    // take it along.
    std::string modifier;
    if (const auto at = name.find('@'); at != std::string::npos) {
        modifier = name.substr(at);
        name.erase(at);
    }
    if (const auto dot = name.find('.'); dot != std::string::npos) name.erase(dot);
    std::vector<std::string> out;
    auto add = [&out](const std::string& v) {
        if (!v.empty() && v[0] != '@') out.push_back(v);
    };
    if (!modifier.empty()) add(name + modifier);
    add(name);
    if (const auto bar = name.find('_'); bar != std::string::npos) {
        const std::string language = name.substr(0, bar);
        if (!modifier.empty()) add(language + modifier);
        add(language);
    }
    return out;
}

void Activate() {
    if (g_language.empty()) return;
    // gettext consults LANGUAGE only under a locale other than C; the built-in
    // C.UTF-8 serves when the locale named in the environment is C or missing.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || IsPlainC(messages)) std::setlocale(LC_MESSAGES, "C.UTF-8");
    // Set once, before Qt starts its threads: applied again, the value is already there.
    const char* now = std::getenv("LANGUAGE");
    if (!now || g_language != now) setenv("LANGUAGE", g_language.c_str(), 1);
    bindtextdomain(i18n::kDomain, g_folder.c_str());
    bind_textdomain_codeset(i18n::kDomain, "UTF-8");
}

}  // namespace

const char* Tr(const char* msgid) {
    // gettext answers an empty msgid with the catalogue's header, so an empty text is returned
    // before the lookup.
    if (g_language.empty() || !msgid || !*msgid) return msgid;
    return dgettext(i18n::kDomain, msgid);
}

const char* TrC(const char* context, const char* msgid) {
    if (g_language.empty() || !msgid || !*msgid) return msgid;
    // The catalogue keys a text with context as "context\4text".
    thread_local std::string key;
    key.assign(context).append(1, '\4').append(msgid);
    const char* found = dgettext(i18n::kDomain, key.c_str());
    // dgettext returns its own argument when it finds nothing. The pointer comparison detects
    // that, and the caller gets the plain msgid instead of the key, whose buffer the next call on
    // this thread overwrites.
    return found == key.c_str() ? msgid : found;
}

namespace i18n {

std::string PickLanguage(const char* option, const LanguageSources& sources) {
    std::vector<std::string> wanted;
    if (option) {
        wanted.push_back(option);
    } else {
        std::string locale;
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = sources.variable(name);
            if (v && *v) {
                locale = v;
                break;
            }
        }
        // Tested before LANGUAGE is read, so a plain C locale means the source texts whatever that
        // list holds.
        if (IsPlainC(locale)) return {};
        if (const char* list = sources.variable("LANGUAGE"); list && *list) {
            const std::string all = list;
            // Empty entries are skipped: "de::en" gives "de" from 0 to 2, nothing at 3, "en" from
            // 4 to 6, and start 7 ends the loop.
            for (size_t start = 0; start <= all.size();) {
                const size_t end = std::min(all.find(':', start), all.size());
                if (end > start) wanted.push_back(all.substr(start, end - start));
                start = end + 1;
            }
        }
        wanted.push_back(locale);
    }
    for (const std::string& w : wanted) {
        if (IsPlainC(w)) return {};
        for (const std::string& v : Variants(w)) {
            // Russian needs no catalogue, so it ends the search: "de:ru:en" without a German
            // catalogue gives "", not "en". The "_" and "@" tests keep a code such as "rue" from
            // counting as Russian.
            if (v == "ru" || v.rfind("ru_", 0) == 0 || v.rfind("ru@", 0) == 0) return {};
            if (sources.hasCatalogue(v)) return v;
        }
    }
    return sources.hasCatalogue("en") ? "en" : "";
}

std::string LocaleFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path dir = program.parent_path();
        for (const fs::path& candidate : {dir.parent_path() / "share" / "locale", dir.parent_path() / "locale"}) {
            // The English catalogue is the probe: a folder without it is passed over even if it
            // holds other languages. With ec a failed check does not throw.
            if (fs::exists(candidate / "en" / "LC_MESSAGES" / (std::string(kDomain) + ".mo"), ec))
                return candidate.string();
        }
    }
    return "/usr/share/locale";
}

std::string ChooseLanguage(const char* option) {
    // Takes on the environment's locale first, because Activate later inspects LC_MESSAGES and
    // replaces it only when it is plain C.
    std::setlocale(LC_ALL, "");
    const std::string folder = LocaleFolder();
    LanguageSources sources{
        [](const char* name) { return std::getenv(name); },
        [&folder](const std::string& language) {
            std::error_code ec;
            return fs::exists(fs::path(folder) / language / "LC_MESSAGES" / (std::string(kDomain) + ".mo"), ec);
        },
    };
    const std::string language = PickLanguage(option, sources);
    UseCatalogue(folder, language);
    return language;
}

void UseCatalogue(const std::string& folder, const std::string& language) {
    g_folder = folder;
    g_language = language;
    Activate();
    // gettext caches lookups; a new binding or language makes it look again.
    textdomain(textdomain(nullptr));
}

void ReapplyCatalogue() { Activate(); }

const std::string& CurrentLanguage() { return g_language; }

}  // namespace i18n
