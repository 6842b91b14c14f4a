// SPDX-License-Identifier: MIT
// Every window in every shipped language and in the pseudo-translation, through
// the real windows: each text drawn or shown by a control fits its place and
// overlaps no other, the windows keep their sizes, and under the
// pseudo-translation nothing a player sees or hears is left in Russian (so it
// all came from the catalogue) and its letters, which Windows-1251 lacks, are
// in the fonts that draw them. A translation keeps the command keys as the menu
// mnemonics and button letters. Run at scale 1 and 2 (QT_SCALE_FACTOR).
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QtTest>
#include <functional>
#include <memory>

#include "base/Catalogue.h"
#include "kit/Dialog.h"
#include "kit/testing/Testing.h"
#include "leaderboard/CongratsDlg.h"
#include "res/Resource.h"
#include "res/Templates.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/dialogs/AboutDlg.h"
#include "ui/dialogs/HelpDlg.h"
#include "ui/dialogs/HelpPages.h"
#include "ui/dialogs/ParamsDlg.h"
#include "ui/dialogs/TitleDlg.h"
#include "ui/main/GameDlg.h"

using kit::testing::DrawnText;

namespace {

// Takes the real windows through each language and gathers what does not fit, overlaps or was left
// untranslated. everyTextFits_data lists the languages; everyTextFits loads one, brings the main
// window and then the dialogs into their states, and hands each state to CheckWindow. That passes
// the drawn texts, controls, menus and screen reader texts to a helper each, and these write into
// one Findings. The catalogue is shared by the whole process, so it is set before a window opens,
// and the gathered faults are judged once, at the end of the row.
struct Language {
    const char* name;  // as in LINGUAS; "ru" is the source texts
    const char* folder;
};

// The whole Cyrillic block, so that Ё (U+0401) and ё (U+0451), which lie outside А…я, are found as
// well.
const QRegularExpression kCyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

// Gives a text as the player sees it, without mnemonic marks or the accelerator after a tab. Of a
// doubled '&' the first is kept, as another follows it, and the second goes: "A && &B\tF2" becomes
// "A & B".
QString Plain(QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.section(u'\t', 0, 0);
}

// What a window shows and says, gathered for the checks.
class Findings {
public:
    // Gathered instead of failing at once, so that one run shows the faults of all the windows in
    // a language.
    QStringList faults;
    // To be filled before the first window is checked, or a Russian default name would count as an
    // untranslated text.
    QStringList data;  // texts that are data, not interface (the default names)
    // Goes into the names of the saved pictures; the source texts are entered as "ru", since their
    // catalogue name is empty.
    QString language;

    void Fault(const QString& where, const QString& what) { faults << where + ": " + what; }

    // A text the player meets; under the pseudo-translation it has no Russian left
    // once the data is taken out, and its letters are in its font.
    void Text(const QString& where, QString text, const QFont* font, bool pseudo) {
        // Only the pseudo-translation can show where a text came from: in the source row Russian
        // is what should be there.
        if (!pseudo) return;
        // The text is a copy, so cutting the names out of it changes nothing for the caller.
        for (const QString& d : data) text.replace(d, QString());
        if (text.contains(kCyrillic)) Fault(where, "not from the catalogue: \"" + text + "\"");
        // Window titles, screen reader texts and message boxes come without a font and get the
        // Russian check alone.
        if (!font) return;
        const QFontMetrics m(*font);
        for (const QChar c : text)
            if (c.unicode() > 0x7F && !c.isSpace() && !m.inFont(c))
                Fault(where, QString("\"%1\" has no glyph in %2").arg(c).arg(font->family()));
    }
};

// The texts still on screen at the end of the paint: a later fill over a text's
// whole cell covers it (the results panel over the banner).
std::vector<DrawnText> Visible(const std::vector<DrawnText>& drawn) {
    std::vector<DrawnText> out;
    for (const DrawnText& d : drawn) {
        // The list is in paint order, so a fill can only remove texts already in out; what is
        // drawn after it stays.
        if (!d.fill) {
            out.push_back(d);
            continue;
        }
        // The fill has to contain the whole cell. A text that is covered in part stays in the list
        // and is still checked for width and overlap.
        std::erase_if(out, [&d](const DrawnText& t) { return d.cell.contains(t.cell); });
    }
    return out;
}

// Takes the texts left visible after a paint and checks each for its letters, the window's edges,
// the place it was given and its neighbours.
void CheckDrawn(Findings& f, const QString& window, const std::vector<DrawnText>& drawn, const QRect& client,
                bool pseudo) {
    const std::vector<DrawnText> texts = Visible(drawn);
    for (size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& t = texts[i];
        if (t.text.trimmed().isEmpty()) continue;
        const QString where = window + " \"" + t.text + "\"";
        f.Text(where, t.text, &t.font, pseudo);
        if (!client.contains(t.cell)) f.Fault(where, "leaves the window");
        // An empty place means there is none to compare with. Only the left and right edges count
        // here; a text taller than its place is not reported.
        if (!t.given.isEmpty() && (t.cell.left() < t.given.left() || t.cell.right() > t.given.right()))
            f.Fault(where, QString("is %1 px wide in a place of %2").arg(t.cell.width()).arg(t.given.width()));
        // Looking back only at earlier texts compares each pair once: with three texts the pairs
        // are 1-0, 2-0 and 2-1.
        for (size_t j = 0; j < i; ++j) {
            const DrawnText& u = texts[j];
            // The same text drawn again (an emboss, a pressed look) is one text.
            if (u.text == t.text || u.text.trimmed().isEmpty()) continue;
            if (t.cell.intersects(u.cell)) f.Fault(where, "overlaps \"" + u.text + "\"");
        }
    }
}

// Measures what is drawn, in the widget's own font: mnemonic marks and accelerators take no room.
int TextWidth(const QWidget* w, const QString& text) { return QFontMetrics(w->font()).horizontalAdvance(Plain(text)); }

// Starts from a control's full width, takes off what its kind needs for frame or indicator, and
// compares the text with the rest. Hidden controls are passed over, since they belong to another
// state of the window.
void CheckControls(Findings& f, const QString& window, QWidget* client, bool pseudo) {
    // geometry() is relative to the parent, so comparing it with the client's rectangle below
    // holds only for direct children.
    const QList<QWidget*> children = client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        if (!w->isVisible()) continue;
        QString text;
        int room = w->width();
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            text = g->title();
            room -= 16;  // the frame's corners either side of the title
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            text = r->text();
            // A radio button is a QAbstractButton too, so its branch has to come before that one;
            // otherwise 4 px would be taken off instead of the indicator and its gap.
            room -= r->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, r) +
                    r->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, r);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
            room -= 4;  // the button's frame
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            text = l->text();
            // The rectangle has the label's width and ample height, so the text wraps as it does
            // in the label and the result is the height all its lines need.
            const QRect need = QFontMetrics(l->font()).boundingRect(QRect(0, 0, l->width(), 10000),
                                                                    int(l->alignment()) | Qt::TextWordWrap, text);
            if (need.height() > l->height())
                f.Fault(window + " \"" + text + "\"",
                        QString("needs %1 px of height, has %2").arg(need.height()).arg(l->height()));
            // Wrapping breaks between words, so a single long word can stick out at the side while
            // the height still fits.
            const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
            for (const QString& word : words)
                if (TextWidth(l, word) > l->width())
                    f.Fault(window + " \"" + text + "\"", "a word is wider than the label");
            // A label may take several lines and has been judged above; this keeps the one-line
            // width check below from reporting it.
            room = std::numeric_limits<int>::max();
        }
        if (!client->rect().contains(w->geometry()))
            f.Fault(window + " " + w->metaObject()->className(), "leaves the window");
        // A control of none of the four kinds leaves the text empty, so only its position is
        // checked.
        if (text.isEmpty()) continue;
        f.Text(window + " \"" + text + "\"", Plain(text), &w->font(), pseudo);
        if (TextWidth(w, text) > room)
            f.Fault(window + " \"" + text + "\"",
                    QString("is %1 px wide in a place of %2").arg(TextWidth(w, text)).arg(room));
    }
}

// Goes down the accessibility tree and checks three texts of each element. The root is depth 0, so
// at most seven levels are read, and a null interface just ends its branch, which lets callers
// pass a query's result straight in.
void WalkAccess(Findings& f, const QString& window, QAccessibleInterface* i, bool pseudo, int depth = 0) {
    if (!i || depth > 6) return;
    for (auto t : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        const QString s = i->text(t);
        // What an edit field holds is the player's data, not interface text. The test skips the
        // field's name and description along with its value.
        if (!s.isEmpty() && i->role() != QAccessible::EditableText)
            f.Text(window + " (screen reader)", s, nullptr, pseudo);
    }
    for (int c = 0; c < i->childCount(); ++c) WalkAccess(f, window, i->child(c), pseudo, depth + 1);
}

void CheckMenus(Findings& f, const QString& window, QWidget* frame, bool pseudo) {
    // A lambda held in auto cannot name itself in its own body; std::function, captured by
    // reference, lets the walk call itself for submenus of any depth.
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) continue;
            f.Text(window + " menu", Plain(a->text()), &m->font(), pseudo);
            if (a->menu()) walk(a->menu());
        }
    };
    for (QMenuBar* bar : frame->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions()) {
            f.Text(window + " menu bar", Plain(a->text()), &bar->font(), pseudo);
            if (a->menu()) walk(a->menu());
        }
}

// All checks of one window as it stands now.
void CheckWindow(Findings& f, const QString& window, CWnd& wnd, bool pseudo) {
    // Has to exist before RenderClient paints, because the texts are gathered during that paint
    // and read from it afterwards.
    kit::testing::TextRecorder drawn;
    kit::testing::RenderClient(wnd);
    CRect c;
    wnd.GetClientRect(&c);
    // Set at the origin, as the recorded cells are compared with it in client coordinates.
    const QRect client(0, 0, c.Width(), c.Height());
    CheckDrawn(f, window, drawn.texts, client, pseudo);
    if (QWidget* w = wnd.GetSafeHwnd()) CheckControls(f, window, w, pseudo);
    QWidget* frame = kit::testing::FrameWidget(wnd);
    // Without a frame there is no title, menu or accessibility root to look at; the drawn texts
    // and controls have been checked by then.
    if (!frame) return;
    // TILVARA_SHOTS_DIR=folder keeps a picture of each window, for a person to look at.
    if (const QString shots = qEnvironmentVariable("TILVARA_SHOTS_DIR"); !shots.isEmpty()) {
        QString file = f.language + "-" + window;
        // Each run of other characters becomes one dash: "ru-main window, title card" gives
        // "ru-main-window-title-card", the comma and the space after it sharing a dash.
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]+")), QStringLiteral("-"));
        frame->grab().save(shots + "/" + file + ".png");
    }
    f.Text(window + " title", frame->windowTitle(), nullptr, pseudo);
    CheckMenus(f, window, frame, pseudo);
    WalkAccess(f, window, QAccessible::queryAccessibleInterface(frame), pseudo);
}

// A row of the dialog table. It holds a function that makes the dialog, not the dialog itself, so
// each one is built when its turn comes and is gone before the next.
struct Dialog {
    const char* name;
    std::function<std::unique_ptr<CDialog>()> make;
    // The same in every language: a longer translation must not make the dialog grow.
    QSize client;                          // the specified client size
    // Null where the dialog is checked as it opens. Otherwise it runs with the dialog already
    // shown, before the size and the texts are checked.
    std::function<void(CDialog&)> before;  // brings it to a further state
};

}  // namespace

// QtTest finds the private slots by name: initTestCase runs first, everyTextFits_data fills the
// rows, everyTextFits runs once for each row and cleanupTestCase comes last. As Q_OBJECT stands in
// a .cpp file, the .moc include at the end is needed.
class WindowsInEveryLanguage : public MainWindowTestCase {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestApp();
        RegisterResources();
    }
    // Goes back to the source texts, so that the last row's catalogue does not stay loaded.
    void cleanupTestCase() { i18n::UseCatalogue("", ""); }

    void everyTextFits_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("folder");
        QTest::newRow("ru") << ""
                            << "";
        // The list is split at semicolons, so "en;de" would give two rows; an empty list leaves
        // only the source and pseudo rows.
        for (const QString& l : QString(TILVARA_LANGUAGES).split(u';', Qt::SkipEmptyParts))
            QTest::newRow(qPrintable(l)) << l << TILVARA_LOCALE_BUILD_DIR;
        QTest::newRow("pseudo") << "xx" << TILVARA_PSEUDO_LOCALE_DIR;
    }
    void everyTextFits() {
        QFETCH(QString, language);
        QFETCH(QString, folder);
        const bool pseudo = language == "xx";
        i18n::UseCatalogue(folder.toStdString(), language.toStdString());
        // Stops the row if the catalogue was not taken up; otherwise the checks would run on some
        // other language's texts under this row's name.
        QVERIFY(i18n::CurrentLanguage() == language.toStdString());
        Findings f;
        f.language = language.isEmpty() ? QStringLiteral("ru") : language;

        // The other two rows cannot pass this: the source has Cyrillic letters here, and the
        // pseudo-translation puts brackets and accented letters in their place.
        if (!language.isEmpty() && !pseudo) {
            // The keys stay F, C, G, S and H: the command items' mnemonics and the
            // button letters are those keys in every translation.
            const struct {
                const char* item;
                const char* context;
                const char* letter;
                QChar key;
            } commands[] = {{"&Поле", "command button: board", "П", u'F'},
                            {"&Выбрать", "command button: settings", "В", u'C'},
                            {"&Игра", "command button: game", "И", u'G'},
                            {"&Результаты", "command button: results", "Р", u'S'},
                            {"&Скрыть", "command button: hide", "С", u'H'}};
            for (const auto& c : commands) {
                const QString item = QString::fromUtf8(Tr(c.item));
                // The mnemonic is the character after the first '&'. "&Field" gives F; a text
                // without '&', or with it at the very end, counts as a fault.
                const qsizetype amp = item.indexOf(u'&');
                if (amp < 0 || amp + 1 >= item.size() || item[amp + 1].toUpper() != c.key)
                    f.Fault("menu item \"" + item + "\"", QString("its mnemonic is not %1").arg(c.key));
                // Compared as it stands, unlike the mnemonic, which is put in upper case first: a
                // small "f" would be a fault here.
                if (QString::fromUtf8(TrC(c.context, c.letter)) != QString(c.key))
                    f.Fault(QString("button letter %1").arg(QString::fromUtf8(TrC(c.context, c.letter))),
                            QString("is not the key %1").arg(c.key));
            }
        }

        // The help window draws 25 lines and no more.
        for (const char* page : {kHelpRulesText, kHelpControlsText})
            if (PageLines(Tr(page)).size() > 25)
                f.Fault("help page", QString("%1 lines in 25").arg(PageLines(Tr(page)).size()));

        auto dlg = OpenLaidOutMainWindow();
        // The names come from the open game, so they can only be gathered now, and they are needed
        // before the first CheckWindow.
        for (const CString& name : dlg->Game().m_strDefaultName) f.data << QString::fromStdString(name.Bytes());
        CRect c;
        dlg->GetClientRect(&c);
        // QCOMPARE ends the row at once, unlike a Fault: the checks that follow would mean little
        // in a main window of the wrong size.
        QCOMPARE(QSize(c.Width(), c.Height()), QSize(585, 323));
        CheckWindow(f, "main window, title card", *dlg, pseudo);
        // From here one window is led from state to state, so the order of commands and checks
        // matters.
        dlg->SendCommand(ID_GAME_NEW);
        CheckWindow(f, "main window, a game", *dlg, pseudo);
        // Each pass sends the results command again and clicks the middle of the panel twice; the
        // check between the clicks sees the detail.
        for (int view = 0; view < 3; ++view) {
            dlg->SendCommand(ID_GAME_RESULTS);
            CheckWindow(f, QString("main window, results view %1").arg(view), *dlg, pseudo);
            kit::testing::Click(*dlg, dlg->m_rectResults.CenterPoint());
            CheckWindow(f, QString("main window, results view %1 in detail").arg(view), *dlg, pseudo);
            kit::testing::Click(*dlg, dlg->m_rectResults.CenterPoint());
        }
        {
            // Fewer shuffle steps than the board's own: the warning box.
            kit::testing::MessageBoxRecorder boxes;
            // Registered before the menu item is triggered, because the modal dialog runs inside
            // that call and has to be filled in and closed from here.
            kit::testing::OnNextModal([&](CDialog& d) {
                CheckWindow(f, "settings", d, pseudo);
                d.SetDlgItemText(IDC_STEPS, "1");
                kit::testing::KeyPress(d, Qt::Key_Return);
            });
            QVERIFY(kit::testing::TriggerMenuItem(*dlg, ID_PARAMS_CHOOSE));
            // Also guards calls[0] below, which would not exist if no box had come up.
            QCOMPARE(int(boxes.calls.size()), 1);
            // Text and caption are joined so that one check covers both.
            f.Text("message box", boxes.calls[0].text + boxes.calls[0].caption, nullptr, pseudo);
        }
        CloseThroughTheWindow(*dlg);

        const Dialog dialogs[] = {
            {"settings",
             [] {
                 auto p = std::make_unique<CParamsDlg>();
                 p->m_steps = 100;
                 p->m_sizeIndex = 7;
                 return std::unique_ptr<CDialog>(std::move(p));
             },
             {346, 178},
             nullptr},
            {"congratulation",
             [] {
                 auto p = std::make_unique<CCongratsDlg>();
                 p->m_nPlaceTotal = 1;
                 p->m_nPlaceMoves = 10;
                 p->m_nPlaceTime = 3;
                 return std::unique_ptr<CDialog>(std::move(p));
             },
             {358, 328},
             nullptr},
            {"congratulation, a letter refused",
             [] {
                 // Typing Łł, which Windows-1251 lacks, brings up the state in which a letter is
                 // refused.
                 auto p = std::make_unique<CCongratsDlg>();
                 p->m_nPlaceTime = 1;
                 return std::unique_ptr<CDialog>(std::move(p));
             },
             {358, 328},
             [](CDialog& d) { kit::testing::TypeText(d, QString::fromUtf8("Łł")); }},
            {"rules",
             [] {
                 auto p = std::make_unique<CHelpDlg>();
                 p->m_page = 1;
                 return std::unique_ptr<CDialog>(std::move(p));
             },
             {526, 458},
             nullptr},
            {"controls",
             [] {
                 auto p = std::make_unique<CHelpDlg>();
                 p->m_page = 2;
                 return std::unique_ptr<CDialog>(std::move(p));
             },
             {526, 458},
             nullptr},
            {"about", [] { return std::unique_ptr<CDialog>(std::make_unique<CAboutDlg>()); }, {330, 126}, nullptr},
            {"title panel",
             [] { return std::unique_ptr<CDialog>(std::make_unique<CTitleDlg>()); },
             {262, 170},
             nullptr},
            {"title panel, product",
             [] { return std::unique_ptr<CDialog>(std::make_unique<CTitleDlg>()); },
             {262, 170},
             [](CDialog& d) { static_cast<CTitleDlg&>(d).m_showProduct = 1; }},
        };
        for (const Dialog& d : dialogs) {
            std::unique_ptr<CDialog> w = d.make();
            // The checks run inside the modal loop, while the dialog is on screen; w owns the
            // dialog until the loop has ended.
            kit::testing::RunModal(*w, [&](CDialog& shown) {
                if (d.before) d.before(shown);
                CRect r;
                shown.GetClientRect(&r);
                // A Fault and not QCOMPARE, which would return from this lambda alone and so skip
                // the EndDialog below.
                if (QSize(r.Width(), r.Height()) != d.client)
                    f.Fault(d.name, QString("client %1 x %2").arg(r.Width()).arg(r.Height()));
                CheckWindow(f, d.name, shown, pseudo);
                // Ends the modal loop; the next row starts only after RunModal has returned.
                shown.EndDialog(IDCANCEL);
            });
        }
        // A text drawn twice, as for an emboss, can report the same fault twice.
        f.faults.removeDuplicates();
        // The row's verdict on all gathered faults. The leading line break puts the first one on a
        // line of its own, like the rest.
        QVERIFY2(f.faults.isEmpty(), qPrintable("\n" + f.faults.join(u'\n')));
    }
};

QTEST_MAIN(WindowsInEveryLanguage)
#include "windows_test.moc"
