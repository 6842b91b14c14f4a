// SPDX-License-Identifier: MIT
#include <iostream>

#include "base/Catalogue.h"

#include "ui/main/CommandLine.h"
#include "ui/main/GameApp.h"

static CGameApp theApp;

int main(int argc, char** argv) {
    // Before anything is said, --help and the terminal messages included.
    i18n::ChooseLanguage(LanguageOption(argc, argv));
    if (const int status = AnswerCommandLine(argc, argv, std::cout, std::cerr); status >= 0) return status;
    return RunApplication(theApp, argc, argv);
}
