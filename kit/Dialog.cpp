/*
 * Turns registered dialog templates into live Qt windows, runs them modally or modeless, and moves
 * values between controls and variables. Button clicks, Enter and Escape become WM_COMMAND
 * messages to the dialog, whose default handling calls OnOK or OnCancel and from there EndDialog.
 * EndDialog records the result and stops the modal loop or hides a modeless frame; the widgets go
 * later, in DestroyFrame, which also resets the window state so that the same object can be shown
 * again. Templates must be registered before a dialog that names them by id is run.
 */
#include "kit/Dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QValidator>
#include <algorithm>
#include <map>

#include "kit/App.h"
#include "kit/Impl.h"
#include "kit/MsgBox.h"
#include "base/Exceptions.h"

using namespace kit_detail;

// ---- resources by id ---------------------------------------------------------------

static std::map<UINT, const CDialogTemplate*>& Templates() {
    // Built on the first call, so templates can be registered from static initialisers whatever
    // order the source files start up in.
    static std::map<UINT, const CDialogTemplate*> map;
    return map;
}

// Keeps only the address, so the template must outlive its use. A second template with the same id
// replaces the first.
void RegisterDialogTemplate(const CDialogTemplate& tmpl) { Templates()[tmpl.id] = &tmpl; }

const CDialogTemplate* FindDialogTemplate(UINT id) {
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : it->second;
}

static std::map<UINT, CString>& Strings() {
    static std::map<UINT, CString> map;
    return map;
}

// Null text is stored as an empty string, and a repeated id overwrites the earlier text.
void RegisterString(UINT id, const char* utf8) { Strings()[id] = CString::FromUtf8(utf8 ? utf8 : ""); }

// An unknown id empties str as well as returning FALSE, so a caller that ignores the result does
// not keep stale text.
BOOL LoadResString(CString& str, UINT id) {
    auto it = Strings().find(id);
    str = it == Strings().end() ? CString() : it->second;
    return it != Strings().end();
}

namespace kit_detail {

// Running modal dialogs, innermost last. DoModal adds a dialog after its window is built, so
// during OnInitDialog the dialog is not on the stack yet.
std::vector<CDialog*>& ModalStack() {
    static std::vector<CDialog*> stack;
    return stack;
}

CDialog* InnermostModal() { return ModalStack().empty() ? nullptr : ModalStack().back(); }

namespace {

bool IsPushButton(CtlKind k) {
    return k == CtlKind::DefPushButton || k == CtlKind::PushButton || k == CtlKind::FlatPushButton;
}

// Edit boxes take only what Windows-1251 can store, and no control characters,
// so the text a player types is exactly the text the program keeps.
class Cp1251Validator : public QValidator {
public:
    using QValidator::QValidator;
    // Works on whole code points, so a surrogate pair is judged as one character. Invalid makes
    // the line edit refuse the change; empty input is acceptable.
    State validate(QString& input, int&) const override {
        for (char32_t c : input.toUcs4()) {
            unsigned char b;
            if (c < 0x20 || c == 0x7F || !UnicodeToCp1251(c, b)) return Invalid;
        }
        return Acceptable;
    }
};

// Controls of the dialog in template order.
const std::vector<std::unique_ptr<CWnd>>& Controls(CDialog* dlg) { return dlg->Impl()->controls; }

// Position in template order, or -1 if no control has the id. If several controls share an id, the
// first one wins.
int IndexOf(CDialog* dlg, int id) {
    const auto& cs = Controls(dlg);
    for (size_t i = 0; i < cs.size(); ++i)
        if (cs[i]->Impl()->ctrlId == id) return int(i);
    return -1;
}

// The radio buttons of the group that starts at control `start`: up to the
// next control that starts a group.
std::vector<CButton*> RadioGroupFrom(CDialog* dlg, int start) {
    std::vector<CButton*> out;
    const auto& cs = Controls(dlg);
    for (size_t i = size_t(start); i < cs.size(); ++i) {
        WndImpl* c = cs[i]->Impl();
        // The starting control normally carries WS_GROUP itself, so it is exempt; otherwise the
        // group would end before it began. With WS_GROUP on controls 3 and 6, starting at 3 takes
        // the radio buttons among 3, 4 and 5 and stops at 6. Other kinds of control in between are
        // passed over.
        if (i != size_t(start) && (c->style & WS_GROUP)) break;
        if (c->kind == CtlKind::AutoRadioButton) out.push_back(static_cast<CButton*>(cs[i].get()));
    }
    return out;
}

// The group a control belongs to: back to the control that starts it.
std::vector<CButton*> RadioGroupOf(CDialog* dlg, int index) {
    const auto& cs = Controls(dlg);
    // The walk back ends at control 0 even if nothing there carries WS_GROUP. An index of -1 skips
    // the walk and yields an empty group, because as a size_t it lies beyond the last control.
    int start = index;
    while (start > 0 && !(cs[size_t(start)]->Impl()->style & WS_GROUP)) --start;
    return RadioGroupFrom(dlg, start);
}

// isHidden reads the control's own flag, so a control in a frame that is not shown yet still
// counts. CreateDialogWindow needs this, as it picks the first focus before the frame is shown.
bool CanTakeFocus(WndImpl* c) {
    QWidget* w = c->widget;
    return w && w->isEnabled() && !w->isHidden() && w->focusPolicy() != Qt::NoFocus;
}

void SendClick(CDialog* dlg, int id) { dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED)); }

void ClickRadio(CDialog* dlg, CWnd* ctl) {
    const int idx = IndexOf(dlg, ctl->Impl()->ctrlId);
    // Qt's own exclusivity is off for these buttons, so the rest of the group is cleared here.
    // This comes before the notification, so that a handler reads the new state.
    for (CButton* b : RadioGroupOf(dlg, idx)) b->SetCheck(b == ctl);
    SendClick(dlg, ctl->Impl()->ctrlId);
}

// Clicks (or focuses) the control whose mnemonic is c; false if there is none.
bool RunMnemonic(CDialog* dlg, QChar c) {
    // KeyChar gives a null character for keys that are neither letter nor digit; it must not match
    // controls that have no mnemonic.
    if (c.isNull()) return false;
    const auto& cs = Controls(dlg);
    for (size_t i = 0; i < cs.size(); ++i) {
        WndImpl* ci = cs[i]->Impl();
        // Disabled and hidden controls are skipped rather than ending the search, so a later
        // control with the same mnemonic can still answer.
        if (ci->mnemonic != c || !ci->widget || !ci->widget->isEnabled() || ci->widget->isHidden()) continue;
        CWnd* ctl = cs[i].get();
        if (IsPushButton(ci->kind)) {
            SendClick(dlg, ci->ctrlId);
        } else if (ci->kind == CtlKind::AutoRadioButton) {
            ctl->SetFocus();
            ClickRadio(dlg, ctl);
        } else if (ci->kind == CtlKind::AutoCheckBox) {
            ctl->SetFocus();
            auto* b = static_cast<CButton*>(ctl);
            // No real click takes place, so the box is flipped by hand, again before the
            // notification goes out.
            b->SetCheck(!b->GetCheck());
            SendClick(dlg, ci->ctrlId);
        } else {
            // A label hands the focus to the next control that can take it.
            for (size_t j = i + 1; j < cs.size(); ++j) {
                // Further labels, disabled and hidden controls are passed over. If nothing is left
                // the focus stays where it is, yet the key still counts as handled.
                if (CanTakeFocus(cs[j]->Impl())) {
                    dlg->GotoDlgCtrl(cs[j].get());
                    break;
                }
            }
        }
        return true;
    }
    return false;
}

// A focused push button beats the default button, and without a default id IDOK is sent. A default
// id that matches no control is sent all the same, so a dialog can handle Enter without having a
// button for it.
void RunEnter(CDialog* dlg) {
    CWnd* focus = CWnd::GetFocus();
    if (focus && focus->Impl()->isControl && focus->GetParent() == dlg && IsPushButton(focus->Impl()->kind)) {
        SendClick(dlg, focus->Impl()->ctrlId);
        return;
    }
    // GetDefID puts a marker in the high word, so only the low word is the id.
    const int def = int(LOWORD(dlg->GetDefID()));
    if (def != 0) {
        CWnd* b = dlg->GetDlgItem(def);
        if (b && !b->IsWindowEnabled()) return;  // a disabled default button does nothing
        SendClick(dlg, def);
        return;
    }
    SendClick(dlg, IDOK);
}

QChar KeyChar(QKeyEvent* k) {
    // The typed text comes first because it follows the keyboard layout. With modifiers held it
    // may be empty or a control character, and then the key code is used.
    if (!k->text().isEmpty() && k->text().at(0).isLetterOrNumber()) return k->text().at(0).toUpper();
    const int key = k->key();
    // The upper bound keeps Qt's special keys out. Key_F1 is 0x01000030, and cut to 16 bits it
    // would pass for the digit 0 (0x30).
    if (key > 0 && key < 0x10000 && QChar(key).isLetterOrNumber()) return QChar(key).toUpper();
    return QChar();
}

// The old dialog manager: Enter, Escape, Alt+Space and mnemonics, before the
// focused control sees the key.
class DialogKeyFilter : public QObject {
public:
    DialogKeyFilter(CDialog* d, QObject* parent) : QObject(parent), dlg(d) {}
    CDialog* dlg;

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        // DestroyFrame clears the dialog's frame pointer but may leave the widgets to be deleted
        // later; keys that arrive in between are left alone.
        if (!dlg || !dlg->Impl()->frame) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (dlg->Impl()->InputBlocked()) return true;
        const bool press = e->type() == QEvent::KeyPress;
        const bool alt = k->modifiers() & Qt::AltModifier;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (alt) return false;
            // The command's handler may destroy the window, so nothing of the dialog is touched
            // afterwards. The release is swallowed too, so the focused widget does not see half a
            // keystroke.
            if (press) RunEnter(dlg);
            return true;
        case Qt::Key_Escape:
            if (press) SendClick(dlg, IDCANCEL);
            return true;
        case Qt::Key_Space:
            if (alt && dlg->Impl()->hasSysMenu) {
                if (press) {
                    QWidget* client = dlg->GetSafeHwnd();
                    PopupSystemMenu(dlg, client->mapToGlobal(QPoint(0, 0)));
                }
                return true;
            }
            // A plain space goes on to the focused control, where it presses a button or toggles a
            // box as usual.
            return false;
        default:
            break;
        }
        if (!press) return false;
        QWidget* focus = dlg->Impl()->frame->focusWidget();
        const bool inEdit = qobject_cast<QLineEdit*>(focus) != nullptr;
        CWnd* focusWnd = focus ? LookupHandle(focus) : nullptr;
        const bool onControl = focusWnd && focusWnd->Impl()->isControl;
        // With Alt a letter is a mnemonic wherever the focus is. Without Alt it is one only while
        // a control other than an edit box has the focus, since in an edit box it is text being
        // typed.
        if (alt || (onControl && !inEdit)) {
            if (RunMnemonic(dlg, KeyChar(k))) return true;
        }
        return false;
    }
};

bool IsPointerTransparent(CtlKind k) {
    switch (k) {
    case CtlKind::LText:
    case CtlKind::CText:
    case CtlKind::RText:
    case CtlKind::GroupBox:
    case CtlKind::Icon:
    case CtlKind::Bitmap: return true;
    default: return false;
    }
}

// The static_casts to CButton and CEdit in this file rely on this mapping from kind to class; a
// new kind that is cast that way needs its own case here.
CWnd* NewControl(CtlKind kind) {
    switch (kind) {
    case CtlKind::Edit: return new CEdit;
    case CtlKind::DefPushButton:
    case CtlKind::PushButton:
    case CtlKind::FlatPushButton:
    case CtlKind::AutoRadioButton:
    case CtlKind::AutoCheckBox:
    case CtlKind::GroupBox: return new CButton;
    default: return new CStatic;
    }
}

}  // namespace

void CreateControls(CDialog* dlg, const CDialogTemplate& tmpl) {
    WndImpl* impl = dlg->Impl();
    QWidget* client = impl->widget;
    QObject* filter = impl->frame->findChild<DialogKeyFilter*>(QString(), Qt::FindDirectChildrenOnly);
    for (const CDlgItemTemplate& t : tmpl.items) {
        std::unique_ptr<CWnd> ctl(NewControl(t.kind));
        WndImpl* ci = ctl->Impl();
        ci->isControl = true;
        ci->ctrlId = t.id;
        ci->kind = t.kind;
        ci->style = t.style;
        ci->parent = dlg;
        const QString text = Utf8ToQ(t.text);
        QWidget* w = nullptr;
        // Controls without WS_TABSTOP can still be focused by a click. The static kinds override
        // this with NoFocus in their cases, which is why the policy is applied only after the
        // switch.
        Qt::FocusPolicy focus = (t.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
        switch (t.kind) {
        case CtlKind::DefPushButton:
        case CtlKind::PushButton:
        case CtlKind::FlatPushButton: {
            auto* b = new QPushButton(client);
            b->setAutoDefault(false);
            b->setDefault(t.kind == CtlKind::DefPushButton);
            // Set only while still 0, so the first default button in the template wins, and an id
            // passed to SetDefID before the window exists is kept.
            if (t.kind == CtlKind::DefPushButton && impl->defId == 0) impl->defId = t.id;
            QObject::connect(b, &QPushButton::clicked, b, [dlg, id = t.id] { SendClick(dlg, id); });
            w = b;
            break;
        }
        case CtlKind::Edit: {
            auto* e = new QLineEdit(client);
            e->setFrame(t.style & WS_BORDER);
            e->setAlignment((t.style & ES_CENTER) ? Qt::AlignHCenter : (t.style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
            e->setValidator(new Cp1251Validator(e));
            e->setMaxLength(32767);
            w = e;
            break;
        }
        case CtlKind::LText:
        case CtlKind::CText:
        case CtlKind::RText: {
            auto* l = new QLabel(client);
            const Qt::Alignment h = t.kind == CtlKind::CText ? Qt::AlignHCenter : t.kind == CtlKind::RText ? Qt::AlignRight : Qt::AlignLeft;
            l->setAlignment(h | Qt::AlignTop);
            l->setWordWrap(true);
            // Left to itself QLabel guesses the format, and text that looks like HTML would be
            // shown as rich text.
            l->setTextFormat(Qt::PlainText);
            focus = Qt::NoFocus;
            w = l;
            break;
        }
        case CtlKind::GroupBox: {
            auto* g = new QGroupBox(client);
            focus = Qt::NoFocus;
            w = g;
            break;
        }
        case CtlKind::AutoRadioButton: {
            auto* r = new QRadioButton(client);
            // Qt would treat the radio buttons under one parent as a single exclusive group. They
            // all share the client widget here, while their groups follow WS_GROUP, so ClickRadio
            // does the work instead.
            r->setAutoExclusive(false);
            CWnd* self = ctl.get();
            QObject::connect(r, &QRadioButton::clicked, r, [dlg, self] { ClickRadio(dlg, self); });
            w = r;
            break;
        }
        case CtlKind::AutoCheckBox: {
            auto* c = new QCheckBox(client);
            QObject::connect(c, &QCheckBox::clicked, c, [dlg, id = t.id] { SendClick(dlg, id); });
            w = c;
            break;
        }
        case CtlKind::Icon: {
            auto* l = new QLabel(client);
            if (HICON h = LoadAppIcon(t.resource)) l->setPixmap(QPixmap::fromImage(h->big));
            focus = Qt::NoFocus;
            w = l;
            break;
        }
        case CtlKind::Bitmap: {
            auto* l = new QLabel(client);
            l->setPixmap(QPixmap::fromImage(ResourceBitmap(t.resource)));
            focus = Qt::NoFocus;
            w = l;
            break;
        }
        }
        w->setFocusPolicy(focus);
        // Group boxes and statics let the pointer through to the control beneath,
        // whichever was created later, as the old dialog manager's hit-testing did.
        if (IsPointerTransparent(t.kind)) w->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Edges are converted one by one, as the old dialog manager mapped rectangles.
        const int left = DluToPixelsX(t.x), top = DluToPixelsY(t.y);
        // Width and height are differences between converted edges, so controls that touch in the
        // template also touch in pixels. If a unit were 1.5 pixels, rounded down, x = 1 and cx = 1
        // would give edges 1 and 3 and a width of 2, where converting cx alone would give 1.
        QRect g(left, top, DluToPixelsX(t.x + t.cx) - left, DluToPixelsY(t.y + t.cy) - top);
        // Icons are 32 × 32 whatever the template says, and a bitmap takes its own pixel size. An
        // empty pixmap leaves the template's size in place.
        if (t.kind == CtlKind::Icon) g.setSize(QSize(32, 32));
        if (t.kind == CtlKind::Bitmap) {
            const QSize s = static_cast<QLabel*>(w)->pixmap(Qt::ReturnByValue).size();
            if (!s.isEmpty()) g.setSize(s);
        }
        w->setGeometry(g);
        // The text and the enabled state below are set through the control object, so it has to
        // know its widget first.
        ci->widget = w;
        RegisterHandle(w, ctl.get());
        if (filter) w->installEventFilter(filter);
        if (t.kind == CtlKind::GroupBox) {
            static_cast<QGroupBox*>(w)->setTitle(text);
            // Lets RunMnemonic treat the group box like a label and pass the focus to the next
            // control that can take it.
            ci->mnemonic = MnemonicOf(text);
        } else if (t.kind != CtlKind::Icon && t.kind != CtlKind::Bitmap) {
            ctl->SetWindowText(FromQ(text));
        }
        if (t.style & WS_DISABLED) ctl->EnableWindow(FALSE);
        // The dialog owns the control objects, while the widgets belong to the client widget as
        // their Qt parent. The order of this list is the template order that IndexOf, the radio
        // groups and the search for the first focus depend on. Moving the unique_ptr does not move
        // the control, so the pointer held by the radio button's handler stays good.
        impl->controls.push_back(std::move(ctl));
    }
}

static std::vector<std::pair<CDialog*, std::function<void(CDialog&)>>>& PendingModalHooks() {
    static std::vector<std::pair<CDialog*, std::function<void(CDialog&)>>> hooks;
    return hooks;
}

void AddModalHook(CDialog* target, std::function<void(CDialog&)> body) {
    PendingModalHooks().emplace_back(target, std::move(body));
}

void DropModalHooks() { PendingModalHooks().clear(); }

void RunPendingModalHook(CDialog* dlg) {
    auto& hooks = PendingModalHooks();
    for (auto it = hooks.begin(); it != hooks.end(); ++it) {
        // A null target matches whichever modal dialog runs next. With hooks for B and then for
        // null, opening A skips the first, takes the second and leaves B's hook waiting. At most
        // one hook is taken per call.
        if (it->first && it->first != dlg) continue;
        // Moved out first, because erase destroys the stored function and invalidates the
        // iterator.
        auto body = std::move(it->second);
        hooks.erase(it);
        QPointer<QWidget> frame = dlg->Impl()->frame.data();
        // Only queues the body, which runs once the event loop gets to it; DoModal calls this just
        // before entering its loop. The frame is the timer's context object, so if the window goes
        // first the body is dropped and dlg is not used.
        QTimer::singleShot(0, frame, [dlg, body = std::move(body)] {
            Guarded([&] {
                body(*dlg);
                return LRESULT(0);
            });
        });
        return;
    }
}

}  // namespace kit_detail

// ---- CDialog --------------------------------------------------------------------

CDialog::CDialog(const CDialogTemplate& tmpl, CWnd* pParentWnd)
    : m_pTemplate(&tmpl), m_nIDTemplate(tmpl.id), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_pTemplate(nullptr), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

namespace {

void DestroyFrame(CDialog* dlg, bool notify) {
    WndImpl* impl = dlg->Impl();
    if (!impl->frame) return;
    // Sent while the frame and the controls still exist, so that a handler can read them one last
    // time.
    if (notify) dlg->SendMessage(WM_DESTROY);
    for (auto& [id, timer] : impl->timers) {
        timer->stop();
        // The timer may be the one whose handler is running right now, so it is stopped here and
        // left for the event loop to delete.
        timer.release()->deleteLater();
    }
    impl->timers.clear();
    impl->controls.clear();
    QWidget* frame = impl->frame;
    UnregisterHandle(frame);
    if (impl->widget) UnregisterHandle(impl->widget);
    // The widgets may outlive this call when their deletion is deferred, so their links back to
    // the dialog are cut first.
    if (impl->client) impl->client->wnd = nullptr;
    static_cast<FrameWidget*>(frame)->wnd = nullptr;
    impl->widget = nullptr;
    impl->client = nullptr;
    impl->frame = nullptr;
    impl->menuBar = nullptr;
    impl->sysButton = nullptr;
    impl->menu.reset();
    impl->sysMenu.reset();
    impl->pending = QRegion();
    impl->pendingErase = false;
    // CreateControls takes a default button only while this is 0, so a later run of the same
    // object starts afresh.
    impl->defId = 0;
    if (impl->messages.empty()) {
        delete frame;
    } else {
        // Still inside one of its own handlers: let the event loop finish with it.
        frame->hide();
        frame->deleteLater();
    }
}

}  // namespace

// The derived part of the dialog is already gone here and its handlers can no longer be reached,
// so WM_DESTROY is not sent.
CDialog::~CDialog() { DestroyFrame(this, false); }

const CMessageMap* CDialog::GetMessageMap() const {
    static const CMessageMap map(CWnd::GetMessageMap(), {});
    return &map;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // Closing the window takes the same path as the Cancel button, so an overridden OnCancel
        // also decides what the title bar's close button does.
        return SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    case WM_COMMAND:
        // Only the id is looked at, not the notification code. Other ids that reach this point are
        // dropped.
        if (LOWORD(wParam) == IDOK) OnOK();
        else if (LOWORD(wParam) == IDCANCEL) OnCancel();
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

const CDialogTemplate* CDialog::GetTemplate() const {
    // A template given to the constructor wins over the lookup. With an id alone the lookup is
    // repeated on each call, so the template may be registered after the dialog object is
    // constructed.
    return m_pTemplate ? m_pTemplate : FindDialogTemplate(m_nIDTemplate);
}

CWnd* CDialog::GetOwnerForModal() const {
    // Candidates without a frame are passed over: first the given parent, then the main window,
    // then the innermost running modal dialog other than this one. Null means an unowned window,
    // centred on the screen.
    if (m_pParentWnd && m_pParentWnd->Impl()->frame) return m_pParentWnd;
    if (CWnd* main = AfxGetMainWnd(); main && main != this && main->Impl()->frame) return main;
    for (auto it = ModalStack().rbegin(); it != ModalStack().rend(); ++it)
        if (*it != this) return *it;
    return nullptr;
}

// Turns false as soon as EndDialog is called, even though the loop may not have returned yet.
bool CDialog::IsModalRunning() const { return m_pImpl->loop != nullptr && !m_pImpl->ended; }

// Builds the window from the template and runs OnInitDialog; false if it ended meanwhile.
static bool CreateDialogWindow(CDialog* dlg, bool modal) {
    EnsureKitInit();
    const CDialogTemplate* tmpl = dlg->GetTemplate();
    if (!tmpl) return false;
    WndImpl* impl = dlg->Impl();
    CWnd* owner = dlg->GetOwnerForModal();
    QWidget* ownerFrame = owner ? owner->Impl()->frame.data() : nullptr;

    Qt::WindowFlags flags = ownerFrame ? Qt::Dialog : Qt::Window;
    if (tmpl->style & WS_CAPTION) {
        // CustomizeWindowHint switches off Qt's default title bar parts, so only those the
        // template's style asks for appear.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (tmpl->style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (tmpl->style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    auto* frame = new FrameWidget(dlg, ownerFrame, flags);
    frame->setWindowTitle(Utf8ToQ(tmpl->caption));
    frame->setFont(ControlFont());
    impl->frame = frame;
    impl->parent = owner;
    impl->hasSysMenu = (tmpl->style & WS_SYSMENU) != 0;
    // The flag survives DestroyFrame, so a second run would look finished from the start. It has
    // to be reset before OnInitDialog, which may itself call EndDialog.
    impl->ended = false;
    impl->modeless = !modal;
    auto* filter = new DialogKeyFilter(dlg, frame);
    frame->installEventFilter(filter);

    const int cx = DluToPixelsX(tmpl->cx), cy = DluToPixelsY(tmpl->cy);
    int menuHeight = 0;
    if (tmpl->menu) {
        InstallMenuBar(dlg, *tmpl->menu, impl->hasSysMenu);
        menuHeight = impl->menuBar->sizeHint().height();
        impl->menuBar->setGeometry(0, 0, cx, menuHeight);
    }
    auto* client = new ClientWidget(dlg, frame);
    client->setGeometry(0, menuHeight, cx, cy);
    client->installEventFilter(filter);
    impl->client = client;
    impl->widget = client;
    // The template's height covers the client area only and the menu bar is added to it: 200
    // pixels of client and a 20 pixel bar make a frame 220 high, with the client starting at y =
    // 20.
    frame->setFixedSize(cx, cy + menuHeight);
    RegisterHandle(frame, dlg);
    RegisterHandle(client, dlg);
    CreateControls(dlg, *tmpl);
    if (impl->bigIcon || impl->smallIcon) dlg->SetIcon(impl->bigIcon, TRUE);
    // Qt ignores a change of modality on a visible window, so this has to come before the frame is
    // shown.
    if (modal && ownerFrame) frame->setWindowModality(Qt::ApplicationModal);

    // Centred over the owner, or on the screen.
    const QRect area = ownerFrame ? ownerFrame->frameGeometry()
                                  : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect());
    // Relies on the fixed size set above. A 300 × 200 frame over an owner centred at (500, 400)
    // goes to (350, 300).
    if (!area.isEmpty()) frame->move(area.center() - QPoint(frame->width() / 2, frame->height() / 2));

    const LRESULT focusDefault = Guarded([dlg] { return LRESULT(dlg->OnInitDialog()); });
    if (!impl->frame) return false;  // destroyed during initialisation
    // TRUE from OnInitDialog leaves the focus to the kit, which takes the first usable tab stop in
    // template order. FALSE means the handler has placed it.
    if (focusDefault) {
        CWnd* first = nullptr;
        for (const auto& c : impl->controls) {
            if ((c->Impl()->style & WS_TABSTOP) && CanTakeFocus(c->Impl())) {
                first = c.get();
                break;
            }
        }
        if (first) dlg->GotoDlgCtrl(first);
    }
    // Without this no widget would have the focus, and the key filter on the client would get no
    // Enter, Escape or mnemonics.
    if (!frame->focusWidget()) client->setFocus(Qt::OtherFocusReason);
    return !impl->ended;
}

int CDialog::DoModal() {
    m_nModalResult = -1;
    if (!GetTemplate()) throw CException("Dialog template " + std::to_string(m_nIDTemplate) + " is missing.");
    if (!CreateDialogWindow(this, true)) {
        // If OnInitDialog called EndDialog, its result is returned although the dialog never
        // appeared. A window destroyed there without EndDialog gives -1.
        const int result = m_pImpl->ended ? m_nModalResult : -1;
        DestroyFrame(this, true);
        return result;
    }
    CWnd* owner = m_pImpl->parent;
    // Becomes null if the owner's frame is deleted while the loop runs, and the activation at the
    // end is then skipped.
    QPointer<QWidget> ownerFrame = owner ? owner->Impl()->frame.data() : nullptr;
    if (owner) ++owner->Impl()->modalOwnedCount;
    ModalStack().push_back(this);
    QWidget* frame = m_pImpl->frame;
    frame->show();
    frame->raise();
    frame->activateWindow();
    RunPendingModalHook(this);
    // EndDialog may already have run while the frame was being shown. It found no loop to stop, so
    // a loop entered now would have nothing to end it.
    if (!m_pImpl->ended) {
        QEventLoop loop;
        m_pImpl->loop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_pImpl->loop = nullptr;
    }
    // Removed by value rather than popped, so the stack stays right even if this dialog is not the
    // last one on it.
    ModalStack().erase(std::remove(ModalStack().begin(), ModalStack().end(), this), ModalStack().end());
    if (owner) --owner->Impl()->modalOwnedCount;
    DestroyFrame(this, true);
    if (ownerFrame) ownerFrame->activateWindow();
    return m_nModalResult;
}

// For a running modal dialog this stops the loop, and DoModal then destroys the window. A modeless
// one is only hidden and keeps its controls until DestroyWindow. Inside a modal dialog's
// OnInitDialog there is no loop yet, so only the flag and the result are set, and DoModal picks
// them up.
void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_pImpl->ended = true;
    if (m_pImpl->loop) m_pImpl->loop->exit(nResult);
    else if (m_pImpl->modeless && m_pImpl->frame) m_pImpl->frame->hide();
}

BOOL CDialog::Create(CWnd* pParentWnd) {
    if (m_pImpl->frame) return FALSE;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    if (!GetTemplate()) throw CException("Dialog template " + std::to_string(m_nIDTemplate) + " is missing.");
    // If OnInitDialog ended the dialog, the window exists but stays hidden, and that still counts
    // as TRUE. FALSE means it was destroyed there.
    if (!CreateDialogWindow(this, false)) return m_pImpl->frame ? TRUE : FALSE;
    m_pImpl->frame->show();
    return TRUE;
}

BOOL CDialog::DestroyWindow() {
    if (!m_pImpl->frame) return FALSE;
    DestroyFrame(this, true);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed check keeps the dialog open, with the focus already moved to the control at fault.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    // Fail leaves DoDataExchange by throwing: variables handled before the offending one have
    // already been stored, and those after it are untouched. Other exceptions pass through to the
    // caller.
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (!pWndCtrl) return;
    pWndCtrl->SetFocus();
    // Selecting the whole text lets the next keystroke replace it.
    if (pWndCtrl->Impl()->kind == CtlKind::Edit) static_cast<CEdit*>(pWndCtrl)->SetSel(0, -1);
}

// Follows Qt's circular focus chain from the focused widget to the next enabled one that accepts
// Tab. Coming back to the start ends the search, so a lone tab stop keeps the focus. isVisibleTo,
// unlike isVisible, also works before the frame is shown.
void CDialog::NextDlgCtrl() {
    if (m_pImpl->frame) {
        if (QWidget* f = m_pImpl->frame->focusWidget()) {
            QWidget* next = f->nextInFocusChain();
            while (next && next != f && !(next->focusPolicy() & Qt::TabFocus && next->isEnabled() && next->isVisibleTo(m_pImpl->frame)))
                next = next->nextInFocusChain();
            if (next) next->setFocus(Qt::TabFocusReason);
        }
    }
}

void CDialog::PrevDlgCtrl() {
    if (m_pImpl->frame) {
        if (QWidget* f = m_pImpl->frame->focusWidget()) {
            QWidget* prev = f->previousInFocusChain();
            while (prev && prev != f && !(prev->focusPolicy() & Qt::TabFocus && prev->isEnabled() && prev->isVisibleTo(m_pImpl->frame)))
                prev = prev->previousInFocusChain();
            if (prev) prev->setFocus(Qt::BacktabFocusReason);
        }
    }
}

void CDialog::SetDefID(UINT nID) { m_pImpl->defId = int(nID); }

// The id sits in the low word under a fixed marker: id 1 gives 0x534B0001, and no default gives 0.
// The id must fit in 16 bits, or it would run into the marker.
DWORD CDialog::GetDefID() const { return m_pImpl->defId ? (DWORD(0x534B) << 16) | DWORD(m_pImpl->defId) : 0; }

// ---- data exchange ---------------------------------------------------------------

CDataExchange::CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

// Remembers the control for Fail and DDV_MaxChars, which act on the last one prepared. A DDV call
// therefore belongs directly after the DDX call for the same control.
CWnd* CDataExchange::PrepareCtrl(int nIDC) {
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return m_pDlgWnd->GetDlgItem(nIDC);
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC) {
    CWnd* c = PrepareCtrl(nIDC);
    // Has to follow PrepareCtrl, which clears the flag. Fail casts the control to CEdit on the
    // strength of it.
    m_bEditLastControl = TRUE;
    return c;
}

// Never returns normally. The focus moves only when saving; when loading, the exception is the
// only effect.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl) {
        if (CWnd* c = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            c->SetFocus();
            if (m_bEditLastControl) static_cast<CEdit*>(c)->SetSel(0, -1);
        }
    }
    throw CUserException();
}

// Does not return, because Fail throws, so callers need no return after it. The message comes
// first, and the focus moves once the box is closed.
static void FailWith(CDataExchange* pDX, const CString& message) {
    AfxMessageBox(message, MB_ICONEXCLAMATION | MB_OK);
    pDX->Fail();
}

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void DDX_Text(CDataExchange* pDX, int nIDC, uint32_t& value) {
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (!c) return;
    if (!pDX->m_bSaveAndValidate) {
        CString s;
        s.Format("%u", unsigned(value));
        c->SetWindowText(s);
        return;
    }
    const std::string text = c->GetWindowText().Bytes();
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    const size_t digits = i;
    uint64_t v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Capped after each digit, so a long number cannot wrap: 4294967296 becomes 4294967295,
        // and multiplying that by ten is still far inside 64 bits.
        v = std::min<uint64_t>(v * 10 + uint64_t(text[i] - '0'), 0xFFFFFFFFull);
        ++i;
    }
    const bool any = i > digits;
    while (i < text.size() && IsBlank(text[i])) ++i;
    // Blanks are allowed around the number but not within it: " 12 " passes, while an empty text,
    // "1 2" and "-5" fail. The variable is written only after this check.
    if (!any || i != text.size()) FailWith(pDX, CString("Please enter a positive integer."));
    value = uint32_t(v);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int32_t& value) {
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (!c) return;
    if (!pDX->m_bSaveAndValidate) {
        CString s;
        s.Format("%d", int(value));
        c->SetWindowText(s);
        return;
    }
    const std::string text = c->GetWindowText().Bytes();
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    // Takes one sign at most, with the digits right behind it, so "- 5" fails.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const size_t digits = i;
    int64_t v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // The cap is 2147483648, one more than the largest int32_t, so that the smallest value can
        // still be reached. For "-9999999999" the result is -2147483648; without the minus sign,
        // the clamp below brings it down to 2147483647.
        v = std::min<int64_t>(v * 10 + (text[i] - '0'), int64_t(1) << 31);
        ++i;
    }
    const bool any = i > digits;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (!any || i != text.size()) FailWith(pDX, CString("Please enter an integer."));
    v = negative ? -v : v;
    value = int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (!c) return;
    if (pDX->m_bSaveAndValidate) value = c->GetWindowText();
    else c->SetWindowText(value);
}

// When saving, rejects text longer than nChars; exactly nChars passes. When loading, it limits
// what can be typed into the edit box that was prepared last.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            CString msg;
            msg.Format("Please enter no more than %d characters.", nChars);
            FailWith(pDX, msg);
        }
    } else if (pDX->m_bEditLastControl) {
        if (auto* e = static_cast<CEdit*>(pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl))) e->LimitText(nChars);
    }
}

// Both bounds are included, and nothing is checked when loading.
void DDV_MinMaxUInt(CDataExchange* pDX, uint32_t value, uint32_t minVal, uint32_t maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString msg;
    msg.Format("Please enter an integer between %u and %u.", unsigned(minVal), unsigned(maxVal));
    FailWith(pDX, msg);
}

void DDV_MinMaxInt(CDataExchange* pDX, int32_t value, int32_t minVal, int32_t maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString msg;
    msg.Format("Please enter an integer between %d and %d.", int(minVal), int(maxVal));
    FailWith(pDX, msg);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& index) {
    pDX->PrepareCtrl(nIDC);
    const int start = IndexOf(pDX->m_pDlgWnd, nIDC);
    // Without such a control the variable keeps its value.
    if (start < 0) return;
    const std::vector<CButton*> group = RadioGroupFrom(pDX->m_pDlgWnd, start);
    if (pDX->m_bSaveAndValidate) {
        // The index counts radio buttons only, from the control nIDC: with the second of three
        // checked it is 1, and with none checked it stays -1.
        index = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->GetCheck()) index = int(i);
    } else {
        // An index outside the group, such as -1, clears all its buttons.
        for (size_t i = 0; i < group.size(); ++i) group[i]->SetCheck(int(i) == index);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    auto* b = static_cast<CButton*>(pDX->PrepareCtrl(nIDC));
    // A missing control leaves the variable as it was.
    if (!b) return;
    if (pDX->m_bSaveAndValidate) value = b->GetCheck();
    else b->SetCheck(value);
}
