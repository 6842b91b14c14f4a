// SPDX-License-Identifier: MIT
// What a screen reader sees of the main window: its drawn regions, described from
// the layout the last paint stored, and told of a change wherever one is repainted.
#include "res/Resource.h"
#include "ui/main/GameDlg.h"
#include "ui/main/ResultsView.h"

namespace {

// Ids of the regions. Cells: kCell0 + 10 · row + column; result rows: kResults + place.
enum : int {
    kCommand0 = 1,  // the five command buttons, in their drawing order
    kSlot0 = 11,    // slot buttons 1 … 8
    kMoves = 21,
    kClock = 22,
    kBoard = 30,
    kResults = 40,
    kCell0 = 100,
};

const char* const kCommandNames[CGameDlg::kButtons] = {"Поле", "Выбрать", "Игра", "Результаты", "Скрыть"};

CString Number(int64_t v) {
    CString s;
    s.Format("%lld", static_cast<long long>(v));
    return s;
}

int CellId(int row, int column) { return kCell0 + 10 * row + column; }

// Rows and columns as a reader counts them, from 1.
CString Place(int row, int column) {
    return Cyr("ряд ") + Number(row + 1) + Cyr(", столбец ") + Number(column + 1);
}

}  // namespace

void CGameDlg::DescribeAccess(std::vector<CAccessNode>& nodes) const {
    using Role = CAccessNode::Role;
    auto add = [&nodes](int id, int parent, Role role, const CString& name, const CRect& rect) -> CAccessNode& {
        CAccessNode n;
        n.id = id;
        n.parent = parent;
        n.role = role;
        n.name = name;
        n.rect = rect;
        nodes.push_back(n);
        return nodes.back();
    };
    for (int b = 0; b < kButtons; ++b)
        add(kCommand0 + b, 0, Role::PushButton, Cyr(kCommandNames[b]), m_rectButton[b]).pressable = true;
    for (int k = 0; k < 8; ++k) {
        const CString name = Cyr("Ячейка ") + Number(k + 1) + Cyr(m_game.IsSlotUsed(k) ? ": занята" : ": свободна");
        add(kSlot0 + k, 0, Role::PushButton, name, m_rectSlot[k]).pressable = true;
    }
    add(kMoves, 0, Role::Label, Cyr("Число ходов"), m_rectMoves).value = Number(m_game.GameMoves());
    add(kClock, 0, Role::Label, Cyr("Время (сек)"), m_rectClock).value = m_game.ClockString();

    // No board exists before the first one is built or loaded.
    if (!m_game.IsTitle()) {
        const int n = static_cast<int>(m_game.Size());
        add(kBoard, 0, Role::Table, Cyr("Игровое поле"), m_rectBoardFrame);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                const CFieldRect& cell = m_game.Field().Cell(c, r);
                const int id = CellId(r, c);
                CAccessNode& node =
                    add(id, kBoard, Role::Cell, cell.m_nTile == n * n ? Cyr("пусто") : Number(cell.m_nTile), cell.m_rect);
                node.row = r;
                node.column = c;
                node.pressable = true;
                if (id == m_nAccessFocus) {
                    node.focus = true;
                    node.description = m_strAccessNote;
                }
            }
        }
    }

    // The results panel as drawn: one view at a time, its rows as the text on show.
    using namespace results_view;
    const uint32_t size = m_game.Size();
    for (int v = 0; v < 3; ++v) {
        if (!m_game.IsViewing(v)) continue;
        const CResults& table = Table(m_game.Results(), v, size);
        const Layout& layout = m_game.IsDetailView() ? kDetailLayouts[v] : kDateLayouts[v];
        CString title;
        title.Format("%ux%u, ", size, size);
        add(kResults, 0, Role::List, title + Cyr(layout.header[0]), m_rectResults);
        for (int i = 1; i <= 10; ++i) {
            const int e = i - 1;
            CString text;
            text.Format("%d. ", i);
            text = text + table.m_aName[e];
            for (const Column& c : layout.columns) {
                if (c.what == kNone) continue;
                text = text + " " + (c.what == kDate ? table.m_aDate[e].Format("%d.%m.%y %H:%M")
                                                     : Number(Value(table, c.what, e)));
            }
            const int top = kRowTop + kRowPitch * e;
            CAccessNode& node =
                add(kResults + i, kResults, Role::ListItem, text, CRect(m_rectResults.left, top, m_rectResults.right, top + kRowPitch));
            node.row = e;
            node.selected = i == m_game.LastPlace(v);
        }
        break;
    }
}

void CGameDlg::NotifyRepaint(Region region, int index) {
    switch (region) {
    case Region::BoardFrame: {
        // A new or loaded board: the table, maybe of another size, and all its cells;
        // the reader is taken to the gap.
        const int r = m_game.Field().m_nBlankRow, c = m_game.Field().m_nBlankCol;
        m_nAccessFocus = CellId(r, c);
        m_strAccessNote = Cyr("Новое поле ") + Number(m_game.Size()) + Cyr(" на ") + Number(m_game.Size()) + Cyr(". Пусто: ") +
                          Place(r, c) + ".";
        kit::NotifyAccess(*this, kBoard, kit::AccessChange::Children);
        kit::NotifyAccess(*this, m_nAccessFocus, kit::AccessChange::Focus);
        break;
    }
    case Region::ResultsPanel: kit::NotifyAccess(*this, kResults, kit::AccessChange::Children); break;
    case Region::MovesBox: kit::NotifyAccess(*this, kMoves, kit::AccessChange::Value); break;
    // The clock is read on request: an event per tick would have a reader speak every second.
    case Region::ClockText:
    case Region::ClockBox: break;
    case Region::SlotButton: kit::NotifyAccess(*this, kSlot0 + index, kit::AccessChange::Name); break;
    }
}

void CGameDlg::NotifyRepaintCell(int32_t c, int32_t r) {
    if (m_game.IsTitle()) return;
    const int n = static_cast<int>(m_game.Size());
    const CField& field = m_game.Field();
    kit::NotifyAccess(*this, CellId(r, c), kit::AccessChange::Name);
    // The tile that moved takes the reader along.
    if (field.Cell(c, r).m_nTile != n * n) {
        m_nAccessFocus = CellId(r, c);
        m_strAccessNote = Cyr("Плитка ") + Number(field.Cell(c, r).m_nTile) + ": " + Place(r, c) + ".";
        kit::NotifyAccess(*this, m_nAccessFocus, kit::AccessChange::Focus);
    }
}

void CGameDlg::TellAccess(const CString& note) {
    if (!m_nAccessFocus) return;
    m_strAccessNote = note;
    kit::NotifyAccess(*this, m_nAccessFocus, kit::AccessChange::Focus);
}

void CGameDlg::TellWin(const char* tail) {
    // After the last move's own news, which may not have been spoken yet.
    TellAccess(m_strAccessNote + Cyr(" Победа! Поле собрано. Число ходов ") + Number(m_game.GameMoves()) + Cyr(", время ") +
               Number(m_game.GameSeconds()) + Cyr(" сек.") + Cyr(tail));
}

void CGameDlg::PressSlotTold(int k) {
    const bool wasUsed = m_game.IsSlotUsed(k);
    m_game.PressSlot(k);  // a failure throws, and its message box speaks for itself
    const CString slot = Number(k + 1) + ". ";
    if (wasUsed && !m_game.IsSlotUsed(k))
        TellAccess(Cyr("Игра из ячейки ") + slot + m_strAccessNote);
    else if (!wasUsed && m_game.IsSlotUsed(k))
        TellAccess(Cyr("Игра отложена в ячейку ") + slot + m_strAccessNote);
}

void CGameDlg::EndIfSolved() {
    const bool wasRunning = m_game.IsRunning();
    if (m_game.CheckSolved())
        RegisterResult();
    else if (wasRunning && !m_game.IsRunning())
        TellWin(" Тренировочная игра: в таблицы не записывается.");
}
