// SPDX-License-Identifier: MIT
// The controls of a dialog, made from its template.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

#include "base/Catalogue.h"
#include "kit/Dc.h"
#include "kit/Dialog.h"
#include "kit/qt/Convert.h"
#include "kit/qt/DialogManager.h"
#include "kit/qt/Dispatch.h"
#include "kit/qt/Image.h"
#include "kit/qt/WndImpl.h"

namespace kit_detail {

namespace {

// Edit boxes take only what Windows-1251 can store, and no control characters,
// so the text a player types is exactly the text the program keeps.
class Cp1251Validator : public QValidator {
public:
    using QValidator::QValidator;
    // The whole text is judged at each change, by code point, so a character outside the 16-bit
    // range counts as one. There is no Intermediate answer: one bad character makes QLineEdit drop
    // the entire edit, a long paste included.
    State validate(QString& input, int&) const override {
        QString refused;
        bool control = false;
        for (char32_t c : input.toUcs4()) {
            unsigned char b;
            // These are the C0 controls, then DEL and the C1 range. They only set the flag, so a
            // pasted tab (0x09) is refused without being reported, while a character that
            // Windows-1251 lacks is collected once however often it occurs.
            if (c < 0x20 || (c >= 0x7F && c < 0xA0))
                control = true;
            else if (!UnicodeToCp1251(c, b) && !refused.contains(QString::fromUcs4(&c, 1)))
                refused += QString::fromUcs4(&c, 1);
        }
        if (!refused.isEmpty() && onRefused) onRefused(FromQ(refused));
        return control || !refused.isEmpty() ? Invalid : Acceptable;
    }
    std::function<void(const CString&)> onRefused;
};

// Statics, group boxes and pictures: never focused, and transparent to the pointer.
bool IsStatic(CtlKind k) {
    return k == CtlKind::LText || k == CtlKind::GroupBox || k == CtlKind::Icon || k == CtlKind::Bitmap;
}

// The caller owns the result. The default branch covers the push buttons, the radio buttons and
// the group box.
CWnd* NewControl(CtlKind kind) {
    switch (kind) {
    case CtlKind::Edit: return new CEdit;
    case CtlKind::LText:
    case CtlKind::Icon:
    case CtlKind::Bitmap: return new CStatic;
    default: return new CButton;
    }
}

}  // namespace

// Each template item yields a pair: a Qt widget, owned by the client widget as its parent, and a
// CWnd, owned by the dialog's control list. Both are made in template order.
void CreateControls(CDialog* dlg, const CDialogTemplate& tmpl, QObject* filter) {
    WndImpl* impl = dlg->Impl();
    QWidget* client = impl->widget;
    for (const CDlgItemTemplate& t : tmpl.items) {
        std::unique_ptr<CWnd> ctl(NewControl(t.kind));
        WndImpl* ci = ctl->Impl();
        ci->control.isControl = true;
        ci->control.ctrlId = t.id;
        ci->control.kind = t.kind;
        ci->control.style = t.style;
        ci->parent = dlg;
        const QString text = Utf8ToQ(Tr(t.text));
        QWidget* w = nullptr;
        // Without WS_TABSTOP a control can still take the focus by a click, but Tab passes it by.
        Qt::FocusPolicy focus = (t.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
        switch (t.kind) {
        case CtlKind::DefPushButton:
        case CtlKind::PushButton:
        case CtlKind::FlatPushButton: {
            auto* b = new QPushButton(client);
            // In a QDialog an auto-default button becomes the default when it gets the focus; the
            // template alone decides that here.
            b->setAutoDefault(false);
            b->setDefault(t.kind == CtlKind::DefPushButton);
            // Zero means no default yet, so the first such button in the template gives its id and
            // later ones do not replace it.
            if (t.kind == CtlKind::DefPushButton && impl->dialog.defId == 0) impl->dialog.defId = t.id;
            // The id is copied because the lambda outlives the loop's reference to the item. With
            // the button as context, the connection ends with the button.
            QObject::connect(b, &QPushButton::clicked, b, [dlg, id = t.id] { dlg->SendCommand(UINT(id)); });
            w = b;
            break;
        }
        case CtlKind::Edit: {
            auto* e = new QLineEdit(client);
            e->setFrame(t.style & WS_BORDER);
            e->setAlignment((t.style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft);
            e->setValidator(new Cp1251Validator(e));
            e->setMaxLength(32767);
            w = e;
            break;
        }
        case CtlKind::LText: {
            auto* l = new QLabel(client);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            l->setWordWrap(true);
            // Left to guess, QLabel would render a text that looks like HTML as markup.
            l->setTextFormat(Qt::PlainText);
            w = l;
            break;
        }
        case CtlKind::GroupBox: w = new QGroupBox(client); break;
        case CtlKind::AutoRadioButton: {
            auto* r = new QRadioButton(client);
            // Qt's own exclusion spans all radio buttons of one parent, and here every group
            // shares the client widget, so choosing in one group would clear another. It would
            // also keep a checked button from being unchecked by code.
            r->setAutoExclusive(false);
            CWnd* self = ctl.get();
            QObject::connect(r, &QRadioButton::clicked, r, [dlg, self] { ClickRadio(dlg, self); });
            // Unlike clicked, toggled also comes when code changes the state, so the tab stop
            // follows the checked button either way. The button being cleared is ignored.
            QObject::connect(r, &QRadioButton::toggled, r, [dlg, self](bool on) {
                if (on) MoveRadioTabStop(dlg, self);
            });
            w = r;
            break;
        }
        case CtlKind::Icon:
        case CtlKind::Bitmap: {
            auto* l = new QLabel(client);
            if (t.kind == CtlKind::Bitmap)
                l->setPixmap(QPixmap::fromImage(ResourceBitmap(t.resource)));
            else if (HICON h = LoadAppIcon(t.resource))
                l->setPixmap(QPixmap::fromImage(h->big));
            if (t.text) l->setAccessibleName(text);  // a picture's text is its name
            w = l;
            break;
        }
        }
        // Group boxes and statics let the pointer through to the control beneath,
        // whichever was created later, as the old dialog manager's hit-testing did.
        if (IsStatic(t.kind)) {
            focus = Qt::NoFocus;
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        w->setFocusPolicy(focus);
        // Edges are converted one by one, as the old dialog manager mapped rectangles.
        const int left = DluToPixelsX(t.x), top = DluToPixelsY(t.y);
        // The size is the difference of converted edges, so neighbours that share an edge in the
        // template still meet in pixels. At 1.5 pixels a unit, rounded down, x = 1 and cx = 1
        // would give edges 1 and 3, a width of 2, where cx converted alone gives 1.
        QRect g(left, top, DluToPixelsX(t.x + t.cx) - left, DluToPixelsY(t.y + t.cy) - top);
        if (t.kind == CtlKind::Icon) g.setSize(QSize(32, 32));
        if (t.kind == CtlKind::Bitmap) {
            // A bitmap keeps its own size in place of the template's; when no picture was loaded
            // the template's size stands.
            const QSize s = static_cast<QLabel*>(w)->pixmap(Qt::ReturnByValue).size();
            if (!s.isEmpty()) g.setSize(s);
        }
        w->setGeometry(g);
        ci->widget = w;
        RegisterHandle(w, ctl.get());
        if (filter) w->installEventFilter(filter);
        if (t.kind == CtlKind::GroupBox) {
            static_cast<QGroupBox*>(w)->setTitle(text);
            ci->control.mnemonic = MnemonicOf(text);
        } else if (t.kind != CtlKind::Icon && t.kind != CtlKind::Bitmap) {
            // Pictures are left out because a QLabel holds either a text or a pixmap, and setting
            // a text would drop the picture.
            ctl->SetWindowText(FromQ(text));
        }
        if (t.style & WS_DISABLED) w->setEnabled(false);
        // Only the pointer moves; the CWnd stays where it is, so the address held by the radio
        // lambdas and the handle registration remains good.
        impl->dialog.controls.push_back(std::move(ctl));
    }
}

}  // namespace kit_detail

// Does nothing unless the window is an edit box with this validator. A new handler replaces the
// former one. The validator class has no Q_OBJECT, hence dynamic_cast rather than qobject_cast.
void kit::OnRefusedText(CWnd& edit, std::function<void(const CString& refused)> handler) {
    if (auto* e = qobject_cast<QLineEdit*>(edit.Impl()->widget))
        if (auto* v = dynamic_cast<kit_detail::Cp1251Validator*>(const_cast<QValidator*>(e->validator())))
            v->onRefused = std::move(handler);
}
