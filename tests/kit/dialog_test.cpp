// SPDX-License-Identifier: MIT
// Dialogs: geometry from dialog units, modal runs, the dialog manager's keys, data exchange.
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QtTest>

#include "Support.h"

namespace {

// Drives two dialogs built from templates, one like a main window with a menu and one full of
// controls, and checks what a user or caller would notice. The tests either create a dialog and
// act on it directly, or pass RunModal a callback that acts while the modal loop runs and then
// look at the result. Handlers append to each dialog's log, which shows which commands and keys
// arrived. Values travel between members and controls through DoDataExchange, into the controls on
// creation and back on OK or UpdateData(TRUE).
const CMenuTemplate kMenu{130,
                          {
                              {"И&гра", 0, {{"&Поле", 32771}, {nullptr, 0}, {"&Выход", 32772}}},
                              {"Справ&ка", 0, {{"&Правила", 32780}}},
                          }};

// The one control is a disabled static, so nothing here can take the focus and there is no default
// button. The key tests rely on both.
const CDialogTemplate kMainTemplate{102,
                                    "Tilvara",
                                    0,
                                    0,
                                    390,
                                    199,
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                    &kMenu,
                                    {{CtlKind::LText, IDC_STATIC, "1", 57, 185, 8, 8, WS_DISABLED}}};

// The order of the controls matters. OK comes first and has WS_TABSTOP, so it gets the initial
// focus. WS_GROUP on 1026 opens a radio group that the next WS_GROUP, on the "1000" static,
// closes, which leaves 1040 out. Edit 1037 lies at y 163, below the 110-unit client area, so the
// tests reach it by id.
const CDialogTemplate kParamsTemplate{
    131,
    "Параметры",
    0,
    0,
    231,
    110,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    nullptr,
    {
        {CtlKind::DefPushButton, IDOK, "OK", 119, 89, 37, 14, WS_TABSTOP},
        {CtlKind::PushButton, IDCANCEL, "Отмена", 180, 89, 37, 14, WS_TABSTOP},
        {CtlKind::FlatPushButton, 1016, "<", 126, 57, 9, 10, WS_TABSTOP},
        {CtlKind::Edit, 1025, nullptr, 137, 35, 64, 14, WS_TABSTOP | WS_BORDER | ES_CENTER | ES_AUTOHSCROLL},
        {CtlKind::GroupBox, IDC_STATIC, "Размер поля", 14, 7, 89, 79},
        {CtlKind::AutoRadioButton, 1026, "3 x 3", 22, 22, 31, 10, WS_GROUP},
        {CtlKind::AutoRadioButton, 1027, "4 x 4", 22, 38, 31, 10},
        {CtlKind::AutoRadioButton, 1028, "5 x 5", 22, 54, 31, 10},
        {CtlKind::LText, IDC_STATIC, "1000", 127, 69, 17, 8, WS_GROUP},
        {CtlKind::AutoRadioButton, 1040, "&Us", 22, 70, 31, 10},  // another group after the static
        {CtlKind::Edit, 1037, nullptr, 89, 163, 62, 14, WS_TABSTOP | WS_BORDER},
    }};

class CMainDlg : public CDialog {
public:
    CMainDlg() : CDialog(Registered(kMainTemplate)) {}
    QStringList log;
    // For a letter the key code is its upper-case character, so pressing g logs "down G".
    void OnKeyDown(UINT c, UINT, UINT) { log << QString("down %1").arg(QChar(c)); }
    void OnNewBoard() { log << "new board"; }
    const CMessageMap* GetMessageMap() const override {
        // Built on the first call and linked to the base map. The call has to be qualified with
        // CDialog: a plain virtual call would come back here while the static is still being
        // initialised.
        static const CMessageMap map(CDialog::GetMessageMap(), {
                                                                   OnMsg<WM_KEYDOWN>(&CMainDlg::OnKeyDown),
                                                                   OnCommand(32771, &CMainDlg::OnNewBoard),
                                                               });
        return &map;
    }
};

class CParamsDlg : public CDialog {
public:
    explicit CParamsDlg(CWnd* parent = nullptr) : CDialog(Registered(kParamsTemplate), parent) {}
    uint32_t m_steps = 100;
    // Counts from 0 at button 1026, so 2 means 1028; -1 means that no button is checked.
    int m_sizeIndex = 1;
    CString m_name;
    QStringList log;
    // Serves both directions, and the order is part of what is tested. Each check follows the
    // transfer of its own value, and a failure stops the rest. With "0" in the steps box m_steps
    // is already 0 when the range check fails, and the radio group and name are not read.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1025, m_steps);
        DDV_MinMaxUInt(pDX, m_steps, 1, 10000);
        DDX_Radio(pDX, 1026, m_sizeIndex);
        DDX_Text(pDX, 1037, m_name);
        DDV_MaxChars(pDX, m_name, 10);
    }
    void OnStep() { log << "1016"; }
    void OnSize(UINT id) { log << QString::number(id); }
    const CMessageMap* GetMessageMap() const override {
        // The range brings the three size buttons and 1040 to one handler that receives the id.
        // Edit 1037 falls within it too, yet mnemonicClicks expects typing there to log nothing.
        static const CMessageMap map(CDialog::GetMessageMap(), {
                                                                   OnCommand(1016, &CParamsDlg::OnStep),
                                                                   OnCommandRange(1026, 1040, &CParamsDlg::OnSize),
                                                               });
        return &map;
    }
};

// The id must belong to an existing control, because the result of GetDlgItem is used unchecked. A
// control that is not a line edit gives null. The widget belongs to the dialog's window.
QLineEdit* Edit(CDialog& d, int id) { return qobject_cast<QLineEdit*>(d.GetDlgItem(id)->GetSafeHwnd()); }

}  // namespace

class DialogTest : public QObject {
    Q_OBJECT
private slots:
    void geometryFromDialogUnits();
    void menuItemSendsCommand();
    void doModalFromTimerAndOwnerBlocked();
    void enterAndEscape();
    void mainWindowKeysAndEnter();
    void exchangeLoadsControls();
    void exchangeFailures_data();
    void exchangeFailures();
    void radioGroupClicks();
    void editRefusesWhatCp1251CannotHold();
    void mnemonicClicks();
};

void DialogTest::geometryFromDialogUnits() {
    CMainDlg dlg;
    QVERIFY(dlg.Create());
    CRect r;
    dlg.GetClientRect(&r);
    // One horizontal unit is 6/4 pixel and one vertical unit 13/8, with fractions dropped: 390
    // units give 585, and 199 give 323.375, so 323.
    QCOMPARE(r, CRect(0, 0, 585, 323));
    QWidget* frame = kit::testing::FrameWidget(dlg);
    const int menuHeight = frame->findChild<QMenuBar*>()->height();
    QVERIFY(menuHeight > 0);
    // The menu bar sits above the client area and adds to the frame's height; it takes nothing
    // from the 323 rows.
    QCOMPARE(dlg.GetSafeHwnd()->geometry(), QRect(0, menuHeight, 585, 323));
    QCOMPARE(frame->size(), QSize(585, 323 + menuHeight));
    // Control edges converted one by one: (57, 185)-(65, 193).
    QCOMPARE(dlg.GetDlgItem(IDC_STATIC), nullptr);
    const QWidget* label = nullptr;
    // IDC_STATIC does not lead to a control, so the label is looked up by a point inside it.
    for (const QLabel* l : dlg.GetSafeHwnd()->findChildren<QLabel*>())
        if (l->geometry().contains(90, 305)) label = l;
    QVERIFY(label);
    QCOMPARE(dlg.GetSafeHwnd()->childAt(90, 305), nullptr);  // the pointer passes through it
    // The left edge is 85.5 cut to 85 and the right 97.5 cut to 97, hence a width of 12. The top
    // is 300.625 and the bottom 313.625, which gives 300 and a height of 13.
    QCOMPARE(label->geometry(), QRect(85, 300, 12, 13));
    QVERIFY(!label->isEnabled());
    // The system menu holds the standard items in order.
    CMenu* sys = dlg.GetSystemMenu(FALSE);
    QVERIFY(sys);
    // The 0 at index 5 is the separator. Index 7 is past the end and must give -1.
    const UINT ids[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    for (int i = 0; i < 7; ++i) QCOMPARE(sys->GetMenuItemID(i), ids[i]);
    QCOMPARE(sys->GetMenuItemID(7), UINT(-1));
    // Turns position 2 into its command id, SC_SIZE, since the item is then addressed by command.
    // The entries are read afterwards, so they must show the change.
    sys->EnableMenuItem(sys->GetMenuItemID(2), MF_BYCOMMAND | MF_GRAYED);
    const std::vector<kit::testing::MenuEntry> shown = kit::testing::SystemMenuEntries(dlg);
    QCOMPARE(shown.size(), size_t(7));
    QCOMPARE(shown[2].id, UINT(SC_SIZE));
    QVERIFY(!shown[2].enabled);
    QVERIFY(!kit::testing::TriggerSystemMenuItem(dlg, SC_SIZE));
}

void DialogTest::menuItemSendsCommand() {
    CMainDlg dlg;
    QVERIFY(dlg.Create());
    QVERIFY(kit::testing::TriggerMenuItem(dlg, 32771));
    // The bar's menu holds the template's items, translated texts with their '&'.
    const QList<QAction*> items =
        kit::testing::FrameWidget(dlg)->findChild<QMenuBar*>()->actions()[0]->menu()->actions();
    QCOMPARE(items.size(), 3);
    // The template entry with a null text becomes the separator between the two commands.
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2]->text(), QString("&Выход"));
    QCOMPARE(items[2]->data().toUInt(), 32772u);
    QCOMPARE(dlg.log, QStringList{"new board"});
}

void DialogTest::doModalFromTimerAndOwnerBlocked() {
    CMainDlg main;
    QVERIFY(main.Create());
    CParamsDlg params(&main);
    bool sawModal = false;
    const int result = kit::testing::RunModal(params, [&](CDialog& d) {
        sawModal = kit::testing::ActiveModalDialog() == &d;
        // The owner takes no input meanwhile.
        kit::testing::KeyPress(main, Qt::Key_F, {}, "f");
        QVERIFY(!kit::testing::TakesInput(main));
        d.EndDialog(42);
    });
    QCOMPARE(result, 42);
    QVERIFY(sawModal);
    QVERIFY(main.log.isEmpty());
    QVERIFY(kit::testing::TakesInput(main));
    QVERIFY(!params.GetSafeHwnd());  // the window lives only as long as DoModal
}

void DialogTest::enterAndEscape() {
    using namespace kit::testing;
    struct Case {
        const char* name;
        int focusId;
        int key;
        // -1 stands for a dialog that the key did not close and that the callback had to end.
        int result;          // what DoModal returns
        const char* logged;  // command that ran without ending it
    } cases[] = {
        {"Enter in the edit box runs OK", 1025, Qt::Key_Return, IDOK, nullptr},
        {"Enter on a push button clicks it", 1016, Qt::Key_Return, -1, "1016"},
        {"Enter on Cancel cancels", IDCANCEL, Qt::Key_Enter, IDCANCEL, nullptr},
        {"Escape cancels", 1025, Qt::Key_Escape, IDCANCEL, nullptr},
    };
    for (const Case& c : cases) {
        CParamsDlg dlg;
        const int result = RunModal(dlg, [&](CDialog& d) {
            QCOMPARE(FocusIn(d), d.GetDlgItem(IDOK));  // the first tab stop
            d.GetDlgItem(c.focusId)->SetFocus();
            KeyPress(d, c.key);
            KeyRelease(d, c.key);
            // Skipped when the key has already ended the dialog, so that the result under test is
            // the one the key produced.
            if (kit::testing::ModalRunning(d)) d.EndDialog(-1);
        });
        QVERIFY2(result == c.result, c.name);
        QCOMPARE(dlg.log, c.logged ? QStringList{c.logged} : QStringList{});
    }
}

void DialogTest::mainWindowKeysAndEnter() {
    using namespace kit::testing;
    CMainDlg dlg;
    const int result = RunModal(dlg, [](CDialog& d) {
        // The callback receives the same object that was passed to RunModal, so the cast back to
        // its real type holds.
        auto& m = static_cast<CMainDlg&>(d);
        KeyPress(d, Qt::Key_G, {}, "g");  // no control has the focus: the window gets it
        QCOMPARE(m.log, QStringList{"down G"});
        // There is no default button to press, and Enter must still end the dialog with IDOK.
        KeyPress(d, Qt::Key_Return);
    });
    QCOMPARE(result, IDOK);
    CMainDlg again;
    QCOMPARE(RunModal(again, [](CDialog& d) { KeyPress(d, Qt::Key_Escape); }), IDCANCEL);
}

void DialogTest::exchangeLoadsControls() {
    CParamsDlg dlg;
    // The largest 32-bit value would show as -1 if it were formatted as signed. It is also far
    // above 10000, yet it loads: the range is enforced on the way back from the controls.
    dlg.m_steps = 4294967295u;
    dlg.m_sizeIndex = 2;
    dlg.m_name = CString("Ёж");
    QVERIFY(dlg.Create());  // OnInitDialog loads the controls
    QCOMPARE(Edit(dlg, 1025)->text(), QString("4294967295"));
    QCOMPARE(kit::testing::CheckedButton(dlg, 1026, 1028), 1028);
    QVERIFY(!kit::testing::IsChecked(dlg, 1040));  // outside the group
    QCOMPARE(Edit(dlg, 1037)->text(), QString::fromUtf8("Ёж"));
    // The limit comes from DDV_MaxChars, which sets it on the edit box while loading.
    QCOMPARE(Edit(dlg, 1037)->maxLength(), 10);
    dlg.m_sizeIndex = -1;
    dlg.UpdateData(FALSE);
    QCOMPARE(kit::testing::CheckedButton(dlg, 1026, 1028), 0);
}

void DialogTest::exchangeFailures_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::addColumn<uint>("stepsAfter");
    QTest::addColumn<int>("failedId");
    QTest::newRow("blanks around") << " 250\t"
                                   << ""
                                   << "" << 250u << 0;
    // Text that is not a number leaves the member alone, so stepsAfter is still its initial 100.
    QTest::newRow("letters") << "abc"
                             << ""
                             << "Please enter a positive integer." << 100u << 1025;
    QTest::newRow("minus") << "-5"
                           << ""
                           << "Please enter a positive integer." << 100u << 1025;
    QTest::newRow("empty") << ""
                           << ""
                           << "Please enter a positive integer." << 100u << 1025;
    QTest::newRow("text after number") << "12 3"
                                       << ""
                                       << "Please enter a positive integer." << 100u << 1025;
    QTest::newRow("zero") << "0"
                          << ""
                          << "Please enter an integer between 1 and 10000." << 0u << 1025;
    QTest::newRow("above") << "10001"
                           << ""
                           << "Please enter an integer between 1 and 10000." << 10001u << 1025;
    // A number too large for the type is held at 4294967295 and stored, and it is the range check
    // that then refuses it.
    QTest::newRow("too long for 32 bits") << "99999999999"
                                          << ""
                                          << "Please enter an integer between 1 and 10000." << 4294967295u << 1025;
    // Here the steps and the size have already been taken when the name fails, so stepsAfter is
    // the new 7.
    QTest::newRow("name too long") << "7"
                                   << "abcdefghijk"
                                   << "Please enter no more than 10 characters." << 7u << 1037;
}

void DialogTest::exchangeFailures() {
    QFETCH(QString, steps);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(uint, stepsAfter);
    QFETCH(int, failedId);
    CParamsDlg dlg;
    dlg.m_sizeIndex = 0;
    QVERIFY(dlg.Create());
    // The control still shows index 0, so the member tells whether the radio group was read: 0 if
    // it was, 1 if the exchange stopped before it.
    dlg.m_sizeIndex = 1;  // the first size shown is not taken if the steps fail
    Edit(dlg, 1025)->setText(steps);
    // Loading has limited the box to 10 characters, and setText would cut the 11-letter name to
    // fit; the failure could then not occur.
    Edit(dlg, 1037)->setMaxLength(100);
    Edit(dlg, 1037)->setText(name);
    dlg.m_nModalResult = 0;
    kit::testing::MessageBoxRecorder boxes;
    CWnd* focusDuringBox = nullptr;
    boxes.onShow = [&](const kit::testing::MessageBoxCall&) { focusDuringBox = kit::testing::FocusIn(dlg); };
    // Focus starts on a control that is not expected to fail, so its move to the failing edit can
    // be seen.
    dlg.GetDlgItem(IDCANCEL)->SetFocus();
    dlg.SendCommand(IDOK);
    QCOMPARE(dlg.m_steps, stepsAfter);
    if (message.isEmpty()) {
        QVERIFY(boxes.calls.empty());
        QCOMPARE(dlg.m_nModalResult, IDOK);
        QCOMPARE(dlg.m_sizeIndex, 0);
        return;
    }
    QCOMPARE(boxes.calls.size(), size_t(1));
    QCOMPARE(boxes.calls[0].text, message);
    QCOMPARE(boxes.calls[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    QCOMPARE(dlg.m_nModalResult, 0);                      // stays open
    QCOMPARE(dlg.m_sizeIndex, failedId == 1025 ? 1 : 0);  // nothing after the failure is taken
    QCOMPARE(focusDuringBox, dlg.GetDlgItem(IDCANCEL));   // box first, then the focus moves
    QCOMPARE(kit::testing::FocusIn(dlg), dlg.GetDlgItem(failedId));
    QLineEdit* e = Edit(dlg, failedId);
    // The whole text is selected, ready to be typed over. In the row with empty steps both sides
    // are empty.
    QCOMPARE(e->selectedText(), e->text());
}

void DialogTest::radioGroupClicks() {
    CParamsDlg dlg;
    QVERIFY(dlg.Create());
    kit::testing::ClickControl(dlg, 1028);
    kit::testing::ClickControl(dlg, 1028);  // a second click leaves it checked
    QCOMPARE(kit::testing::CheckedButton(dlg, 1026, 1028), 1028);
    QVERIFY(!kit::testing::IsChecked(dlg, 1027));
    // Each click sends its command, even the one that changes nothing.
    QCOMPARE(dlg.log, (QStringList{"1028", "1028"}));
    QVERIFY(dlg.UpdateData(TRUE));
    QCOMPARE(dlg.m_sizeIndex, 2);
}

void DialogTest::editRefusesWhatCp1251CannotHold() {
    CParamsDlg dlg;
    QVERIFY(dlg.Create());
    dlg.GetDlgItem(1037)->SetFocus();
    // Of the 16 characters typed, 14 can be accepted and the first 10 of those are kept, so the
    // letters e to h are dropped. The euro sign stays because the code page contains it.
    kit::testing::TypeText(dlg, QString::fromUtf8("Ёж漢\t€xyzabcdefgh"));
    // The CJK character and the tab are refused, the limit of 10 holds.
    QCOMPARE(Edit(dlg, 1037)->text(), QString::fromUtf8("Ёж€xyzabcd"));
    QVERIFY(dlg.UpdateData(TRUE));
    QCOMPARE(dlg.m_name, CString("Ёж€xyzabcd"));
}

void DialogTest::mnemonicClicks() {
    using namespace kit::testing;
    CParamsDlg dlg;
    QVERIFY(dlg.Create());
    dlg.GetDlgItem(1037)->SetFocus();
    KeyPress(dlg, Qt::Key_U, {}, "u");  // typed into the edit box
    QCOMPARE(dlg.log, QStringList{});
    // With Alt the key is matched against the "&Us" caption instead of going into the edit box
    // that has the focus, and the button is clicked as with the mouse.
    KeyPress(dlg, Qt::Key_U, Qt::AltModifier, "u");
    QCOMPARE(dlg.log, QStringList{"1040"});
    QVERIFY(kit::testing::IsChecked(dlg, 1040));
}

// Supplies main with the application object that widgets need. The generated moc code is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(DialogTest)
#include "dialog_test.moc"
