// SPDX-License-Identifier: MIT
// The main of the window benchmarks: an offscreen application, the program's
// resources, and a working folder of its own for the data files.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>

#include "kit/App.h"
#include "res/Templates.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CWinApp winApp;
    QTemporaryDir dir;
    std::filesystem::current_path(dir.path().toStdString());
    RegisterResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
