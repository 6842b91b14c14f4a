// SPDX-License-Identifier: MIT
#pragma once
// The results panel's views, shared by its paint and by what a screen reader is
// told of it: which table a view shows, its columns, and where its rows lie.
#include "base/Catalogue.h"
#include "leaderboard/Results.h"

namespace results_view {

// The view's own score comes first; the detail form adds the other two.
enum What { kTotal, kMoves, kSeconds, kDate, kNone };
struct Column {
    int x;
    What what;
};
struct Layout {
    const char* header[3];  // source texts: Tr gives what is shown
    int headerX[3];
    Column columns[3];
};

inline constexpr Layout kDateLayouts[3] = {
    {{N_("Общий итог"), N_("Дата"), nullptr}, {105, 200, 0}, {{125, kTotal}, {175, kDate}, {0, kNone}}},
    {{N_("Число ходов"), N_("Дата"), nullptr}, {105, 200, 0}, {{125, kMoves}, {175, kDate}, {0, kNone}}},
    {{N_("Время (сек)"), N_("Дата"), nullptr}, {105, 200, 0}, {{125, kSeconds}, {175, kDate}, {0, kNone}}},
};
inline constexpr Layout kDetailLayouts[3] = {
    {{N_("Общий итог"), N_("Ходы"), N_("Время")}, {105, 178, 220}, {{125, kTotal}, {180, kMoves}, {225, kSeconds}}},
    {{N_("Число ходов"), N_("Время"), N_("Итог")}, {105, 180, 227}, {{125, kMoves}, {185, kSeconds}, {230, kTotal}}},
    {{N_("Время (сек)"), N_("Ходы"), N_("Итог")}, {105, 180, 227}, {{125, kSeconds}, {182, kMoves}, {228, kTotal}}},
};

// Row i (1 ... 10) of the panel starts at this y and is this high.
inline constexpr int kRowTop = 115;
inline constexpr int kRowPitch = 15;

// View v (0 total, 1 moves, 2 time) of the tables for board size n.
inline const CResults& Table(const CListResults& list, int v, uint32_t n) {
    const int index = static_cast<int>(n) - 3;
    return v == 0 ? list.m_resTotal[index] : v == 1 ? list.m_resMoves[index] : list.m_resTime[index];
}

// A number column's value in entry e.
inline int32_t Value(const CResults& table, What what, int e) {
    return what == kTotal ? table.m_aTotal[e] : what == kMoves ? table.m_aMoves[e] : table.m_aSeconds[e];
}

}  // namespace results_view
