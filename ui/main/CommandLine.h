// SPDX-License-Identifier: MIT
#pragma once
// The two standard questions a Linux program answers, asked before any window
// or file exists. The game reads no setting: everything else on the command
// line must be one of Qt's own options, which go on to Qt untouched.
#include <iosfwd>
#include <span>
#include <string>

struct CommandLine {
    enum Action { Run, Help, Version, Wrong };
    Action action = Run;
    std::string problem;  // for Wrong: what is wrong, naming the argument
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The value of --language=LANG (the last one, Qt options' values skipped), or null.
const char* LanguageOption(int argc, const char* const* argv);

// Answers --help and --version on `out`, and a wrong argument with the usage
// on `err`; returns the exit status (0, or 2 for a wrong argument), or -1 when
// the game is to start.
int AnswerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The usage text, and the name and version, as printed.
std::string UsageText();
std::string VersionText();

// Qt 6's own options on Linux (QCoreApplication, QGuiApplication, QApplication
// and the xcb platform), without their dash: Qt takes each with one dash or
// two, and "style", "stylesheet" and "qmljsdebugger" also as "-name=value".
struct QtOption {
    const char* name;
    bool takesValue;  // the next argument is its value
    bool xcbOnly;     // read by the X11 platform only
};
std::span<const QtOption> QtOptions();
