// SPDX-License-Identifier: MIT
// The main window as assistive tools see it, through Qt's accessibility
// interfaces: the regions, their names and values, the board as a table, the
// press actions, and the events a move sends.
#include <QAccessible>
#include <QtTest>
#include <functional>

#include "WindowTestSupport.h"
#include "kit/App.h"
#include "kit/testing/Testing.h"
#include "tests/support/ParkedGame.h"
#include "ui/main/GameDlg.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Depth first, the first interface below `root` that matches.
QAccessibleInterface* Find(QAccessibleInterface* root, const std::function<bool(QAccessibleInterface*)>& match) {
    if (!root) return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* c = root->child(i);
        if (!c) continue;
        if (match(c)) return c;
        if (QAccessibleInterface* d = Find(c, match)) return d;
    }
    return nullptr;
}
QAccessibleInterface* Find(QAccessibleInterface* root, QAccessible::Role role, const QString& name) {
    return Find(root, [&](QAccessibleInterface* i) { return i->role() == role && i->text(QAccessible::Name) == name; });
}
QAccessibleInterface* FindRole(QAccessibleInterface* root, QAccessible::Role role) {
    return Find(root, [&](QAccessibleInterface* i) { return i->role() == role; });
}

// The events the kit hands to Qt for the platform's bridge.
struct Event {
    QAccessible::Event type;
    QString name;
    QString value;
};
std::vector<Event>* g_events = nullptr;
void Record(QAccessibleEvent* e) {
    if (!g_events) return;
    QAccessibleInterface* i = e->accessibleInterface();
    g_events->push_back({e->type(), i ? i->text(QAccessible::Name) : QString(), i ? i->text(QAccessible::Value) : QString()});
}

void Press(QAccessibleInterface* i) {
    QVERIFY(i && i->actionInterface());
    QCOMPARE(i->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();  // actions run from the event loop
}

}  // namespace

class AccessTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScopedWorkDir> m_dir;
    std::unique_ptr<CGameDlg> m_dlg;
    std::vector<Event> m_events;

    QAccessibleInterface* Open() {
        m_dlg = OpenMainWindow();
        kit::testing::RenderClient(*m_dlg, false);  // lays out the regions
        return QAccessible::queryAccessibleInterface(kit::testing::FrameWidget(*m_dlg));
    }

private slots:
    void initTestCase() {
        kit::testing::SpyAccessEvents(&Record);
    }
    void init() {
        m_dir = std::make_unique<ScopedWorkDir>();
        m_events.clear();
        g_events = &m_events;
    }
    void cleanup() {
        g_events = nullptr;
        if (m_dlg) m_dlg->DestroyWindow();
        m_dlg.reset();
        TestApp().m_pMainWnd = nullptr;
        m_dir.reset();
    }

    void regionsHaveTheirRolesNamesAndValues() {
        ParkNearlySolvedGame(3, 5, 57);
        QAccessibleInterface* frame = Open();
        QVERIFY(frame);
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), QString("Tilvara"));
        for (const char* name : {"Поле", "Выбрать", "Игра", "Результаты", "Скрыть"})
            QVERIFY2(Find(frame, QAccessible::Button, U(name)), name);
        QVERIFY(Find(frame, QAccessible::Button, U("Ячейка 3: занята")));
        for (int k : {1, 2, 4, 5, 6, 7, 8})
            QVERIFY(Find(frame, QAccessible::Button, U("Ячейка %1: свободна").arg(k)));
        QAccessibleInterface* moves = Find(frame, QAccessible::StaticText, U("Число ходов"));
        QAccessibleInterface* clock = Find(frame, QAccessible::StaticText, U("Время (сек)"));
        QVERIFY(moves && clock);
        QCOMPARE(moves->text(QAccessible::Value), QString("0"));
        QVERIFY(moves->textInterface());
        QCOMPARE(moves->textInterface()->text(0, moves->textInterface()->characterCount()), QString("0"));
        QCOMPARE(clock->valueInterface()->currentValue().toInt(), 0);
        // The regions stand where they are drawn.
        QWidget* client = m_dlg->GetSafeHwnd();
        QCOMPARE(moves->rect(), QRect(client->mapToGlobal(QPoint(13, 35)), QSize(84, 35)));
        // The title state has no board yet, nor a results panel.
        QVERIFY(!FindRole(frame, QAccessible::Table));
        QVERIFY(!FindRole(frame, QAccessible::List));

        m_dlg->m_nSize = 5;
        m_dlg->OnNewBoard();
        QAccessibleInterface* board = FindRole(frame, QAccessible::Table);
        QVERIFY(board && board->tableInterface());
        QCOMPARE(board->tableInterface()->rowCount(), 5);
        QCOMPARE(board->tableInterface()->columnCount(), 5);
        QCOMPARE(board->childCount(), 25);
        // Row order: the second child is the first row's second cell.
        QCOMPARE(board->child(1)->text(QAccessible::Name), QString("2"));
        QAccessibleInterface* gap = board->tableInterface()->cellAt(4, 4);
        QCOMPARE(gap->text(QAccessible::Name), U("пусто"));
        QCOMPARE(gap->tableCellInterface()->rowIndex(), 4);
        QCOMPARE(gap->tableCellInterface()->columnIndex(), 4);
        QAccessibleInterface* six = board->tableInterface()->cellAt(1, 0);
        QCOMPARE(six->text(QAccessible::Name), QString("6"));
        QCOMPARE(six->rect().size(), QSize(m_dlg->m_field.Cell(0, 1).m_rect.Width(), m_dlg->m_field.Cell(0, 1).m_rect.Height()));
        QCOMPARE(board->indexOfChild(six), 5);
        QCOMPARE(six->parent(), board);

        // A new board shows the by-total table: ten rows of text, none highlighted.
        QAccessibleInterface* list = FindRole(frame, QAccessible::List);
        QVERIFY(list);
        QCOMPARE(list->text(QAccessible::Name), U("5x5, Общий итог"));
        QCOMPARE(list->childCount(), 10);
        QVERIFY(list->child(0)->text(QAccessible::Name).startsWith("1. "));
        QVERIFY(list->child(9)->text(QAccessible::Name).startsWith("10. "));
        for (int i = 0; i < 10; ++i) QVERIFY(!list->child(i)->state().selected);
        Press(Find(frame, QAccessible::Button, U("Скрыть")));
        QTRY_VERIFY(!FindRole(frame, QAccessible::List));
    }

    // A whole game through the actions: resume a parked game, make the last
    // move, win, and find the new entry marked in the results.
    void actionsPlayAGame() {
        ParkNearlySolvedGame(3, 5, 57);
        QAccessibleInterface* frame = Open();
        Press(Find(frame, QAccessible::Button, U("Ячейка 3: занята")));
        QCOMPARE(m_dlg->m_bRunning, 1);
        QVERIFY(Find(frame, QAccessible::Button, U("Ячейка 3: свободна")));
        QAccessibleInterface* board = FindRole(frame, QAccessible::Table);
        QVERIFY(board);
        QAccessibleInterface* moves = Find(frame, QAccessible::StaticText, U("Число ходов"));
        QCOMPARE(moves->text(QAccessible::Value), QString("5"));

        // A tile that is not beside the gap does not move.
        Press(board->tableInterface()->cellAt(0, 0));
        QCOMPARE(m_dlg->m_nGameMoves, 5);

        m_events.clear();
        bool congratulated = false;
        kit::testing::OnNextModal([&](CDialog& d) {
            congratulated = true;
            kit::testing::TypeText(d, "Reader");
            kit::testing::KeyPress(d, Qt::Key_Return);
        });
        Press(board->tableInterface()->cellAt(3, 3));  // tile 15, right of the gap
        QVERIFY(congratulated);
        QCOMPARE(m_dlg->m_bRunning, 0);
        QCOMPARE(board->tableInterface()->cellAt(3, 2)->text(QAccessible::Name), QString("15"));
        QCOMPARE(board->tableInterface()->cellAt(3, 3)->text(QAccessible::Name), U("пусто"));
        QCOMPARE(moves->text(QAccessible::Value), QString("6"));

        // The move told of both cells and the counter, before the win changed the panel.
        auto has = [&](QAccessible::Event type, const QString& name) {
            return std::any_of(m_events.begin(), m_events.end(),
                               [&](const Event& e) { return e.type == type && e.name == name; });
        };
        QVERIFY(has(QAccessible::NameChanged, "15"));
        QVERIFY(has(QAccessible::NameChanged, U("пусто")));
        QVERIFY(has(QAccessible::ValueChanged, U("Число ходов")));
        const auto value = std::find_if(m_events.begin(), m_events.end(), [](const Event& e) {
            return e.type == QAccessible::ValueChanged;
        });
        QCOMPARE(value->value, QString("6"));
        QVERIFY(has(QAccessible::ObjectReorder, U("4x4, Общий итог")));

        QAccessibleInterface* list = FindRole(frame, QAccessible::List);
        QVERIFY(list);
        QVERIFY(list->child(0)->state().selected);
        QVERIFY(list->child(0)->text(QAccessible::Name).startsWith("1. Reader 63 "));
        QVERIFY(!list->child(1)->state().selected);
    }

    // Ticks are read on request, never announced.
    void theClockSendsNoEvents() {
        QAccessibleInterface* frame = Open();
        m_dlg->OnNewGame();
        QAccessibleInterface* clock = Find(frame, QAccessible::StaticText, U("Время (сек)"));
        m_events.clear();
        for (int i = 0; i < 3; ++i) QVERIFY(kit::testing::FireTimer(*m_dlg, 1));
        QCOMPARE(clock->text(QAccessible::Value), QString("3"));
        QVERIFY(m_events.empty());
        m_dlg->OnNewBoard();  // while other changes are told
        QVERIFY(!m_events.empty());
    }

    void commandButtonsRunTheirCommands() {
        QAccessibleInterface* frame = Open();
        Press(Find(frame, QAccessible::Button, U("Игра")));
        QCOMPARE(m_dlg->m_bRunning, 1);
        Press(Find(frame, QAccessible::Button, U("Поле")));
        QCOMPARE(m_dlg->m_bRunning, 0);
        QCOMPARE(m_dlg->m_bViewTotal, 1);
        Press(Find(frame, QAccessible::Button, U("Результаты")));
        QCOMPARE(m_dlg->m_bViewMoves, 1);
        Press(Find(frame, QAccessible::Button, U("Скрыть")));
        QCOMPARE(m_dlg->m_bViewMoves, 0);
        // The parameters open on the release half of the click, as with the mouse;
        // an action while that dialog is open does nothing.
        bool opened = false;
        kit::testing::OnNextModal([&](CDialog& d) {
            opened = true;
            Press(Find(frame, QAccessible::Button, U("Игра")));
            QCOMPARE(m_dlg->m_bRunning, 0);
            d.EndDialog(IDCANCEL);
        });
        Press(Find(frame, QAccessible::Button, U("Выбрать")));
        QVERIFY(opened);
        QCOMPARE(m_dlg->m_bPressed[CGameDlg::kButtonParams], 0);
    }
};

QTEST_MAIN(AccessTest)
#include "access_test.moc"
