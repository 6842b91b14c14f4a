// SPDX-License-Identifier: MIT
#include <iostream>

#include "ui/main/CommandLine.h"
#include "ui/main/GameApp.h"

static CGameApp theApp;

int main(int argc, char** argv) {
    // Zero or above exits with that code before the application runs; a negative status continues
    // to RunApplication.
    if (const int status = AnswerCommandLine(argc, argv, std::cout, std::cerr); status >= 0) return status;
    return RunApplication(theApp, argc, argv);
}
