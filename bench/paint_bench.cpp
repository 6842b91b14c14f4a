// SPDX-License-Identifier: MIT
// Cost of one full paint of the main window with a dealt 10 x 10 board and the
// results panel shown, drawn offscreen into an image as the window would be.
#include <benchmark/benchmark.h>

#include "kit/App.h"
#include "kit/testing/Testing.h"
#include "ui/main/GameDlg.h"

static void BM_FullPaint10x10(benchmark::State& state) {
    CGameDlg dlg;
    AfxGetApp()->m_pMainWnd = &dlg;
    dlg.Create();
    kit::testing::RenderClient(dlg, false);
    dlg.Game().ApplyParameters(7000, 10);
    dlg.OnNewGame();
    dlg.OnResults();
    for (auto _ : state) {
        QImage img = kit::testing::RenderClient(dlg, false);
        benchmark::DoNotOptimize(img.constBits());
    }
    dlg.DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
}
BENCHMARK(BM_FullPaint10x10)->Unit(benchmark::kMicrosecond);
