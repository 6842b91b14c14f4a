// SPDX-License-Identifier: MIT
// The parameters dialog through its real window: step buttons, size presets,
// the two checks and what the main window does with the result.
#include <QLineEdit>
#include <QtTest>

#include "DialogTestSupport.h"
#include "kit/Dialog.h"
#include "res/Resource.h"
#include "res/Templates.h"
#include "tests/support/ScopedWorkDir.h"
#include "ui/dialogs/ParamsDlg.h"
#include "ui/main/GameDlg.h"

using namespace dlgtest;
using kit::testing::MessageBoxRecorder;
using kit::testing::RunModal;

namespace {

// Works CParamsDlg with clicks and key presses inside RunModal callbacks, then compares what the
// callback copied out and what m_steps and m_sizeIndex hold. The box and these fields are
// separate: text put into the box reaches m_steps when OK or a size button exchanges it, while a
// step button counts from m_steps and overwrites the box. A callback that does not leave through
// the dialog's own OK or Cancel has to call EndDialog, or the modal loop would go on. The last
// test opens the dialog through CGameDlg and checks what the game takes over.
const char* const kPositive = "Please enter a positive integer.";
const char* const kRange = "Please enter an integer between 1 and 10000.";

QString BoxText(CDialog& d) { return QString::fromStdString(d.GetDlgItemText(IDC_STEPS).Bytes()); }

// Index 0 to 7 for 3 x 3 to 10 x 10, or -1 when no size is checked. Callers start their variable
// at -2, so a callback that never ran can be told from an empty group.
int CheckedSize(CDialog& d) {
    const int id = kit::testing::CheckedButton(d, IDC_SIZE_3, IDC_SIZE_10);
    return id ? id - IDC_SIZE_3 : -1;
}

}  // namespace

class ParamsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterResources(); }

    void opensWithValuesAndFocusOnOk();
    void tabVisitsButtonsBoxAndCheckedSize();
    void sizeFromTheKeyboard();
    void stepButtons_data();
    void stepButtons();
    void stepButtonIgnoresUnexchangedText();
    void sizePresets_data();
    void sizePresets();
    void failedChecks_data();
    void failedChecks();
    void okReturnsValuesCancelDoesNot_data();
    void okReturnsValuesCancelDoesNot();
    void mainWindowAppliesResult_data();
    void mainWindowAppliesResult();
};

void ParamsTest::opensWithValuesAndFocusOnOk() {
    CParamsDlg dlg;
    dlg.m_steps = 100;
    dlg.m_sizeIndex = 1;
    QString text;
    int size = -2, focus = 0;
    RunModal(dlg, [&](CDialog& d) {
        text = BoxText(d);
        size = CheckedSize(d);
        focus = FocusId(d);
        d.EndDialog(IDCANCEL);
    });
    QCOMPARE(text, QString("100"));
    QCOMPARE(size, 1);
    QCOMPARE(focus, IDOK);
}

void ParamsTest::tabVisitsButtonsBoxAndCheckedSize() {
    CParamsDlg dlg;
    dlg.m_steps = 100;
    dlg.m_sizeIndex = 1;
    QList<int> visited;
    RunModal(dlg, [&](CDialog& d) {
        // Twelve presses for twelve stops: starting from OK, the last one must arrive at OK again,
        // which shows that the order closes into a ring.
        for (int i = 0; i < 12; ++i) {
            kit::testing::KeyPress(d, Qt::Key_Tab);
            kit::testing::KeyRelease(d, Qt::Key_Tab);
            visited << FocusId(d);
        }
        d.EndDialog(IDCANCEL);
    });
    // As the dialog reads: the size group at its checked button, the box, "<" and ">"
    // of each place, OK and Отмена.
    const QList<int> expected = {IDCANCEL, 1027, IDC_STEPS, 1016, 1020, 1017, 1021, 1018, 1022, 1019, 1023, IDOK};
    // 1027 is the checked 4 x 4 button. The other seven sizes do not appear, as the group is a
    // single stop for Tab.
    QCOMPARE(visited, expected);
}

// Tab reaches the checked size; the arrows move the check round the group, and
// each move proposes that size's steps as a click does.
void ParamsTest::sizeFromTheKeyboard() {
    CParamsDlg dlg;
    dlg.m_steps = 100;
    dlg.m_sizeIndex = 1;
    struct Step {
        int key;
        int size;
        QString box;
    };
    // Right acts as Down and Left as Up. The moves also wrap at both ends: Up from index 0 goes to
    // 7 with 7000 steps, and Down from there returns to 0 with 50.
    const Step steps[] = {{Qt::Key_Down, 2, "400"}, {Qt::Key_Right, 3, "900"}, {Qt::Key_Up, 2, "400"},
                          {Qt::Key_Left, 1, "100"}, {Qt::Key_Up, 0, "50"},     {Qt::Key_Up, 7, "7000"},
                          {Qt::Key_Down, 0, "50"},  {Qt::Key_Down, 1, "100"},  {Qt::Key_Down, 2, "400"}};
    QList<int> sizes, focus;
    QStringList boxes;
    int backTo = 0;
    const int result = RunModal(dlg, [&](CDialog& d) {
        // The focus starts on OK; the first Tab goes to Отмена and the second to the checked size.
        for (int i = 0; i < 2; ++i) kit::testing::KeyPress(d, Qt::Key_Tab);
        focus << FocusId(d);
        for (const Step& s : steps) {
            kit::testing::KeyPress(d, s.key);
            kit::testing::KeyRelease(d, s.key);
            sizes << CheckedSize(d);
            boxes << BoxText(d);
            focus << FocusId(d);
        }
        // Out of the group and back in: Tab stops at the size now checked.
        kit::testing::KeyPress(d, Qt::Key_Tab);
        // The Tab before went on to the steps box, so this one enters the group from behind.
        kit::testing::KeyPress(d, Qt::Key_Backtab, Qt::ShiftModifier);
        backTo = FocusId(d);
        // Pressed while a size button has the focus, and still expected to act as OK.
        kit::testing::KeyPress(d, Qt::Key_Return);
    });
    QCOMPARE(focus.first(), 1027);
    for (size_t i = 0; i < std::size(steps); ++i) {
        QCOMPARE(sizes[int(i)], steps[i].size);
        QCOMPARE(boxes[int(i)], steps[i].box);
        // The focus list has one entry more than the steps, the one taken before the first arrow,
        // hence i + 1.
        QCOMPARE(focus[int(i) + 1], IDC_SIZE_3 + steps[i].size);
    }
    // 1028 is 5 x 5, the size the arrows ended on, and not 1027, which was checked when the dialog
    // opened.
    QCOMPARE(backTo, 1028);
    QCOMPARE(result, IDOK);
    QCOMPARE(dlg.m_sizeIndex, 2);
    QCOMPARE(dlg.m_steps, 400u);
}

void ParamsTest::stepButtons_data() {
    QTest::addColumn<uint>("start");
    QTest::addColumn<int>("button");
    QTest::addColumn<uint>("expected");
    // Buttons 1016 to 1019 take off 1000, 100, 10 and 1. A step that would fall below 1 is not
    // taken at all, rather than cut to 1: 1000 stays 1000, while 1001 becomes 1.
    QTest::newRow("<1000 at 1000 keeps") << 1000u << 1016 << 1000u;
    QTest::newRow("<1000 at 1001") << 1001u << 1016 << 1u;
    QTest::newRow("<100 at 100 keeps") << 100u << 1017 << 100u;
    QTest::newRow("<100 at 101") << 101u << 1017 << 1u;
    QTest::newRow("<10 at 10 keeps") << 10u << 1018 << 10u;
    QTest::newRow("<10 at 5000") << 5000u << 1018 << 4990u;
    QTest::newRow("<1 at 1 keeps") << 1u << 1019 << 1u;
    QTest::newRow("<1 at 2") << 2u << 1019 << 1u;
    // Buttons 1020 to 1023 add the same amounts. The three larger ones are expected to stay under
    // 10000: 9000 + 1000 would land on it and is not taken, 8999 gives 9999. The step of 1 does
    // get there, from 9999.
    QTest::newRow(">1000 at 9000 keeps") << 9000u << 1020 << 9000u;
    QTest::newRow(">1000 at 8999") << 8999u << 1020 << 9999u;
    QTest::newRow(">100 at 9900 keeps") << 9900u << 1021 << 9900u;
    QTest::newRow(">100 at 9899") << 9899u << 1021 << 9999u;
    QTest::newRow(">10 at 9990 keeps") << 9990u << 1022 << 9990u;
    // The step is added to the whole number, so it carries into the higher places: 995 + 10 =
    // 1005.
    QTest::newRow(">10 at 995 carries") << 995u << 1022 << 1005u;
    QTest::newRow(">1 at 9999") << 9999u << 1023 << 10000u;
    QTest::newRow(">1 at 10000 keeps") << 10000u << 1023 << 10000u;
}

void ParamsTest::stepButtons() {
    QFETCH(uint, start);
    QFETCH(int, button);
    QFETCH(uint, expected);
    CParamsDlg dlg;
    dlg.m_steps = start;
    dlg.m_sizeIndex = 4;
    QString text;
    int size = -2;
    RunModal(dlg, [&](CDialog& d) {
        ClickControl(d, button);
        text = BoxText(d);
        size = CheckedSize(d);
        d.EndDialog(IDCANCEL);
    });
    // The field has changed although the dialog ended with IDCANCEL, as a step button writes it at
    // once.
    QCOMPARE(dlg.m_steps, uint32_t(expected));
    QCOMPARE(text, QString::number(expected));
    // The steps may move away from a size's preset without changing the checked size.
    QCOMPARE(size, 4);
}

void ParamsTest::stepButtonIgnoresUnexchangedText() {
    CParamsDlg dlg;
    dlg.m_steps = 100;
    dlg.m_sizeIndex = 1;
    QString text;
    RunModal(dlg, [&](CDialog& d) {
        d.SetDlgItemText(IDC_STEPS, "250");
        ClickControl(d, IDC_STEP_UP_10);
        text = BoxText(d);
        d.EndDialog(IDCANCEL);
    });
    // 100 + 10, counted from the field; the 250 in the box was never exchanged and is overwritten.
    // Counting from the box would give 260.
    QCOMPARE(text, QString("110"));
    QCOMPARE(dlg.m_steps, 110u);
}

void ParamsTest::sizePresets_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("preset");
    const uint presets[8] = {50, 100, 400, 900, 1500, 3500, 5000, 7000};
    // Index i stands for the size i + 3, so the rows run from 3x3 to 10x10.
    for (int i = 0; i < 8; ++i) QTest::addRow("%dx%d", i + 3, i + 3) << i << presets[i];
}

void ParamsTest::sizePresets() {
    QFETCH(int, index);
    QFETCH(uint, preset);
    CParamsDlg dlg;
    dlg.m_steps = 1234;
    // Opens with a size other than the one to be clicked, so the click always has to move the
    // check.
    dlg.m_sizeIndex = index == 0 ? 7 : 0;
    QString text;
    int size = -2;
    MessageBoxRecorder boxes;
    RunModal(dlg, [&](CDialog& d) {
        ClickControl(d, IDC_SIZE_3 + index);
        text = BoxText(d);
        size = CheckedSize(d);
        d.EndDialog(IDCANCEL);
    });
    // The 1234 in the box is within range, so the exchange that the size click makes has nothing
    // to complain about.
    QVERIFY(boxes.calls.empty());
    QCOMPARE(text, QString::number(preset));
    QCOMPARE(size, index);
    // Taken by the click itself, not by OK, since the dialog was ended with IDCANCEL.
    QCOMPARE(dlg.m_sizeIndex, index);
}

// Each failed check: the message, the dialog still open, the focus back in the
// steps box with its text selected, and what of the exchange was taken.
void ParamsTest::failedChecks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("viaSize7");  // else OK
    QTest::addColumn<QString>("message");
    QTest::addColumn<uint>("stepsAfter");
    QTest::addColumn<QString>("boxAfter");
    // Text that is no whole number leaves m_steps at its old 100, and the box keeps what was
    // typed.
    QTest::newRow("letters, OK") << QString("abc") << false << QString(kPositive) << 100u << QString("abc");
    QTest::newRow("empty, OK") << QString("") << false << QString(kPositive) << 100u << QString("");
    QTest::newRow("minus, OK") << QString("-5") << false << QString(kPositive) << 100u << QString("-5");
    QTest::newRow("trailing text, OK") << QString("12x") << false << QString(kPositive) << 100u << QString("12x");
    // 0 can be read as a number, so it is already in m_steps when the range check fails. The same
    // goes for 10001 in the next row.
    QTest::newRow("0, OK") << QString("0") << false << QString(kRange) << 0u << QString("0");
    QTest::newRow("10001, OK") << QString("10001") << false << QString(kRange) << 10001u << QString("10001");
    // The preset goes in after the failed check; the radio group was not taken.
    QTest::newRow("letters, 7x7") << QString("abc") << true << QString(kPositive) << 1500u << QString("1500");
    // 20000 fails the range check first; then the preset for 7 x 7, 1500, replaces it in both the
    // field and the box.
    QTest::newRow("20000, 7x7") << QString("20000") << true << QString(kRange) << 1500u << QString("1500");
}

void ParamsTest::failedChecks() {
    QFETCH(QString, typed);
    QFETCH(bool, viaSize7);
    QFETCH(QString, message);
    QFETCH(uint, stepsAfter);
    QFETCH(QString, boxAfter);

    CParamsDlg dlg;
    dlg.m_steps = 100;
    dlg.m_sizeIndex = 1;
    MessageBoxRecorder boxes;
    bool stillOpen = false;
    int focus = 0, selStart = -1, selEnd = -1, size = -2;
    QString text;
    RunModal(dlg, [&](CDialog& d) {
        d.SetDlgItemText(IDC_STEPS, CString::FromUtf8(typed.toStdString()));
        // IDC_SIZE_3 + 4 is the 7 x 7 button.
        ClickControl(d, viaSize7 ? IDC_SIZE_3 + 4 : IDOK);
        QCoreApplication::processEvents();
        stillOpen = d.m_nModalResult == -1;  // not ended
        focus = FocusId(d);
        if (auto* e = qobject_cast<QLineEdit*>(WidgetOf(d, IDC_STEPS))) {  // the caret when nothing is selected
            selStart = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            selEnd = e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
        }
        text = BoxText(d);
        size = CheckedSize(d);
        d.EndDialog(IDCANCEL);
    });
    // Checked before calls[0] is used, and it also rules out a second message for the same
    // mistake.
    QCOMPARE(int(boxes.calls.size()), 1);
    QCOMPARE(boxes.calls[0].text, message);
    QVERIFY(stillOpen);
    QCOMPARE(focus, IDC_STEPS);
    if (!viaSize7) {  // the size click rewrites the box after the check
        QCOMPARE(selStart, 0);
        // All of the typed text is selected. In the empty row nothing can be, and the caret at 0
        // meets both comparisons.
        QCOMPARE(selEnd, int(typed.size()));
    }
    QCOMPARE(dlg.m_steps, uint32_t(stepsAfter));
    QCOMPARE(text, boxAfter);
    QCOMPARE(dlg.m_sizeIndex, 1);
    // After a failed check by way of 7 x 7 the shown check is back on 4 x 4, in step with the
    // unchanged m_sizeIndex.
    QCOMPARE(size, 1);
}

void ParamsTest::okReturnsValuesCancelDoesNot_data() {
    QTest::addColumn<int>("key");  // 0 = click OK, 1 = click Отмена, else a key
    QTest::addColumn<int>("result");
    QTest::newRow("OK button") << 0 << IDOK;
    QTest::newRow("Enter") << int(Qt::Key_Return) << IDOK;
    QTest::newRow("Cancel button") << 1 << IDCANCEL;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << IDCANCEL;
}

void ParamsTest::okReturnsValuesCancelDoesNot() {
    QFETCH(int, key);
    QFETCH(int, result);
    CParamsDlg dlg;
    dlg.m_steps = 100;
    dlg.m_sizeIndex = 1;
    const int got = RunModal(dlg, [&](CDialog& d) {
        ClickControl(d, IDC_SIZE_3 + 5);  // 8 x 8, 3500
        // Put in after the size click, so the box and m_steps (3500) differ until OK exchanges
        // them. Blanks and tabs around the number are accepted.
        d.SetDlgItemText(IDC_STEPS, " \t250 ");
        if (key == 0)
            ClickControl(d, IDOK);
        else if (key == 1)
            ClickControl(d, IDCANCEL);
        else {
            // The key has to meet a known focus, whatever control the click before left it on.
            d.GetDlgItem(IDOK)->SetFocus();
            kit::testing::KeyPress(d, key);
            kit::testing::KeyRelease(d, key);
        }
    });
    QCOMPARE(got, result);
    if (result == IDOK) {
        QCOMPARE(dlg.m_steps, 250u);
        QCOMPARE(dlg.m_sizeIndex, 5);
    } else {
        QCOMPARE(dlg.m_steps, 3500u);  // the last exchange, from the size click
    }
}

// The opener: OK applies the values and warns about a training game; any other
// end keeps them; an ordered board follows in every case.
void ParamsTest::mainWindowAppliesResult_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("steps");
    QTest::addColumn<int>("training");
    QTest::addColumn<int>("warnings");
    QTest::newRow("99 steps warns") << QString("99") << true << 99u << 1 << 1;
    QTest::newRow("100 steps quiet") << QString("100") << true << 100u << 0 << 0;
    QTest::newRow("cancel keeps") << QString("99") << false << 0u << 0 << 0;  // 0: as before
}

void ParamsTest::mainWindowAppliesResult() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(uint, steps);
    QFETCH(int, training);
    QFETCH(int, warnings);

    // Stands outside the inner block, so the game window is gone before the directory object is.
    const ScopedWorkDir workDir;
    {
        // Declared before the game and so destroyed after it, which keeps message boxes recorded
        // for the window's whole life.
        MessageBoxRecorder boxes;
        CGameDlg game;
        game.Create();
        kit::testing::RenderClient(game);  // the board area comes from a paint
        game.SendCommand(ID_GAME_NEW);     // a game in play, to see it end
        QVERIFY(game.Game().m_bRunning);
        // Drops whatever was recorded while the game was set up, so that the count below covers
        // the parameters alone.
        boxes.calls.clear();
        const uint32_t stepsBefore = game.Game().m_nSteps;
        // Has to be in place before OnParameters, which runs the dialog modally and comes back
        // once this callback has ended it.
        kit::testing::OnNextModal([&](CDialog& d) {
            d.SetDlgItemText(IDC_STEPS, CString::FromUtf8(typed.toStdString()));
            ClickControl(d, ok ? IDOK : IDCANCEL);
        });
        game.OnParameters();
        // A 0 in the table stands for the value from before the dialog.
        QCOMPARE(game.Game().m_nSteps, steps ? uint32_t(steps) : stepsBefore);
        QCOMPARE(game.Game().m_nSize, 4u);
        // The size is 4, whose preset is 100 steps: 99 makes it a training game, 100 does not.
        QCOMPARE(game.Game().m_bTraining, training);
        QCOMPARE(int(boxes.calls.size()), warnings);
        if (warnings) {
            QCOMPARE(boxes.calls[0].caption, QString("Предупреждение"));
            QCOMPARE(boxes.calls[0].type & MB_ICONMASK, MB_ICONINFORMATION);
            // Two line breaks, so the warning has three lines.
            QCOMPARE(boxes.calls[0].text.count('\n'), 2);
        }
        // Checked in the cancel row too: the running game ends however the dialog was left.
        QVERIFY(!game.Game().m_bRunning);
        QVERIFY(!game.Game().m_bTitle);
        game.DestroyWindow();
    }
}

QTEST_MAIN(ParamsTest)
#include "params_test.moc"
