// SPDX-License-Identifier: MIT
// Cost of one walk of the main window's accessibility tree in the process, as a
// screen reader's review makes it after a change: every node's role, name, state,
// place and children, with a new game dealt and the results panel shown. The
// counters give the nodes walked and how often the window described itself.
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QWidget>

#include "kit/App.h"
#include "kit/testing/Testing.h"
#include "ui/main/GameDlg.h"

namespace {

class CountingDlg : public CGameDlg {
public:
    mutable long describes = 0;
    void DescribeAccess(std::vector<CAccessNode>& nodes) const override {
        ++describes;
        CGameDlg::DescribeAccess(nodes);
    }
};

long Walk(QAccessibleInterface* iface) {
    long nodes = 1;
    benchmark::DoNotOptimize(iface->role());
    benchmark::DoNotOptimize(iface->text(QAccessible::Name));
    benchmark::DoNotOptimize(iface->state());
    benchmark::DoNotOptimize(iface->rect());
    const int n = iface->childCount();
    for (int i = 0; i < n; ++i)
        if (QAccessibleInterface* c = iface->child(i)) nodes += Walk(c);
    return nodes;
}

}  // namespace

static void BM_AccessWalk(benchmark::State& state) {
    CountingDlg dlg;
    AfxGetApp()->m_pMainWnd = &dlg;
    dlg.Create();
    kit::testing::RenderClient(dlg, false);
    dlg.Game().ApplyParameters(7000, static_cast<uint32_t>(state.range(0)));
    dlg.OnNewGame();
    dlg.OnResults();
    kit::testing::RenderClient(dlg, false);
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(dlg.GetSafeHwnd());
    long nodes = 0;
    dlg.describes = 0;
    for (auto _ : state) {
        dlg.Invalidate(FALSE);  // a change: the next question describes the window anew
        nodes = Walk(client);
    }
    state.counters["nodes"] = double(nodes);
    state.counters["describes_per_walk"] = double(dlg.describes) / double(state.iterations());
    state.counters["us_per_node"] = benchmark::Counter(double(nodes) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    dlg.DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
}
BENCHMARK(BM_AccessWalk)->Arg(3)->Arg(10)->Unit(benchmark::kMicrosecond);
