// SPDX-License-Identifier: MIT
// The kit's windows and controls as Qt's bridge should show them, and the factory
// that hands out every interface of the kit.
#include <QAbstractButton>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QToolButton>

#include "kit/qt/Access.h"
#include "kit/qt/AccessTree.h"

namespace kit_detail {
namespace {

// A top-level window: the main one a frame, the others dialogs, each named by its
// caption. The system-menu button in the menu bar's corner, which the menu bar's
// own interface leaves out, is its last child.
class FrameIface : public QAccessibleWidget {
public:
    explicit FrameIface(FrameWidget* frame)
        : QAccessibleWidget(frame,
                            frame->wnd && frame->wnd == AfxGetMainWnd() ? QAccessible::Window : QAccessible::Dialog) {}
    QToolButton* SysButton() const {
        CWnd* wnd = static_cast<FrameWidget*>(widget())->wnd;
        QToolButton* button = wnd ? wnd->Impl()->dialog.sysButton : nullptr;
        return button && button->isVisibleTo(widget()) ? button : nullptr;
    }
    int childCount() const override { return QAccessibleWidget::childCount() + (SysButton() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        const int own = QAccessibleWidget::childCount();
        if (index == own && SysButton()) return QAccessible::queryAccessibleInterface(SysButton());
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        if (QToolButton* b = SysButton(); b && c && c->object() == b) return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(c);
    }
};

// A button of the kit's controls: named by its text, its press (and a radio
// button's toggle) a real click, so everything a click does follows.
class ButtonIface : public QAccessibleWidget {
public:
    ButtonIface(QAbstractButton* b, QAccessible::Role role) : QAccessibleWidget(b, role) {}
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return StripMnemonics(Button()->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (Button()->isCheckable()) {
            s.checkable = true;
            s.checked = Button()->isChecked();
        }
        return s;
    }
    QStringList actionNames() const override {
        if (Button()->isCheckable()) return {pressAction(), toggleAction()};
        return {pressAction()};
    }
    void doAction(const QString& name) override {
        if (!widget()->isEnabled() || (name != pressAction() && name != toggleAction())) return;
        // From the event loop: a click may open a menu or a window, which must not
        // hold up the tool's call.
        QMetaObject::invokeMethod(Button(), &QAbstractButton::click, Qt::QueuedConnection);
    }
    // The system-menu button is the frame's child, beside the menu bar.
    QAccessibleInterface* parent() const override {
        if (qobject_cast<QMenuBar*>(widget()->parentWidget()))
            return QAccessible::queryAccessibleInterface(widget()->window());
        return QAccessibleWidget::parent();
    }
};

// The kit's edit boxes, with Qt's own interface behind them except where Qt's
// boundary search would not end: at the end of the text. Where the two ask the
// widget alike (its place, its holder, its children: none), the base class answers.
class EditIface : public QAccessibleWidget, public LineText {
public:
    EditIface(QLineEdit* edit, QAccessibleInterface* inner)
        : QAccessibleWidget(edit, inner->role()), m_inner(inner), m_innerId(QAccessible::uniqueId(inner)) {}
    ~EditIface() override { QAccessible::deleteAccessibleInterface(m_innerId); }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return m_inner->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return m_inner->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { m_inner->setText(t, text); }
    QAccessible::State state() const override { return m_inner->state(); }
    // No colours, as Qt's plain interface has none.
    QColor foregroundColor() const override { return {}; }
    QColor backgroundColor() const override { return {}; }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return m_inner->interface_cast(t);
    }

    QAccessibleTextInterface* Inner() const override { return m_inner->textInterface(); }
    void selection(int i, int* start, int* end) const override { Inner()->selection(i, start, end); }
    int selectionCount() const override { return Inner()->selectionCount(); }
    void addSelection(int start, int end) override { Inner()->addSelection(start, end); }
    void removeSelection(int i) override { Inner()->removeSelection(i); }
    void setSelection(int i, int start, int end) override { Inner()->setSelection(i, start, end); }
    int cursorPosition() const override { return Inner()->cursorPosition(); }
    void setCursorPosition(int position) override { Inner()->setCursorPosition(position); }
    QString text(int start, int end) const override { return Inner()->text(start, end); }
    int characterCount() const override { return Inner()->characterCount(); }
    QRect characterRect(int offset) const override { return Inner()->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return Inner()->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { Inner()->scrollToSubstring(start, end); }

private:
    QAccessibleInterface* m_inner;
    QAccessible::Id m_innerId;
};

// While Qt's own interface of an edit box is made, this factory stands aside.
bool g_innerEdit = false;

bool IsKitControl(QWidget* w) { return w && dynamic_cast<ClientWidget*>(w->parentWidget()); }

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* client = dynamic_cast<ClientWidget*>(object); client && SourceOf(client->wnd))
        return new RootIface(client);
    if (auto* frame = dynamic_cast<FrameWidget*>(object)) return new FrameIface(frame);
    if (auto* radio = qobject_cast<QRadioButton*>(object); radio && IsKitControl(radio))
        return new ButtonIface(radio, QAccessible::RadioButton);
    if (auto* tool = qobject_cast<QToolButton*>(object); tool && qobject_cast<QMenuBar*>(tool->parentWidget()))
        return new ButtonIface(tool, QAccessible::Button);
    if (auto* edit = qobject_cast<QLineEdit*>(object); edit && !g_innerEdit && IsKitControl(edit)) {
        g_innerEdit = true;
        QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(edit);
        g_innerEdit = false;
        if (!inner || !inner->textInterface()) return nullptr;
        return new EditIface(edit, inner);
    }
    return nullptr;
}

}  // namespace
}  // namespace kit_detail

using namespace kit_detail;

void kit_detail::InstallAccessFactory() { QAccessible::installFactory(&Factory); }

void kit::SetAccessName(CWnd& control, const CString& name) {
    // A dialog is named on its frame, which readers present as the window.
    WndImpl* impl = control.Impl();
    if (QWidget* w = impl->frame ? impl->frame : impl->widget) w->setAccessibleName(ToQ(name));
}

void kit::PresentAfresh(CWnd& control) {
    QWidget* w = control.Impl()->widget;
    if (!w || !w->hasFocus() || !QAccessible::isActive()) return;
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(w))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleEvent e(w, QAccessible::Focus);
    Send(&e);
}

void kit::SetAccessDescription(CWnd& control, const CString& description) {
    if (QWidget* w = control.Impl()->widget) w->setAccessibleDescription(ToQ(description));
}
