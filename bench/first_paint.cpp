// SPDX-License-Identifier: MIT
// The main window's first paint in a fresh process: what its fonts, texts and pictures
// cost the first time they are drawn, in the process and without a display server. One
// run is one sample: bench/first_paint.sh runs it again and again, beside other builds.
//   first_paint [--ratio=R] [--save=FILE]   prints create_ms, first_paint_ms, second_paint_ms;
//                                           --save writes the first paint as a PNG
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "kit/App.h"
#include "kit/testing/Testing.h"
#include "res/Templates.h"
#include "ui/main/GameDlg.h"

int main(int argc, char** argv) {
    qreal ratio = 1;
    std::filesystem::path save;  // taken before the program's folder becomes the current one
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--ratio=", 8) == 0) ratio = std::atof(argv[i] + 8);
        if (std::strncmp(argv[i], "--save=", 7) == 0) save = std::filesystem::absolute(argv[i] + 7);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CWinApp winApp;
    QTemporaryDir dir;
    std::filesystem::current_path(dir.path().toStdString());
    RegisterResources();

    QElapsedTimer timer;
    timer.start();
    CGameDlg dlg;
    AfxGetApp()->m_pMainWnd = &dlg;
    dlg.Create();
    const qint64 created = timer.nsecsElapsed();
    const QImage first = kit::testing::RenderClientAt(dlg, ratio, false);
    const qint64 painted = timer.nsecsElapsed();
    const QImage second = kit::testing::RenderClientAt(dlg, ratio, false);
    const qint64 again = timer.nsecsElapsed();
    std::printf("create_ms=%.3f first_paint_ms=%.3f second_paint_ms=%.3f size=%dx%d\n", created / 1e6,
                (painted - created) / 1e6, (again - painted) / 1e6, first.width(), second.height());
    if (!save.empty() && !first.save(QString::fromStdString(save.string()), "PNG")) {
        std::fprintf(stderr, "first_paint: cannot write %s\n", save.c_str());
        return 1;
    }
    dlg.DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    return 0;
}
