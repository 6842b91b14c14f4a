// SPDX-License-Identifier: MIT
// What a screen reader sees of the main window: its drawn regions, described from
// the layout the last paint stored, and told of a change wherever one is repainted.
#include "base/Catalogue.h"
#include "res/Resource.h"
#include "storage/Slots.h"
#include "ui/main/GameDlg.h"
#include "ui/main/ResultsView.h"

namespace {

// Ids of the regions. Cells: kCell0 + 10 · row + column; a view's list:
// kResults + 20 · view (a reader takes another view for another list), its rows:
// the list's id + place.
enum : int {
    kCommand0 = 1,  // the five command buttons, in their drawing order
    kSlot0 = 11,    // slot buttons 1 … 8
    kMoves = 21,
    kClock = 22,
    kTitle = 23,  // the title card, before the first board
    kBoard = 30,
    kResults = 40,
    kCell0 = 100,
};

int ListId(int view) { return kResults + 20 * view; }
bool IsResultRow(int id) { return id > kResults && id < kCell0 && (id - kResults) % 20 != 0; }

const char* const kCommandNames[CGameDlg::kButtons] = {N_("Поле"), N_("Выбрать"), N_("Игра"), N_("Результаты"),
                                                       N_("Скрыть")};

CString Number(int64_t v) {
    CString s;
    s.Format("%lld", static_cast<long long>(v));
    return s;
}

int CellId(int row, int column) { return kCell0 + 10 * row + column; }

// Rows and columns as a reader counts them, from 1.
CString Place(int row, int column) { return CString(FormatText(Tr("ряд %d, столбец %d"), row + 1, column + 1)); }

const char* const kEmpty = N_("пустая клетка");
const char* const kRankings[3] = {N_("по общему итогу"), N_("по числу ходов"), N_("по времени")};

CString SizeText(uint32_t n) { return CString(FormatText(Tr("%u на %u"), n, n)); }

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
        add(kCommand0 + b, 0, Role::PushButton, Tr(kCommandNames[b]), m_rectButton[b]).pressable = true;
    for (int k = 0; k < 8; ++k)
        add(kSlot0 + k, 0, Role::PushButton, CString(FormatText(Tr("Ячейка %d: %s"), k + 1, SlotHolds(k).c_str())),
            m_rectSlot[k])
            .pressable = true;
    add(kMoves, 0, Role::Label, CString(Tr("Число ходов")), m_rectMoves).value = Number(m_game.GameMoves());
    add(kClock, 0, Role::Label, CString(Tr("Время (сек)")), m_rectClock).value = m_game.ClockString();
    auto focusOn = [this](CAccessNode& node) {
        if (node.id != AccessFocus()) return;
        node.focus = true;
        node.description = m_strAccessNote;
    };

    if (m_game.IsTitle()) {
        // The title card as it reads, and the key that starts.
        CAccessNode& card =
            add(kTitle, 0, Role::Label,
                CString(Tr("Tilvara. 15. Игра для всех, кто умеет считать до 99. Клавиша G: новая игра.")),
                m_rectBoardFrame);
        card.standing = CString(Tr("Команда Tilvara (C) 2026."));
        focusOn(card);
    }

    // No board exists before the first one is built or loaded.
    if (!m_game.IsTitle()) {
        const int n = static_cast<int>(m_game.Size());
        add(kBoard, 0, Role::Table, CString(Tr("Игровое поле")), m_rectBoardFrame);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                const CFieldRect& cell = m_game.Field().Cell(c, r);
                const int id = CellId(r, c);
                CAccessNode& node =
                    add(id, kBoard, Role::Cell, cell.m_nTile == n * n ? CString(Tr(kEmpty)) : Number(cell.m_nTile),
                        cell.m_rect);
                node.row = r;
                node.column = c;
                node.pressable = true;
                node.standing = Place(r, c) + ".";
                focusOn(node);
            }
        }
    }

    // The results panel as drawn: one view at a time, its rows as the text on show.
    using namespace results_view;
    for (int v = 0; v < 3; ++v) {
        if (!m_game.IsViewing(v)) continue;
        const CResults& table = Table(m_game.Results(), v, m_game.Size());
        const Layout& layout = m_game.IsDetailView() ? kDetailLayouts[v] : kDateLayouts[v];
        const int list = ListId(v);
        add(list, 0, Role::List, ResultsName(v), m_rectResults);
        for (int i = 1; i <= 10; ++i) {
            const int e = i - 1;
            CString text;
            text.Format("%d. ", i);
            text = text + table.m_aName[e];
            for (const Column& c : layout.columns) {
                if (c.what == kNone) continue;
                text = text + " " +
                       (c.what == kDate ? table.m_aDate[e].Format("%d.%m.%y %H:%M") : Number(Value(table, c.what, e)));
            }
            if (i == m_game.LastPlace(v)) text = text + CString(Tr(", новая запись"));
            const int top = kRowTop + kRowPitch * e;
            CAccessNode& node = add(list + i, list, Role::ListItem, text,
                                    CRect(m_rectResults.left, top, m_rectResults.right, top + kRowPitch));
            node.row = e;
            node.selected = i == m_game.LastPlace(v);
            focusOn(node);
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
        m_strAccessNote = CString(
            FormatText(Tr("Новое поле %s. Пустая клетка: %s."), SizeText(m_game.Size()).c_str(), Place(r, c).c_str()));
        kit::NotifyAccess(*this, kBoard, kit::AccessChange::Children);
        kit::NotifyAccess(*this, m_nAccessFocus, kit::AccessChange::Focus);
        break;
    }
    case Region::ResultsPanel:
        for (int v = 0; v < 3; ++v) kit::NotifyAccess(*this, ListId(v), kit::AccessChange::Children);
        break;
    case Region::MovesBox: kit::NotifyAccess(*this, kMoves, kit::AccessChange::Value); break;
    // The clock is read on request: an event per tick would have a reader speak every second.
    case Region::ClockText:
    case Region::ClockBox: break;
    case Region::SlotButton:
        if (index >= 0 && index < 8) m_strSlotHolds[index] = CString();
        kit::NotifyAccess(*this, kSlot0 + index, kit::AccessChange::Name);
        break;
    }
}

void CGameDlg::NotifyRepaintCell(int32_t c, int32_t r) {
    if (m_game.IsTitle()) return;
    const int n = static_cast<int>(m_game.Size());
    kit::NotifyAccess(*this, CellId(r, c), kit::AccessChange::Name);
    // The tile that moved takes the reader along: its number (the cell's name), then
    // its new place.
    if (m_game.Field().Cell(c, r).m_nTile != n * n) {
        m_nAccessFocus = CellId(r, c);
        m_strAccessNote = Place(r, c) + ".";
        kit::NotifyAccess(*this, m_nAccessFocus, kit::AccessChange::Focus);
    }
}

// What slot k holds, as its name tells: read from its file once, and again when the
// slot changes.
CString CGameDlg::SlotHolds(int k) const {
    if (!m_game.IsSlotUsed(k)) return CString(Tr("свободна"));
    if (m_strSlotHolds[k].IsEmpty()) {
        CField field;
        try {
            LoadFieldFile(m_game.SlotPath(k), field);
        } catch (...) {
            field.m_nSavedSize = 0;  // unreadable: resuming it will tell why
        }
        m_strSlotHolds[k] = IsValidParkedBoard(field)
                                ? CString(FormatText(Tr("поле %s, число ходов %d, время %d сек."),
                                                     SizeText(static_cast<uint32_t>(field.m_nSavedSize)).c_str(),
                                                     int(field.m_nSavedMoves), int(field.m_nSavedSeconds)))
                                : CString(Tr("занята"));
    }
    return m_strSlotHolds[k];
}

int CGameDlg::AccessFocus() const {
    if (m_nAccessFocus) return m_nAccessFocus;
    // Before any news: the title card, or the gap of the board on show.
    return m_game.IsTitle() ? kTitle : CellId(m_game.Field().m_nBlankRow, m_game.Field().m_nBlankCol);
}

void CGameDlg::TellAccess(const CString& note) {
    m_nAccessFocus = AccessFocus();
    m_strAccessNote = note;
    kit::NotifyAccess(*this, m_nAccessFocus, kit::AccessChange::Focus);
}

void CGameDlg::TellOnBoard(const CString& note) {
    if (IsResultRow(m_nAccessFocus) || m_nAccessFocus == kTitle) m_nAccessFocus = 0;
    TellAccess(note);
}

CString CGameDlg::ResultsName(int view) const {
    return CString(FormatText(Tr("Результаты %s, %s"), SizeText(m_game.Size()).c_str(), Tr(kRankings[view])));
}

int CGameDlg::ShownView() const {
    for (int v = 0; v < 3; ++v)
        if (m_game.IsViewing(v)) return v;
    return -1;
}

// The reader is taken to the table now shown, at the player's new entry or its top,
// or told that the tables are hidden.
void CGameDlg::TellResultsView() {
    const int v = ShownView();
    if (v < 0) {
        TellOnBoard(CString(Tr("Таблицы результатов скрыты.")));
        return;
    }
    // Each view is a list of its own, whose name a reader speaks as it enters it.
    m_nAccessFocus = ListId(v) + (m_game.LastPlace(v) ? m_game.LastPlace(v) : 1);
    TellAccess(CString());
}

void CGameDlg::OnResultsTold() {
    OnResults();
    TellResultsView();
}

void CGameDlg::OnHideResultsTold() {
    const bool shown = ShownView() >= 0;
    OnHideResults();
    if (shown) TellResultsView();
}

// The next or the previous row of the table on show; the first step goes to its top.
void CGameDlg::StepResultsRow(int step) {
    const int v = ShownView();
    if (v < 0) return;
    const int list = ListId(v);
    int row = m_nAccessFocus > list && m_nAccessFocus <= list + 10 ? m_nAccessFocus - list + step : 1;
    row = row < 1 ? 1 : row > 10 ? 10 : row;
    m_nAccessFocus = list + row;
    TellAccess(CString());
}

void CGameDlg::TellWin(const char* tail) {
    // After the last move's own news, which may not have been spoken yet.
    TellOnBoard(m_strAccessNote +
                CString(FormatText(Tr(" Победа! Поле собрано. Число ходов %d, время %d сек."), int(m_game.GameMoves()),
                                   int(m_game.GameSeconds()))) +
                Tr(tail));
}

void CGameDlg::PressSlotTold(int k) {
    const bool wasUsed = m_game.IsSlotUsed(k);
    m_game.PressSlot(k);  // a failure throws, and its message box speaks for itself
    if (wasUsed && !m_game.IsSlotUsed(k))
        TellOnBoard(CString(FormatText(Tr("Продолжена игра из ячейки %d. Поле %s, число ходов %d, время %d сек. Пустая "
                                          "клетка: %s."),
                                       k + 1, SizeText(m_game.Size()).c_str(), int(m_game.GameMoves()),
                                       int(m_game.GameSeconds()),
                                       Place(m_game.Field().m_nBlankRow, m_game.Field().m_nBlankCol).c_str())));
    else if (!wasUsed && m_game.IsSlotUsed(k))
        TellOnBoard(CString(FormatText(Tr("Игра отложена в ячейку %d. %s"), k + 1, m_strAccessNote.c_str())));
}

void CGameDlg::EndIfSolved() {
    const bool wasRunning = m_game.IsRunning();
    if (m_game.CheckSolved())
        RegisterResult();
    else if (wasRunning && !m_game.IsRunning())
        TellWin(N_(" Тренировочная игра: в таблицы не записывается."));
}
