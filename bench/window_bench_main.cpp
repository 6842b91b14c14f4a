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
    // Offscreen windows cannot be raised nor grab the keyboard, and say so at every
    // dialog shown; the benchmark's own output stays readable without it.
    static const QtMessageHandler qtHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.startsWith(QLatin1String("This plugin does not support"))) return;
        if (qtHandler) qtHandler(type, context, text);
    });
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
