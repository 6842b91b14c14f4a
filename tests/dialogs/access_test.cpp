// SPDX-License-Identifier: MIT
// The secondary windows as screen readers see them, through Qt's accessibility
// interfaces: each a dialog named by its caption, with what it shows by role and
// name; a size button's accessible toggle works as its click does; no text query
// of an edit box runs on.
#include <QAccessible>
#include <QtTest>
#include <functional>
#include <memory>

#include "DialogTestSupport.h"
#include "core/Session.h"
#include "kit/Dialog.h"
#include "leaderboard/CongratsDlg.h"
#include "res/Resource.h"
#include "res/Templates.h"
#include "ui/dialogs/AboutDlg.h"
#include "ui/dialogs/HelpDlg.h"
#include "ui/dialogs/ParamsDlg.h"
#include "ui/dialogs/TitleDlg.h"

using kit::testing::RunModal;

namespace {

// Opens each secondary dialog modally, walks the accessibility tree Qt reports from the frame
// down, and checks roles, names, states and text queries there. The checks run in a callback
// handed to RunModal while the dialog is open, and an EndOnExit in each callback ends the dialog
// even when a check returns early. FrameOf gives the root; Find and Count work on the flat list
// that Walk fills. One test is driven by a table of five dialogs, the other two use the parameters
// dialog for toggling a size and for querying the steps box.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QAccessibleInterface* FrameOf(CDialog& d) {
    return QAccessible::queryAccessibleInterface(kit::testing::FrameWidget(d));
}

// Every interface below root, depth first.
void Walk(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& out) {
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* c = root->child(i)) {
            // A parent goes in before its children, and root itself is never added, so a search
            // from the frame cannot match the frame.
            out.push_back(c);
            Walk(c, out);
        }
}
// Gives the first interface, in Walk's order, whose role and name both match exactly, or null. The
// tree is walked afresh on each call, so the answer fits the dialog's state at that moment.
QAccessibleInterface* Find(QAccessibleInterface* root, QAccessible::Role role, const QString& name) {
    std::vector<QAccessibleInterface*> all;
    Walk(root, all);
    for (QAccessibleInterface* i : all)
        if (i->role() == role && i->text(QAccessible::Name) == name) return i;
    return nullptr;
}
int Count(QAccessibleInterface* root, QAccessible::Role role) {
    std::vector<QAccessibleInterface*> all;
    Walk(root, all);
    return int(std::count_if(all.begin(), all.end(), [role](QAccessibleInterface* i) { return i->role() == role; }));
}

}  // namespace

// Ends the dialog however the body leaves it, a failed check included.
struct EndOnExit {
    // QVERIFY and QCOMPARE return from the callback when they fail, so an EndDialog at its end
    // would be skipped and the modal loop would go on. Only a reference is held: the dialog must
    // outlive the guard.
    CDialog& d;
    ~EndOnExit() { d.EndDialog(IDCANCEL); }
};

// One expected item of a dialog. The name is a UTF-8 literal and goes through U before it is
// compared.
struct Shown {
    QAccessible::Role role;
    const char* name;
};
// Declaring the element type is enough for the table's std::vector<Shown> column, since Qt covers
// std::vector of a declared type itself.
Q_DECLARE_METATYPE(Shown)

class DialogsAccessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterResources(); }

    void eachDialogShowsWhatItDraws_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<std::vector<Shown>>("shown");
        using R = QAccessible::Role;
        // The step buttons' names carry the current value, so the 100 here must agree with the
        // m_steps the test body sets. The list need not be complete: each entry must be found,
        // further items do no harm.
        QTest::newRow("parameters") << 0 << U("Параметры")
                                    << std::vector<Shown>{{R::RadioButton, "3 x 3"},
                                                          {R::RadioButton, "10 x 10"},
                                                          {R::Button, "Количество шагов: 100. Меньше на 1000"},
                                                          {R::Button, "Количество шагов: 100. Меньше на 1"},
                                                          {R::Button, "Количество шагов: 100. Больше на 100"},
                                                          {R::Button, "Количество шагов: 100. Больше на 1"},
                                                          {R::EditableText, "Количество шагов:"},
                                                          {R::Button, "OK"}};
        // Goes with total place 1 and time place 10 in the test body. The place for moves is not
        // set there, and its label is checked to be absent.
        QTest::newRow("congratulation") << 1 << U("Поздравление")
                                        << std::vector<Shown>{{R::StaticText, "ТЫ В ГОРЯЧЕЙ ДЕСЯТКЕ !"},
                                                              {R::StaticText, "1 место по общему итогу"},
                                                              {R::StaticText, "10 место по времени"},
                                                              {R::StaticText, "Введи свое имя:"},
                                                              {R::EditableText, "Введи свое имя:"}};
        QTest::newRow("help") << 2 << U("Tilvara")
                              << std::vector<Shown>{
                                     {R::StaticText, "ПРАВИЛА ИГРЫ"},
                                     {R::StaticText,
                                      "1. Игра начинается после щелчка по кнопке \"И\". Задача играющего"},
                                     {R::Button, "Правила игры"},
                                     {R::Button, "Управление игрой"}};
        QTest::newRow("title") << 3 << U("Сведения о создателях")
                               << std::vector<Shown>{{R::StaticText, "Идея и программа:"},
                                                     {R::StaticText, "tilvara.example"},
                                                     {R::Button, "(C)"},
                                                     {R::Button, "OK"}};
        QTest::newRow("about") << 4 << U("About Tilvara")
                               << std::vector<Shown>{{R::Button, "OK"},
                                                     {R::Graphic, "Значок Tilvara"},
                                                     {R::Graphic, "Логотип Tilvara"},
                                                     {R::Graphic, "Кот, то грустный, то улыбается"}};
    }
    void eachDialogShowsWhatItDraws() {
        QFETCH(int, which);
        QFETCH(QString, caption);
        QFETCH(std::vector<Shown>, shown);
        std::unique_ptr<CDialog> dlg;
        switch (which) {
        case 0: {
            // The fields belong to the derived class, so they are set through its own pointer
            // before dlg takes ownership as a plain CDialog.
            auto* p = new CParamsDlg;
            p->m_steps = 100;
            p->m_sizeIndex = 1;
            dlg.reset(p);
            break;
        }
        case 1: {
            auto* c = new CCongratsDlg;
            c->m_nPlaceTotal = 1;
            c->m_nPlaceTime = 10;
            dlg.reset(c);
            break;
        }
        case 2: {
            auto* h = new CHelpDlg;
            h->m_page = 1;
            dlg.reset(h);
            break;
        }
        case 3: dlg = std::make_unique<CTitleDlg>(); break;
        default: dlg = std::make_unique<CAboutDlg>(); break;
        }
        RunModal(*dlg, [&](CDialog& d) {
            EndOnExit ender{d};
            kit::testing::RenderClient(d);  // lays out what is drawn
            QAccessibleInterface* frame = FrameOf(d);
            QVERIFY(frame);
            QCOMPARE(frame->role(), QAccessible::Dialog);
            QCOMPARE(frame->text(QAccessible::Name), caption);
            // The name doubles as the failure message, telling which entry of the row was not
            // found.
            for (const Shown& s : shown) QVERIFY2(Find(frame, s.role, U(s.name)), s.name);
            // One radio button for each size from 3 x 3 to 10 x 10; the table names just two of
            // them.
            if (which == 0) QCOMPARE(Count(frame, QAccessible::RadioButton), 8);
            // Only the places reached are shown.
            if (which == 1) QVERIFY(!Find(frame, QAccessible::StaticText, U("по количеству ходов")));
        });
    }

    // A reader's toggle is a click: one size checked, its preset steps in the box.
    void aSizeToggledByAReaderIsClicked() {
        CParamsDlg dlg;
        dlg.m_steps = 100;
        dlg.m_sizeIndex = 1;
        RunModal(dlg, [&](CDialog& d) {
            EndOnExit ender{d};
            QAccessibleInterface* frame = FrameOf(d);
            QAccessibleInterface* five = Find(frame, QAccessible::RadioButton, "5 x 5");
            QVERIFY(five && five->actionInterface());
            QVERIFY(five->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            // Index 1 is 4 x 4, so the toggle below has to move the check and not merely confirm
            // it.
            QVERIFY(Find(frame, QAccessible::RadioButton, "4 x 4")->state().checked);
            five->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            // Lets anything the toggle posted run before the states are read.
            QCoreApplication::processEvents();
            QVERIFY(five->state().checked);
            QVERIFY(!Find(frame, QAccessible::RadioButton, "4 x 4")->state().checked);
            // The same result seen from the dialog's side: IDC_SIZE_3 + 2 is 5 x 5.
            QCOMPARE(kit::testing::CheckedButton(d, IDC_SIZE_3, IDC_SIZE_10), IDC_SIZE_3 + 2);
            QCOMPARE(QString::fromStdString(d.GetDlgItemText(IDC_STEPS).Bytes()),
                     QString::number(TrainingThreshold(5)));
        });
    }

    // Qt's own word search from the end of an edit box's text never returns.
    void theStepsBoxAnswersAtTheEndOfItsText() {
        CParamsDlg dlg;
        dlg.m_steps = 1234;
        dlg.m_sizeIndex = 1;
        RunModal(dlg, [&](CDialog& d) {
            EndOnExit ender{d};
            QAccessibleInterface* box = Find(FrameOf(d), QAccessible::EditableText, U("Количество шагов:"));
            QVERIFY(box && box->textInterface());
            QAccessibleTextInterface* text = box->textInterface();
            // With four characters, offset 4 is the position just past the last one, where a caret
            // at the end of the text stands.
            QCOMPARE(text->characterCount(), 4);
            int start = -1, end = -1;
            for (auto type : {QAccessible::WordBoundary, QAccessible::CharBoundary, QAccessible::LineBoundary}) {
                // No word or character begins at the end, so both come back empty, but the end
                // still belongs to the line, which is given whole.
                QCOMPARE(text->textAtOffset(4, type, &start, &end),
                         type == QAccessible::LineBoundary ? QString("1234") : QString());
                QCOMPARE(text->textAfterOffset(4, type, &start, &end), QString());
            }
            // The counterpart from inside the text: a word query must still find the word, so
            // answering everything with nothing would not pass.
            QCOMPARE(text->textAtOffset(0, QAccessible::WordBoundary, &start, &end), QString("1234"));
            // One run of attributes over the whole text, wherever asked: a reader ends
            // the line it speaks where the run ends.
            for (int offset : {0, 2, 4}) {
                text->attributes(offset, &start, &end);
                QCOMPARE(std::pair(start, end), std::pair(0, 4));
            }
        });
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here or
// the meta-object would be missing at link time.
QTEST_MAIN(DialogsAccessTest)
#include "access_test.moc"
