// SPDX-License-Identifier: MIT
// The main window when its data files fail it: at start-up, with an unreadable results
// file, and at the close box when the tables cannot be written.
#include <QtTest>

#include <QMessageBox>
#include <QPushButton>

#include "WindowTestSupport.h"
#include "kit/App.h"
#include "kit/testing/Testing.h"
#include "res/Templates.h"
#include "tests/storage/SystemFixtures.h"
#include "tests/support/ParkedGame.h"
#include "ui/main/GameDlg.h"

namespace fs = std::filesystem;

namespace {

// Answers the next message box with the button labelled `button` from a timer inside
// its loop, and keeps its text; counts every box answered.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QString button) : m_button(std::move(button)) {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            texts << box->text();
            // "Enter": the key, taken by the box's default button.
            if (m_button == "Enter") {
                QTest::keyClick(box->windowHandle(), Qt::Key_Return);
                return;
            }
            QAbstractButton* chosen = box->buttons().front();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == m_button) chosen = b;
            // A click through the box's window, where Qt finds the button.
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, chosen->mapTo(box, chosen->rect().center()));
        });
        m_timer.start();
    }
    void Answer(QString button) { m_button = std::move(button); }
    QStringList texts;

private:
    QString m_button;
    QTimer m_timer;
};

// Ends the dialog when a failed check leaves the body early, so the test reports the
// failure instead of waiting in the modal loop (and its file system is unmounted).
class EndIfLeftEarly {
public:
    explicit EndIfLeftEarly(CDialog& dlg) : m_dlg(dlg) {}
    ~EndIfLeftEarly() {
        if (!done) m_dlg.EndDialog(IDABORT);
    }
    bool done = false;

private:
    CDialog& m_dlg;
};

QString Full(const char* path) { return QString::fromStdString((fs::current_path() / path).string()); }

constexpr uint32_t kMostBack = ((13 * 24 + 11) * 60 + 59) * 60 + 59;

}  // namespace

class DataSafetyTest : public MainWindowTestCase {
    Q_OBJECT

private slots:
    // The close box always ends the program when the player agrees to lose the tables,
    // and otherwise leaves the game as it was, its clock running.
    void closeBoxAsksWhenTheTablesCannotBeWritten_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder in the file's place") << "folder"
                                                    << "на этом месте находится папка";
        QTest::newRow("full disk") << "full"
                                   << "на диске нет свободного места";
        QTest::newRow("read-only file system") << "readonly"
                                               << "файловая система доступна только для чтения";
    }
    void closeBoxAsksWhenTheTablesCannotBeWritten() {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        std::unique_ptr<ScopedTmpfs> disk;
        if (how != "folder") {
            disk = std::make_unique<ScopedTmpfs>("GamesFiles", 32);
            if (!disk->Mounted())
                QSKIP(qPrintable("no tmpfs to fill or make read-only: " + QString::fromStdString(disk->Why())));
        }
        RegisterResources();
        CGameDlg dlg;
        UseTestClock(dlg);
        TestApp().m_pMainWnd = &dlg;
        BoxAnswerer boxes("Enter");  // Enter must keep the tables: No is the default
        std::vector<unsigned char> before;
        const int result = kit::testing::RunModal(dlg, [&](CDialog&) {
            EndIfLeftEarly guard(dlg);
            QVERIFY(boxes.texts.isEmpty());
            dlg.OnNewGame();
            before = ReadFileBytes("GamesFiles/Results.RES");
            if (how == "folder") {
                fs::remove("GamesFiles/Results.RES");
                fs::create_directory("GamesFiles/Results.RES");
            } else if (how == "full") {
                disk->Fill();
            } else {
                QVERIFY(disk->MakeReadOnly());
            }
            const int32_t moves = dlg.Game().m_nGameMoves, seconds = dlg.Game().m_nGameSeconds;
            const CString name = dlg.Game().m_listResults.m_resTotal[1].m_aName[0];

            CloseThroughTheWindow(dlg);
            QCOMPARE(boxes.texts.size(), 1);
            const QString text = boxes.texts[0];
            QVERIFY2(text.contains(Full("GamesFiles/Results.RES") + ": " + reason), qPrintable(text));
            QVERIFY2(text.endsWith("Закрыть игру без сохранения таблиц результатов?"), qPrintable(text));
            // No (by Enter): everything as before, the clock going on.
            QVERIFY(dlg.GetSafeHwnd());
            QCOMPARE(dlg.Game().m_bRunning, 1);
            QVERIFY(kit::testing::IsTimerSet(dlg, 1));
            QCOMPARE(kit::testing::TimerPeriod(dlg, 1), 1000u);
            QCOMPARE(dlg.Game().m_nGameMoves, moves);
            QCOMPARE(dlg.Game().m_nGameSeconds, seconds);
            QCOMPARE(dlg.Game().m_listResults.m_resTotal[1].m_aName[0], name);
            QVERIFY(TickSecond(dlg));
            QCOMPARE(dlg.Game().m_nGameSeconds, seconds + 1);

            // Yes: the window closes, without the tables.
            boxes.Answer("&Да");
            guard.done = true;
            CloseThroughTheWindow(dlg);
            QCOMPARE(boxes.texts.size(), 2);
        });
        QCOMPARE(result, IDCANCEL);
        if (how == "folder")
            QVERIFY(fs::is_directory("GamesFiles/Results.RES"));
        else
            QCOMPARE(ReadFileBytes("GamesFiles/Results.RES"), before);
    }

    // A results file that cannot be read is reported once and never written over.
    void unreadableResultsAreNotOverwrittenAtClose() {
        fs::create_directories("GamesFiles/Results.RES");
        RegisterResources();
        CGameDlg dlg;
        TestApp().m_pMainWnd = &dlg;
        BoxAnswerer boxes("OK");
        const int result = kit::testing::RunModal(dlg, [&](CDialog&) {
            EndIfLeftEarly guard(dlg);
            QCOMPARE(boxes.texts.size(), 1);
            QVERIFY2(boxes.texts[0].contains(Full("GamesFiles/Results.RES") + ": на этом месте находится папка."),
                     qPrintable(boxes.texts[0]));
            QCOMPARE(dlg.Game().m_bTitle, 1);
            guard.done = true;
            CloseThroughTheWindow(dlg);
        });
        QCOMPARE(result, IDCANCEL);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(fs::is_directory("GamesFiles/Results.RES"));
        QStringList names;  // nothing set aside, nothing written beside it
        for (const auto& e : fs::directory_iterator("GamesFiles")) names << QString::fromStdString(e.path().filename());
        QCOMPARE(names, QStringList{"Results.RES"});
    }

    // A results file that cannot be read takes no result: the first win says so, once,
    // and the file stays as it is.
    void aWinWithUnreadableResultsSaysOnceThatItIsNotStored() {
        fs::create_directories("GamesFiles/Results.RES");
        ParkNearlySolvedGame(1, 5, 57);
        ParkNearlySolvedGame(2, 5, 57);
        RegisterResources();
        BoxAnswerer boxes("OK");
        auto dlg = OpenLaidOutMainWindow();
        QCOMPARE(boxes.texts.size(), 1);  // the file not read
        for (int slot : {0, 1}) {
            kit::testing::Click(*dlg, dlg->m_rectSlot[slot].CenterPoint());
            QCOMPARE(dlg->Game().m_bRunning, 1);
            kit::testing::Click(*dlg, dlg->Game().m_field.Cell(3, 3).m_rect.CenterPoint());
            QCOMPARE(dlg->Game().m_bRunning, 0);  // won
        }
        QCOMPARE(boxes.texts.size(), 2);
        QVERIFY2(
            boxes.texts[1].contains("не будет сохранен") && boxes.texts[1].contains(Full("GamesFiles/Results.RES")),
            qPrintable(boxes.texts[1]));
        QVERIFY(fs::is_directory("GamesFiles/Results.RES"));
        QVERIFY(fs::is_empty("GamesFiles/Results.RES"));
        dlg->DestroyWindow();
    }

    // Without a data folder the defaults are made once, so no date lies further back
    // than they may; one box says what failed, where and why.
    void startupWithoutADataFolder_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("a file in the folder's place")
            << "file"
            << "Не удалось записать файл %1/GamesFiles/Results.RES: часть пути не является папкой.";
        QTest::newRow("read-only working folder")
            << "readonly"
            << "Не удалось создать папку %1/GamesFiles: файловая система доступна только для чтения.";
    }
    void startupWithoutADataFolder() {
        QFETCH(QString, how);
        QFETCH(QString, message);
        std::unique_ptr<ScopedTmpfs> disk;
        if (how == "file") {
            WriteFileBytes("GamesFiles", {1});
        } else {
            disk = std::make_unique<ScopedTmpfs>("ro", 16);
            if (!disk->Mounted())
                QSKIP(qPrintable("no tmpfs to make read-only: " + QString::fromStdString(disk->Why())));
            QVERIFY(disk->MakeReadOnly());
            fs::current_path("ro");
        }
        message = message.arg(QString::fromStdString(fs::current_path().string()));
        BoxAnswerer boxes("OK");
        const uint32_t start = CTime::GetCurrentTime().GetTime();
        auto dlg = OpenMainWindow();
        const uint32_t end = CTime::GetCurrentTime().GetTime();
        if (how != "file") fs::current_path("..");
        QCOMPARE(boxes.texts, QStringList{message});
        QCOMPARE(dlg->Game().m_bTitle, 1);
        QCOMPARE(dlg->Game().m_nSize, 4u);
        for (int s = 0; s < 8; ++s)
            for (const CResults* t :
                 {&dlg->Game().m_listResults.m_resTime[s], &dlg->Game().m_listResults.m_resTotal[s]})
                for (int j = 0; j < 10; ++j) {
                    QVERIFY(t->m_aName[j].GetLength() > 0);
                    QVERIFY2(t->m_aDate[j].GetTime() + kMostBack >= start,
                             qPrintable(QString::number(start - t->m_aDate[j].GetTime())));
                    QVERIFY(t->m_aDate[j].GetTime() <= end);
                }
        dlg->DestroyWindow();
    }
};

QTEST_MAIN(DataSafetyTest)
#include "data_safety_test.moc"
