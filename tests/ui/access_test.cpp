// SPDX-License-Identifier: MIT
// The main window as assistive tools see it, through Qt's accessibility
// interfaces: the regions, their names and values, the board as a table, the
// press actions, and the events a move sends.
#include <QAccessible>
#include <QApplication>
#include <QMenu>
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
    QString description;
    bool focused = false;
    int paints = 0;  // of the client, when the event went out
};
std::vector<Event>* g_events = nullptr;
// Paints of the main window's client.
int g_paints = 0;
struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++g_paints;
        return false;
    }
};
void Record(QAccessibleEvent* e) {
    if (!g_events) return;
    QAccessibleInterface* i = e->accessibleInterface();
    if (!i) {
        g_events->push_back({e->type(), {}, {}, {}, false});
        return;
    }
    g_events->push_back({e->type(), i->text(QAccessible::Name), i->text(QAccessible::Value),
                         i->text(QAccessible::Description), bool(i->state().focused), g_paints});
}

void Press(QAccessibleInterface* i) {
    QVERIFY(i && i->actionInterface());
    QCOMPARE(i->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();  // actions run from the event loop
}

}  // namespace

class AccessTest : public MainWindowTestCase {
    Q_OBJECT

private:
    std::unique_ptr<CGameDlg> m_dlg;
    std::vector<Event> m_events;
    PaintCounter m_paintCounter;

    QAccessibleInterface* Open() {
        m_dlg = OpenMainWindow();
        m_dlg->GetSafeHwnd()->installEventFilter(&m_paintCounter);
        kit::testing::RenderClient(*m_dlg, false);  // lays out the regions
        if (!QTest::qWaitForWindowActive(kit::testing::FrameWidget(*m_dlg))) return nullptr;
        QCoreApplication::processEvents();
        return QAccessible::queryAccessibleInterface(kit::testing::FrameWidget(*m_dlg));
    }

private slots:
    void initTestCase() { kit::testing::SpyAccessEvents(&Record); }
    void init() {
        MainWindowTestCase::init();
        m_events.clear();
        g_events = &m_events;
    }
    void cleanup() {
        // Qt's bridge sends a reorder as children-changed signals that readers reject.
        QVERIFY(std::none_of(m_events.begin(), m_events.end(),
                             [](const Event& e) { return e.type == QAccessible::ObjectReorder; }));
        g_events = nullptr;
        kit::testing::ForgetNextModal();
        if (m_dlg) m_dlg->DestroyWindow();
        m_dlg.reset();
        MainWindowTestCase::cleanup();
    }

    void regionsHaveTheirRolesNamesAndValues() {
        ParkNearlySolvedGame(3, 5, 57);
        QAccessibleInterface* frame = Open();
        QVERIFY(frame);
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), QString("Tilvara"));
        for (const char* name : {"Поле", "Выбрать", "Игра", "Результаты", "Скрыть"})
            QVERIFY2(Find(frame, QAccessible::Button, U(name)), name);
        // A slot says what it holds.
        QVERIFY(Find(frame, QAccessible::Button, U("Ячейка 3: поле 4 на 4, число ходов 5, время 57 сек.")));
        for (int k : {1, 2, 4, 5, 6, 7, 8}) QVERIFY(Find(frame, QAccessible::Button, U("Ячейка %1: свободна").arg(k)));
        QAccessibleInterface* moves = Find(frame, QAccessible::StaticText, U("Число ходов"));
        QAccessibleInterface* clock = Find(frame, QAccessible::StaticText, U("Время (сек)"));
        QVERIFY(moves && clock);
        QCOMPARE(moves->text(QAccessible::Value), QString("0"));
        // The text reads caption and number, each character where the box stands.
        QAccessibleTextInterface* text = moves->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), U("Число ходов 0"));
        QVERIFY(moves->rect().contains(text->characterRect(0)));
        QVERIFY(moves->rect().contains(text->characterRect(text->characterCount() - 1)));
        QCOMPARE(text->offsetAtPoint(text->characterRect(5).center()), 5);
        // Qt's own word search would never return from the end of the text.
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(text->characterCount(), QAccessible::WordBoundary, &start, &end), QString());
        QCOMPARE(text->textAtOffset(0, QAccessible::WordBoundary, &start, &end), U("Число"));
        QCOMPARE(clock->valueInterface()->currentValue().toInt(), 0);
        // The regions stand where they are drawn.
        QWidget* client = m_dlg->GetSafeHwnd();
        QCOMPARE(moves->rect(), QRect(client->mapToGlobal(QPoint(13, 35)), QSize(84, 35)));
        // The title state has no board yet, nor a results panel.
        QVERIFY(!FindRole(frame, QAccessible::Grouping));
        QVERIFY(!FindRole(frame, QAccessible::List));

        m_dlg->Game().m_nSize = 5;
        m_dlg->OnNewBoard();
        QAccessibleInterface* board = FindRole(frame, QAccessible::Grouping);
        QVERIFY(board && board->tableInterface());
        QCOMPARE(board->tableInterface()->rowCount(), 5);
        QCOMPARE(board->tableInterface()->columnCount(), 5);
        QCOMPARE(board->childCount(), 25);
        // Row order: the second child is the first row's second cell.
        QCOMPARE(board->child(1)->text(QAccessible::Name), QString("2"));
        QAccessibleInterface* gap = board->tableInterface()->cellAt(4, 4);
        QCOMPARE(gap->text(QAccessible::Name), U("пустая клетка"));
        QCOMPARE(gap->tableCellInterface()->rowIndex(), 4);
        QCOMPARE(gap->tableCellInterface()->columnIndex(), 4);
        QAccessibleInterface* six = board->tableInterface()->cellAt(1, 0);
        QCOMPARE(six->text(QAccessible::Name), QString("6"));
        QCOMPARE(six->rect().size(), QSize(m_dlg->Game().m_field.Cell(0, 1).m_rect.Width(),
                                           m_dlg->Game().m_field.Cell(0, 1).m_rect.Height()));
        QCOMPARE(board->indexOfChild(six), 5);
        QCOMPARE(six->parent(), board);

        // A new board shows the by-total table: ten rows of text, none highlighted.
        QAccessibleInterface* list = FindRole(frame, QAccessible::List);
        QVERIFY(list);
        QCOMPARE(list->text(QAccessible::Name), U("Результаты 5 на 5, по общему итогу"));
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
        Press(Find(frame, QAccessible::Button, U("Ячейка 3: поле 4 на 4, число ходов 5, время 57 сек.")));
        QCOMPARE(m_dlg->Game().m_bRunning, 1);
        QTRY_VERIFY(std::any_of(m_events.begin(), m_events.end(), [](const Event& e) {
            return e.type == QAccessible::Focus && e.name == U("пустая клетка");
        }));
        QVERIFY(Find(frame, QAccessible::Button, U("Ячейка 3: свободна")));
        QAccessibleInterface* board = FindRole(frame, QAccessible::Grouping);
        QVERIFY(board);
        QAccessibleInterface* moves = Find(frame, QAccessible::StaticText, U("Число ходов"));
        QCOMPARE(moves->text(QAccessible::Value), QString("5"));
        QCOMPARE(moves->textInterface()->text(0, -1), U("Число ходов 5"));

        // A tile that is not beside the gap does not move.
        Press(board->tableInterface()->cellAt(0, 0));
        QCOMPARE(m_dlg->Game().m_nGameMoves, 5);

        m_events.clear();
        bool congratulated = false;
        kit::testing::OnNextModal([&](CDialog& d) {
            congratulated = true;
            kit::testing::TypeText(d, "Reader");
            kit::testing::KeyPress(d, Qt::Key_Return);
        });
        Press(board->tableInterface()->cellAt(3, 3));  // tile 15, right of the gap
        QVERIFY(congratulated);
        QCOMPARE(m_dlg->Game().m_bRunning, 0);
        QCOMPARE(board->tableInterface()->cellAt(3, 2)->text(QAccessible::Name), QString("15"));
        QCOMPARE(board->tableInterface()->cellAt(3, 3)->text(QAccessible::Name), U("пустая клетка"));
        QCOMPARE(moves->text(QAccessible::Value), QString("6"));

        // The move told of both cells and the counter, before the win changed the panel.
        auto has = [&](QAccessible::Event type, const QString& name) {
            return std::any_of(m_events.begin(), m_events.end(),
                               [&](const Event& e) { return e.type == type && e.name == name; });
        };
        QVERIFY(has(QAccessible::NameChanged, "15"));
        QVERIFY(has(QAccessible::NameChanged, U("пустая клетка")));
        QVERIFY(has(QAccessible::ValueChanged, U("Число ходов")));
        const auto value = std::find_if(m_events.begin(), m_events.end(),
                                        [](const Event& e) { return e.type == QAccessible::ValueChanged; });
        QCOMPARE(value->value, QString("6"));
        QVERIFY(has(QAccessible::Focus, "15"));

        QAccessibleInterface* list = FindRole(frame, QAccessible::List);
        QVERIFY(list);
        QVERIFY(list->child(0)->state().selected);
        QVERIFY(list->child(0)->text(QAccessible::Name).startsWith("1. Reader 63 "));
        QVERIFY(!list->child(1)->state().selected);
    }

    // What a reader following the focus hears, step by step: the board it is taken
    // to, each move, an arrow with nothing to move, and the win in each of its ends.
    void theReadingFocusTellsEachStep_data() {
        QTest::addColumn<int>("training");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("end");
        QTest::newRow("into the tables") << 0 << 5 << 57 << U(" Победа! Поле собрано. Число ходов 10, время 57 сек.");
        QTest::newRow("training")
            << 1 << 5 << 57
            << U(" Победа! Поле собрано. Число ходов 10, время 57 сек. Тренировочная игра: в таблицы не записывается.");
        QTest::newRow("no table")
            << 0 << 99990 << 99999
            << U(" Победа! Поле собрано. Число ходов 99995, время 99999 сек. Результат не вошел в таблицы.");
    }
    void theReadingFocusTellsEachStep() {
        QFETCH(int, training);
        QFETCH(int, moves);
        QFETCH(int, seconds);
        QFETCH(QString, end);
        ParkNearlySolvedGame(3, moves, seconds);
        QAccessibleInterface* frame = Open();
        QAccessibleInterface* client = QAccessible::queryAccessibleInterface(m_dlg->GetSafeHwnd());
        // What a reader is told by the last focus event, and where the focus is now.
        int paintsBefore = g_paints;
        auto told = [&]() -> QString {
            (void)QTest::qWaitFor(
                [&] {
                    return std::any_of(m_events.begin(), m_events.end(),
                                       [](const Event& e) { return e.type == QAccessible::Focus; });
                },
                1000);
            for (auto e = m_events.rbegin(); e != m_events.rend(); ++e) {
                if (e->type != QAccessible::Focus) continue;
                // A listening reader must not hold up the repaint of the step.
                if (g_paints > paintsBefore && e->paints == paintsBefore) return U("before the paint");
                return e->focused ? e->name + " | " + e->description : U("not focused");
            }
            return {};
        };
        m_events.clear();  // the title card's, as the window got the keyboard
        Press(Find(frame, QAccessible::Button,
                   U("Ячейка 3: поле 4 на 4, число ходов %1, время %2 сек.").arg(moves).arg(seconds)));
        QCOMPARE(told(), U("пустая клетка | Продолжена игра из ячейки 3. Поле 4 на 4, число ходов ") +
                             QString::number(moves) + U(", время ") + QString::number(seconds) +
                             U(" сек. Пустая клетка: ряд 4, столбец 3."));
        QCOMPARE(client->focusChild()->text(QAccessible::Name), U("пустая клетка"));
        QVERIFY(!client->state().focused);  // the reader stops at the cell, not the client
        m_dlg->Game().m_bTraining = training;
        m_dlg->Game().m_nGameSeconds = seconds;
        bool congratulated = false;
        kit::testing::OnNextModal([&](CDialog& d) {
            congratulated = true;
            d.EndDialog(IDCANCEL);
        });
        const struct {
            int key;
            const char* heard;
        } steps[] = {
            {Qt::Key_Right, "14 | ряд 4, столбец 3."}, {Qt::Key_Right, "13 | ряд 4, столбец 2."},
            {Qt::Key_Right, "Нет фишки слева."},       {Qt::Key_Up, "Нет фишки снизу."},
            {Qt::Key_Left, "13 | ряд 4, столбец 1."},  {Qt::Key_Left, "14 | ряд 4, столбец 2."},
        };
        for (const auto& step : steps) {
            m_events.clear();
            paintsBefore = g_paints;
            kit::testing::KeyPress(*m_dlg, step.key);
            kit::testing::KeyRelease(*m_dlg, step.key);
            const QString heard = U(step.heard);
            if (heard.contains(u'|'))
                QCOMPARE(told(), heard);
            else
                QCOMPARE(told().section(" | ", 1), heard);
        }
        m_events.clear();
        paintsBefore = g_paints;
        kit::testing::KeyPress(*m_dlg, Qt::Key_Left);
        kit::testing::KeyRelease(*m_dlg, Qt::Key_Left);  // the release finds the board solved
        QCOMPARE(told(), U("15 | ряд 4, столбец 3.") + end);
        QCOMPARE(congratulated, training == 0 && moves < 1000);
    }

    // The results' keys take the reader to what they show: S to the next table at its
    // top, Page Down a row on, H back to the board with the tables hidden.
    void theResultsViewsAreTold() {
        QAccessibleInterface* frame = Open();
        QVERIFY(frame);
        m_dlg->OnNewBoard();  // the by-total table
        auto told = [&](int key) -> QString {
            m_events.clear();
            kit::testing::KeyPress(*m_dlg, key);
            kit::testing::KeyRelease(*m_dlg, key);
            QString heard;
            (void)QTest::qWaitFor(
                [&] {
                    for (const Event& e : m_events)
                        if (e.type == QAccessible::Focus)
                            heard = e.focused ? e.name + " | " + e.description : U("not focused");
                    return !heard.isEmpty();
                },
                1000);
            return heard;
        };
        const QString top = told(Qt::Key_S);
        QVERIFY2(top.startsWith("1. ") && top.endsWith(" | "), qPrintable(top));
        const QString next = told(Qt::Key_PageDown);
        QVERIFY2(next.startsWith("2. ") && next.endsWith(" | "), qPrintable(next));
        QCOMPARE(FindRole(frame, QAccessible::List)->text(QAccessible::Name), U("Результаты 4 на 4, по числу ходов"));
        QCOMPARE(told(Qt::Key_H), U("пустая клетка | Таблицы результатов скрыты."));
    }

    // The icon left of the menu bar, the only way to the About box, is a button
    // whose press opens the system menu.
    void theSystemMenuButtonOpensTheSystemMenu() {
        QAccessibleInterface* frame = Open();
        QAccessibleInterface* button = frame->child(frame->childCount() - 1);
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), U("Системное меню"));
        QCOMPARE(button->parent(), frame);
        QCOMPARE(frame->indexOfChild(button), frame->childCount() - 1);
        QStringList items;
        QTimer poll;  // the menu runs its own loop once it is open
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions()) items << a->text();
                menu->close();
                poll.stop();
            }
        });
        poll.start();
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!items.isEmpty());
        QVERIFY(items.contains("&About Tilvara..."));
    }

    // Ticks are read on request, never announced.
    void theClockSendsNoEvents() {
        QAccessibleInterface* frame = Open();
        m_dlg->OnNewGame();
        QAccessibleInterface* clock = Find(frame, QAccessible::StaticText, U("Время (сек)"));
        // The deal's own news first.
        QTRY_VERIFY(std::any_of(m_events.begin(), m_events.end(), [](const Event& e) {
            return e.type == QAccessible::Focus && e.description.startsWith(U("Новое поле"));
        }));
        m_events.clear();
        for (int i = 0; i < 3; ++i) QVERIFY(TickSecond(*m_dlg));
        QCOMPARE(clock->text(QAccessible::Value), QString("3"));
        QTest::qWait(300);  // longer than any change waits for its paint
        QVERIFY(m_events.empty());
        m_dlg->OnNewBoard();  // while other changes are told
        QTRY_VERIFY(!m_events.empty());
    }

    void commandButtonsRunTheirCommands() {
        QAccessibleInterface* frame = Open();
        Press(Find(frame, QAccessible::Button, U("Игра")));
        QCOMPARE(m_dlg->Game().m_bRunning, 1);
        Press(Find(frame, QAccessible::Button, U("Поле")));
        QCOMPARE(m_dlg->Game().m_bRunning, 0);
        QCOMPARE(m_dlg->Game().m_bViewTotal, 1);
        Press(Find(frame, QAccessible::Button, U("Результаты")));
        QCOMPARE(m_dlg->Game().m_bViewMoves, 1);
        Press(Find(frame, QAccessible::Button, U("Скрыть")));
        QCOMPARE(m_dlg->Game().m_bViewMoves, 0);
        // The parameters open on the release half of the click, as with the mouse;
        // an action while that dialog is open does nothing.
        bool opened = false;
        kit::testing::OnNextModal([&](CDialog& d) {
            opened = true;
            Press(Find(frame, QAccessible::Button, U("Игра")));
            QCOMPARE(m_dlg->Game().m_bRunning, 0);
            d.EndDialog(IDCANCEL);
        });
        Press(Find(frame, QAccessible::Button, U("Выбрать")));
        QVERIFY(opened);
        QCOMPARE(m_dlg->m_bPressed[CGameDlg::kButtonParams], 0);
    }
};

QTEST_MAIN(AccessTest)
#include "access_test.moc"
