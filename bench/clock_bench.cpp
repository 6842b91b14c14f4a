// SPDX-License-Identifier: MIT
// Cost of one clock tick in play at 4 x 4: the one-second timer invalidates the
// clock text and the window paints just that region, offscreen into an image.
#include <benchmark/benchmark.h>

#include "kit/App.h"
#include "kit/testing/Testing.h"
#include "ui/main/GameDlg.h"

static void BM_ClockTick4x4(benchmark::State& state) {
    CGameDlg dlg;
    AfxGetApp()->m_pMainWnd = &dlg;
    // A second of play at every reading of the clock, which a tick reads once.
    int64_t now = 0;
    dlg.Game().m_clock = [&now] { return now += 1000; };
    dlg.Create();
    QImage img = kit::testing::RenderClient(dlg, false);
    dlg.OnNewGame();
    kit::testing::RenderUpdate(dlg, img);
    // Four digits, as most of a game shows; kept there so the text keeps its width.
    dlg.Game().m_nGameSeconds = 1000;
    for (auto _ : state) {
        if (dlg.Game().m_nGameSeconds >= 9990) dlg.Game().m_nGameSeconds = 1000;
        kit::testing::FireTimer(dlg, 1);
        const QRegion painted = kit::testing::RenderUpdate(dlg, img);
        benchmark::DoNotOptimize(painted.rectCount());
    }
    state.counters["size"] = double(dlg.Game().m_nSize);
    dlg.DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
}
BENCHMARK(BM_ClockTick4x4)->Unit(benchmark::kMicrosecond);
