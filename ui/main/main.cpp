// SPDX-License-Identifier: MIT
#include <cstdio>
#include <sstream>
#include <string>

#include "base/Catalogue.h"
#include "ui/main/CommandLine.h"
#include "ui/main/GameApp.h"

static CGameApp theApp;

// The answers go out through C's streams: the C++ standard streams, set up in every
// program that includes them, would bring much of the C++ library into the memory of
// every start, for output that nearly no start makes.
static bool Put(const std::string& text, std::FILE* to) {
    return std::fputs(text.c_str(), to) >= 0 && std::fflush(to) == 0;
}

int main(int argc, char** argv) {
    // Before anything is said, --help and the terminal messages included.
    i18n::ChooseLanguage(LanguageOption(argc, argv));
    if (argc > 1) {
        std::ostringstream out, err;
        if (const int status = AnswerCommandLine(argc, argv, out, err); status >= 0) {
            const bool written = Put(out.str(), stdout) && Put(err.str(), stderr);
            return written || status != 0 ? status : 1;
        }
    }
    return RunApplication(theApp, argc, argv);
}
