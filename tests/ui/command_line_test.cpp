// SPDX-License-Identifier: MIT
// The command line: --help and --version, wrong arguments, and Qt's own
// options passed on as Qt reads them.
#include <gtest/gtest.h>

#include <QApplication>
#include <sstream>
#include <string>
#include <vector>

#include "ui/main/CommandLine.h"

namespace {

struct Args {
    std::vector<std::string> words;
    std::vector<char*> argv;
    explicit Args(std::vector<std::string> w) : words(std::move(w)) {
        words.insert(words.begin(), "tilvara");
        for (auto& s : words) argv.push_back(s.data());
        argv.push_back(nullptr);
    }
    int argc() const { return int(words.size()); }
};

CommandLine Parse(std::vector<std::string> words) {
    Args a(std::move(words));
    return ParseCommandLine(a.argc(), a.argv.data());
}

struct Case {
    std::vector<std::string> args;
    CommandLine::Action action;
    const char* problem;  // a part of the message, for Wrong
};

const Case kCases[] = {
    {{}, CommandLine::Run, ""},
    {{"--help"}, CommandLine::Help, ""},
    {{"-h"}, CommandLine::Help, ""},
    {{"--version"}, CommandLine::Version, ""},
    // The first that decides wins, read from the left.
    {{"--version", "--bogus"}, CommandLine::Version, ""},
    {{"--bogus", "--help"}, CommandLine::Wrong, "unknown option '--bogus'"},
    {{"-platform", "xcb", "--help"}, CommandLine::Help, ""},
    // A Qt option's value is Qt's, whatever it looks like.
    {{"-qwindowtitle", "--help"}, CommandLine::Run, ""},
    {{"--display", ":3", "-style", "-x", "-reverse", "--nograb"}, CommandLine::Run, ""},
    {{"-style=Fusion", "--stylesheet=a.qss", "-qmljsdebugger=port:1"}, CommandLine::Run, ""},
    {{"--"}, CommandLine::Run, ""},
    {{"-platform"}, CommandLine::Wrong, "option '-platform' needs a value"},
    {{"--versio"}, CommandLine::Wrong, "unknown option '--versio'"},
    {{"--help=x"}, CommandLine::Wrong, "unknown option '--help=x'"},
    {{"-v"}, CommandLine::Wrong, "unknown option '-v'"},
    {{"---platform", "xcb"}, CommandLine::Wrong, "unknown option '---platform'"},
    {{"-style"}, CommandLine::Wrong, "needs a value"},
    {{"-sync"}, CommandLine::Wrong, "unknown option '-sync'"},  // Qt 6 dropped it
    {{"Game1.GM"}, CommandLine::Wrong, "unexpected argument 'Game1.GM'"},
    {{"-"}, CommandLine::Wrong, "unexpected argument '-'"},
    {{"--", "--help"}, CommandLine::Wrong, "unexpected argument '--help'"},
    {{""}, CommandLine::Wrong, "unexpected argument ''"},
    // The game's one setting, joined to its value as --help shows it.
    {{"--language=en", "--help"}, CommandLine::Help, ""},
    {{"--language=ru"}, CommandLine::Run, ""},
    {{"--language="}, CommandLine::Wrong, "option '--language=' needs a value"},
    {{"--language", "en"}, CommandLine::Wrong, "unknown option '--language'"},
};

}  // namespace

TEST(CommandLine, ParsesEachCase) {
    for (const Case& c : kCases) {
        std::string shown;
        for (const auto& a : c.args) shown += " [" + a + "]";
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, c.action) << shown;
        if (c.action == CommandLine::Wrong) {
            EXPECT_NE(line.problem.find(c.problem), std::string::npos) << shown << ": " << line.problem;
        }
    }
}

TEST(CommandLine, TheLanguageIsTheLastOptionsValueBeforeTheEnd) {
    struct {
        std::vector<std::string> args;
        const char* language;  // null: none asked for
    } const cases[] = {
        {{}, nullptr},
        {{"--language=en"}, "en"},
        {{"--language=en", "-platform", "xcb", "--language=ru"}, "ru"},
        {{"--", "--language=en"}, nullptr},
        {{"--help", "--language=en"}, "en"},            // so that the help is in that language
        {{"-qwindowtitle", "--language=en"}, nullptr},  // Qt's: a title
    };
    for (const auto& c : cases) {
        Args a(c.args);
        const char* got = LanguageOption(a.argc(), a.argv.data());
        if (!c.language)
            EXPECT_EQ(got, nullptr);
        else
            EXPECT_STREQ(got, c.language);
    }
}

TEST(CommandLine, AnswersOnTheRightStream) {
    struct Answer {
        std::vector<std::string> args;
        int status;
        bool toOut, toErr;
    };
    for (const Answer& a : {Answer{{"--help"}, 0, true, false}, Answer{{"--version"}, 0, true, false},
                            Answer{{"--bogus"}, 2, false, true}, Answer{{"-reverse"}, -1, false, false}}) {
        Args args(a.args);
        std::ostringstream out, err;
        EXPECT_EQ(AnswerCommandLine(args.argc(), args.argv.data(), out, err), a.status) << a.args[0];
        EXPECT_EQ(!out.str().empty(), a.toOut) << a.args[0];
        EXPECT_EQ(!err.str().empty(), a.toErr) << a.args[0];
    }
    Args wrong({"--bogus"});
    std::ostringstream out, err;
    AnswerCommandLine(wrong.argc(), wrong.argv.data(), out, err);
    EXPECT_EQ(err.str(), "tilvara: unknown option '--bogus'\n" + UsageText());

    // A failed write is a failure.
    Args help({"--help"});
    std::ostringstream closed;
    closed.setstate(std::ios::badbit);
    EXPECT_NE(AnswerCommandLine(help.argc(), help.argv.data(), closed, err), 0);
}

TEST(CommandLine, TextsSayWhatAndWhere) {
    const std::string usage = UsageText();
    for (const char* part : {"Usage: tilvara", "--help", "--version", "GamesFiles", "Results.RES", "Game1.GM",
                             "tilvara-launcher", "-platform"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    EXPECT_EQ(VersionText().substr(0, VersionText().find('\n')), "tilvara " TILVARA_VERSION);
}

// Every option the table lets through is one that Qt itself takes out of argv,
// with as many values as the table says. The X11 platform's own options need
// a display, so the offscreen run leaves them out; the end-to-end check starts
// the program with them.
TEST(CommandLine, TableAgreesWithQt) {
    std::vector<std::string> words{"-platform", "offscreen"};
    bool twoDashes = false;
    for (const QtOption& o : QtOptions()) {
        if (o.xcbOnly || std::string(o.name) == "platform") continue;
        twoDashes = !twoDashes;
        words.push_back((twoDashes ? "--" : "-") + std::string(o.name));
        if (o.takesValue) words.push_back(std::string(o.name) == "style" ? "Fusion" : "value");
    }
    for (const char* joined : {"-style=Fusion", "--stylesheet=", "-qmljsdebugger=file:none"}) words.push_back(joined);
    Args args(words);
    ASSERT_EQ(ParseCommandLine(args.argc(), args.argv.data()).action, CommandLine::Run);

    int argc = args.argc();
    QApplication app(argc, args.argv.data());
    std::string left;
    for (int i = 1; i < argc; ++i) left += std::string(" ") + args.argv[i];
    EXPECT_EQ(argc, 1) << "Qt left:" << left;
}
