// SPDX-License-Identifier: MIT
#include "ui/main/CommandLine.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <utility>

#include "base/Catalogue.h"

#ifndef TILVARA_VERSION
#error "TILVARA_VERSION is set by the build"
#endif

namespace {

// Taken from what Qt 6.4 removes from argv as it starts.
constexpr QtOption kQtOptions[] = {
    {"platform", true, false},
    {"platformpluginpath", true, false},
    {"platformtheme", true, false},
    {"plugin", true, false},
    {"qwindowgeometry", true, false},
    {"qwindowtitle", true, false},
    {"qwindowicon", true, false},
    {"session", true, false},
    {"style", true, false},
    {"stylesheet", true, false},
    {"qmljsdebugger", true, false},
    {"reverse", false, false},
    {"widgetcount", false, false},
    {"testability", false, false},
    {"qdevel", false, false},
    {"qdebug", false, false},
    {"geometry", true, true},
    {"title", true, true},
    {"icon", true, true},
    {"display", true, true},
    {"name", true, true},
    {"visual", true, true},
    {"nograb", false, true},
    {"dograb", false, true},
};
// The "=" belongs to the prefix: "style=x" matches, "styles" does not. The bare names are in
// kQtOptions, where the value is the next argument.
constexpr const char* kQtJoined[] = {"style=", "stylesheet=", "qmljsdebugger="};

// Takes the name without its dashes and compares it whole, so "style=x" finds nothing here. The
// result points into the static table; null means unknown.
const QtOption* FindQtOption(const char* name) {
    for (const QtOption& o : kQtOptions)
        if (std::strcmp(name, o.name) == 0) return &o;
    return nullptr;
}

bool IsJoinedQtOption(const char* name) {
    for (const char* prefix : kQtJoined)
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

// A terminal message with the argument put in its place.
std::string Naming(const char* format, const std::string& arg) {
    // The first call only measures, the second writes. For "unknown option '%s'" and "-x" n is 19,
    // and the second call gets 20 to fit the terminating null. A negative n, an error, yields an
    // empty string. The format, translated or not, must hold exactly one %s.
    const int n = std::snprintf(nullptr, 0, format, arg.c_str());
    std::string out(n > 0 ? size_t(n) : 0, '\0');
    std::snprintf(out.data(), out.size() + 1, format, arg.c_str());
    return out;
}

}  // namespace

// Walks the arguments by the same rules as ParseCommandLine but reports no errors: whatever it
// does not know it passes over. The result points into argv and is not a copy; "--language=" gives
// an empty string, not null.
const char* LanguageOption(int argc, const char* const* argv) {
    const char* found = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0) break;
        if (std::strncmp(arg, "--language=", 11) == 0) {
            found = arg + 11;
            continue;
        }
        // The value of a Qt option is Qt's, as ParseCommandLine reads it.
        if (arg[0] != '-' || !arg[1]) continue;
        const QtOption* option = FindQtOption(arg + (arg[1] == '-' ? 2 : 1));
        // In "-title --language=ru" the second argument is the window title and must not choose
        // the language. If the option comes last, i passes argc and the loop ends without reading
        // further.
        if (option && option->takesValue) ++i;
    }
    return found;
}

std::span<const QtOption> QtOptions() { return kQtOptions; }

// Reads left to right and stops at the first argument that decides: "--help --bogus" gives Help,
// "--bogus --help" gives Wrong. A Qt option's value is skipped, so "-title --help" still runs the
// game.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
    auto answer = [](CommandLine::Action action, std::string problem = {}) {
        return CommandLine{action, std::move(problem)};
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return answer(CommandLine::Help);
        if (arg == "--version") return answer(CommandLine::Version);
        if (arg == "--") {
            // The end of the options; the game takes no other argument.
            if (i + 1 == argc) break;
            return answer(CommandLine::Wrong, Naming(Tr("unexpected argument '%s'"), argv[i + 1]));
        }
        // Catches the empty string and a lone "-" as well, so arg[1] exists for the lines below.
        if (arg.size() < 2 || arg[0] != '-')
            return answer(CommandLine::Wrong, Naming(Tr("unexpected argument '%s'"), arg));
        if (arg.rfind("--language=", 0) == 0) {
            // Only an empty value is refused here; LanguageOption fetches the value itself.
            // "--language" without "=" falls through and ends as an unknown option.
            if (arg.size() == 11) return answer(CommandLine::Wrong, Naming(Tr("option '%s' needs a value"), arg));
            continue;
        }
        // Qt reads "--name" as "-name".
        const char* name = argv[i] + (arg[1] == '-' ? 2 : 1);
        // Must come before the lookup, which compares whole names and would call "-style=x"
        // unknown.
        if (IsJoinedQtOption(name)) continue;
        const QtOption* option = FindQtOption(name);
        if (!option) return answer(CommandLine::Wrong, Naming(Tr("unknown option '%s'"), arg));
        if (option->takesValue) {
            if (i + 1 >= argc) return answer(CommandLine::Wrong, Naming(Tr("option '%s' needs a value"), arg));
            ++i;  // the value, whatever it looks like, is Qt's
        }
    }
    return answer(CommandLine::Run);
}

// Handed to Tr as one string, so a catalogue entry has to match the whole text.
std::string UsageText() {
    return Tr(
        "Usage: tilvara [OPTION]...\n"
        "Tilvara, a sliding-tile puzzle with a Russian interface: slide the shuffled\n"
        "tiles of a 3 x 3 to 10 x 10 board back into order in few moves and seconds.\n"
        "\n"
        "The game keeps its leaderboard (Results.RES) and up to eight parked games\n"
        "(Game1.GM ... Game8.GM) in the folder GamesFiles under the directory it is\n"
        "started in, and creates that folder when it is missing. The menu entry starts\n"
        "it through tilvara-launcher in $XDG_DATA_HOME/tilvara (~/.local/share/tilvara).\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this help and exit\n"
        "      --version  show the name and version and exit\n"
        "      --language=LANG\n"
        "                 show the game in language LANG (en, ru, ...) instead of\n"
        "                 the locale's; ru or C gives the Russian texts\n"
        "Qt's standard options, such as -platform and -display, are accepted; -style\n"
        "and -reverse change nothing, as the game draws its windows itself.\n"
        "The manual page is tilvara(6).\n");
}

// TILVARA_VERSION must be a quoted string, since it is joined to the literals beside it. This text
// does not go through Tr.
std::string VersionText() {
    return "tilvara " TILVARA_VERSION
           "\n"
           "Copyright (c) 2026 The Tilvara developers\n"
           "Released under the MIT licence.\n";
}

int AnswerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action) {
    // Cannot be taken for an exit status: the other paths return 0, 1 or 2.
    case CommandLine::Run: return -1;
    // The flush comes before the test of the stream, so output that could not be written, as on a
    // full disk, ends in status 1.
    case CommandLine::Help: out << UsageText() << std::flush; return out ? 0 : 1;
    case CommandLine::Version: out << VersionText() << std::flush; return out ? 0 : 1;
    case CommandLine::Wrong: break;
    }
    // The problem comes first, then the usage, all on err, which leaves out empty for a program
    // reading it.
    err << "tilvara: " << line.problem << "\n" << UsageText() << std::flush;
    return 2;
}
