// SPDX-License-Identifier: MIT
// Latency of a dialog opened from the main window: the menu's command, the
// dialog made and shown, and its first full paint with its controls, offscreen.
// The first opening of a kind (fonts opened, layout tables read) and the later
// ones are timed apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "kit/App.h"
#include "kit/testing/Testing.h"
#include "res/Resource.h"
#include "ui/main/GameDlg.h"

namespace {

// Opens the dialog `open` brings up, paints it once and closes it; the seconds
// from the command to the end of that paint.
double OpenOnce(const std::function<void()>& open) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point painted{};
    const Clock::time_point start = Clock::now();
    kit::testing::OnNextModal([&](CDialog& d) {
        QImage img = kit::testing::RenderClient(d);
        benchmark::DoNotOptimize(img.constBits());
        painted = Clock::now();
        d.EndDialog(IDCANCEL);
    });
    open();
    kit::testing::ForgetNextModal();
    return std::chrono::duration<double>(painted - start).count();
}

void OpenDialog(benchmark::State& state, const std::function<void(CGameDlg&)>& open) {
    CGameDlg dlg;
    AfxGetApp()->m_pMainWnd = &dlg;
    dlg.Create();
    kit::testing::RenderClient(dlg, false);
    // Only the first opening in the process meets the dialog's fonts unopened; the
    // benchmark runs this function more than once, so that time is kept.
    static double first[3] = {};
    const auto kind = static_cast<std::size_t>(state.range(0));
    if (first[kind] == 0) first[kind] = OpenOnce([&] { open(dlg); });
    state.counters["first_us"] = first[kind] * 1e6;
    for (auto _ : state) state.SetIterationTime(OpenOnce([&] { open(dlg); }));
    dlg.DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
}

void BM_OpenDialog(benchmark::State& state) {
    switch (state.range(0)) {
    case 0:  // settings, from the menu bar
        OpenDialog(state, [](CGameDlg& dlg) { kit::testing::TriggerMenuItem(dlg, ID_PARAMS_CHOOSE); });
        break;
    case 1:  // the rules, from the menu bar
        OpenDialog(state, [](CGameDlg& dlg) { kit::testing::TriggerMenuItem(dlg, ID_HELP_RULES); });
        break;
    default:  // about, from the system menu
        OpenDialog(state, [](CGameDlg& dlg) { kit::testing::TriggerSystemMenuItem(dlg, IDM_ABOUTBOX); });
        break;
    }
}

}  // namespace

BENCHMARK(BM_OpenDialog)
    ->ArgName("settings_rules_about")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
