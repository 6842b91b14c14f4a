// SPDX-License-Identifier: MIT
// Qt's accessibility tree over a drawn client area. Qt asks the factory for an
// interface only when an assistive tool (or a test) asks; nothing here runs before.
// Questions are answered from one description of the regions, dropped whenever
// the window is invalidated, painted or tells of a change, so it never goes stale.
#include "kit/Accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QToolButton>
#include <QPointer>
#include <QWidget>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include "kit/App.h"
#include "kit/qt/Access.h"
#include "kit/qt/Convert.h"
#include "kit/qt/Hooks.h"
#include "kit/qt/Widgets.h"
#include "kit/qt/WndImpl.h"
#include "kit/Wnd.h"

namespace kit_detail {
namespace {

class RootIface;

// The trees a tool has asked for, by client widget: only they hear of changes.
std::map<QObject*, RootIface*>& Roots() {
    static std::map<QObject*, RootIface*> roots;
    return roots;
}

CAccessSource* SourceOf(CWnd* wnd) { return dynamic_cast<CAccessSource*>(wnd); }

// One description of the window's regions, kept until the window changes, with
// each region's place in it and each holder's children in order.
struct Description {
    std::vector<CAccessNode> nodes;
    std::unordered_map<int, std::size_t> at;
    std::unordered_map<int, std::vector<std::size_t>> children;

    explicit Description(CWnd* wnd) {
        if (CAccessSource* s = SourceOf(wnd)) s->DescribeAccess(nodes);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            at.emplace(nodes[i].id, i);
            children[nodes[i].parent].push_back(i);
        }
    }
    const CAccessNode* Find(int id) const {
        auto it = at.find(id);
        return it == at.end() ? nullptr : &nodes[it->second];
    }
    const std::vector<std::size_t>& ChildrenOf(int id) const {
        static const std::vector<std::size_t> none;
        auto it = children.find(id);
        return it == children.end() ? none : it->second;
    }
};

QAccessible::Role QtRole(CAccessNode::Role r) {
    switch (r) {
    case CAccessNode::Role::PushButton: return QAccessible::Button;
    case CAccessNode::Role::Label: return QAccessible::StaticText;
    case CAccessNode::Role::Table: return QAccessible::Table;
    case CAccessNode::Role::Cell: return QAccessible::Cell;
    case CAccessNode::Role::List: return QAccessible::List;
    case CAccessNode::Role::ListItem: return QAccessible::ListItem;
    }
    return QAccessible::NoRole;
}

// Qt's boundary search does not end when asked at the end of the text: there, and
// past it, the answer is the empty text at the end.
bool AtTextEnd(int count, int offset, int* start, int* end) {
    if (offset < count) return false;
    *start = *end = count;
    return true;
}

// One drawn region, known by its id.
class NodeIface : public QAccessibleInterface,
                  public QAccessibleActionInterface,
                  public QAccessibleValueInterface,
                  public QAccessibleTextInterface,
                  public QAccessibleTableInterface,
                  public QAccessibleTableCellInterface {
public:
    NodeIface(RootIface* root, int id) : m_root(root), m_id(id) {}
    QAccessible::Id uid = 0;

    const CAccessNode* Node() const;
    const std::vector<std::size_t>& Children() const;
    const CAccessNode& Kid(std::size_t i) const;

    bool isValid() const override { return Node() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return int(Children().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override {
        const CAccessNode* n = Node();
        if (!n) return {};
        if (t == QAccessible::Name) return ToQ(n->name);
        if (t == QAccessible::Value) return ToQ(n->value);
        if (t == QAccessible::Description) return ToQ(n->description);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override {
        const CAccessNode* n = Node();
        return n ? QtRole(n->role) : QAccessible::NoRole;
    }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override {
        const CAccessNode* n = Node();
        if (!n) return nullptr;
        switch (t) {
        case QAccessible::ActionInterface:
            return n->pressable ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
        case QAccessible::TextInterface:
            return n->role == CAccessNode::Role::Label ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        case QAccessible::ValueInterface:
            // Only a label that shows a number has one.
            return n->role == CAccessNode::Role::Label && !n->value.IsEmpty() ? static_cast<QAccessibleValueInterface*>(this)
                                                                               : nullptr;
        case QAccessible::TableInterface:
            return n->role == CAccessNode::Role::Table ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
        case QAccessible::TableCellInterface:
            return n->role == CAccessNode::Role::Cell ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
        default: return nullptr;
        }
    }

    // Action: a press is a click on the region.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Value: the number a label shows.
    QVariant currentValue() const override { return text(QAccessible::Value).toInt(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    // Text, read only: the label's caption and what it shows, laid out evenly over
    // the region so that a reader's review finds each character where it is drawn.
    QString Shown() const {
        const CAccessNode* n = Node();
        if (!n) return {};
        const QString name = ToQ(n->name), value = ToQ(n->value);
        return name.isEmpty() ? value : value.isEmpty() ? name : name + u' ' + value;
    }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString t = Shown();
        if (end < 0 || end > t.size()) end = int(t.size());
        start = std::clamp(start, 0, end);
        return t.mid(start, end - start);
    }
    int characterCount() const override { return int(Shown().size()); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (AtTextEnd(characterCount(), offset, start, end)) return {};
        return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return QAccessibleTextInterface::textBeforeOffset(std::clamp(offset, 0, characterCount()), type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (AtTextEnd(characterCount(), offset, start, end)) return {};
        return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
    }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

    // Table: its cells by row and column, nothing selectable.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override {
        int c = 0;
        for (std::size_t i : Children()) c = std::max(c, Kid(i).column + 1);
        return c;
    }
    int rowCount() const override {
        int r = 0;
        for (std::size_t i : Children()) r = std::max(r, Kid(i).row + 1);
        return r;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // Cell
    bool isSelected() const override {
        const CAccessNode* n = Node();
        return n && n->selected;
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override {
        const CAccessNode* n = Node();
        return n ? n->column : -1;
    }
    int rowIndex() const override {
        const CAccessNode* n = Node();
        return n ? n->row : -1;
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    RootIface* m_root;
    int m_id;
};

// Events wait for the window to have painted what changed (or a short while, if
// no paint comes), so that a listening reader never delays a repaint.
class Flusher : public QObject {
public:
    explicit Flusher(RootIface* root) : m_root(root) {}
    bool event(QEvent* e) override;

private:
    RootIface* m_root;
};
const QEvent::Type kFlushEvent = QEvent::Type(QEvent::User + 122);

// The client widget: the drawn regions first, then any child widgets it has.
class RootIface : public QAccessibleWidget {
public:
    explicit RootIface(ClientWidget* w) : QAccessibleWidget(w, QAccessible::Client), m_key(w), m_flusher(this) {
        Roots()[w] = this;
        m_noPaint.setSingleShot(true);
        m_noPaint.setInterval(250);
        QObject::connect(&m_noPaint, &QTimer::timeout, &m_flusher, [this] { Flush(); });
    }
    ~RootIface() override {
        Roots().erase(m_key);
        // The node interfaces have no object that would take them down with it.
        for (auto& [id, iface] : m_nodes) QAccessible::deleteAccessibleInterface(iface->uid);
    }

    CWnd* Wnd() const { return static_cast<ClientWidget*>(widget())->wnd; }
    const Description& Desc() const {
        if (!m_desc) m_desc = std::make_unique<Description>(Wnd());
        return *m_desc;
    }
    void Stale() { m_desc.reset(); }
    const CAccessNode* Find(int id) const { return Desc().Find(id); }

    // The interface of a region, made on first use and kept while the window lives.
    QAccessibleInterface* Iface(int id) {
        if (id == 0) return this;
        auto it = m_nodes.find(id);
        if (it == m_nodes.end()) {
            auto* iface = new NodeIface(this, id);
            iface->uid = QAccessible::registerAccessibleInterface(iface);
            it = m_nodes.emplace(id, iface).first;
        }
        return it->second;
    }
    // A new object for the region: a reader treats it as a place it has not been.
    void Renew(int id) {
        auto it = m_nodes.find(id);
        if (it == m_nodes.end()) return;
        QAccessible::deleteAccessibleInterface(it->second->uid);
        m_nodes.erase(it);
    }
    QAccessibleInterface* IfaceAt(std::size_t index) { return Iface(Desc().nodes[index].id); }
    int IndexAmong(const std::vector<std::size_t>& kids, const QAccessibleInterface* child) const {
        const Description& d = Desc();
        for (std::size_t i = 0; i < kids.size(); ++i) {
            auto it = m_nodes.find(d.nodes[kids[i]].id);
            if (it != m_nodes.end() && it->second == child) return int(i);
        }
        return -1;
    }
    QRect ToScreen(const CRect& r) const {
        return QRect(widget()->mapToGlobal(QPoint(r.left, r.top)), QSize(r.Width(), r.Height()));
    }
    // The one of these regions under a point on the screen.
    QAccessibleInterface* At(const std::vector<std::size_t>& kids, int x, int y) {
        for (std::size_t i : kids)
            if (ToScreen(Desc().nodes[i].rect).contains(x, y)) return IfaceAt(i);
        return nullptr;
    }
    // The reading focus, when the window has the keyboard.
    const CAccessNode* Focus() const {
        if (!widget()->hasFocus()) return nullptr;
        for (const CAccessNode& n : Desc().nodes)
            if (n.focus) return &n;
        return nullptr;
    }
    void Press(int id) {
        // Later, from the event loop: a press may open a modal window, which must
        // not hold up the tool's call.
        QPointer<QWidget> w = widget();
        QMetaObject::invokeMethod(
            w,
            [w, id] {
                if (!w) return;
                CWnd* wnd = static_cast<ClientWidget*>(w.data())->wnd;
                if (!wnd || wnd->Impl()->InputBlocked()) return;
                auto it = Roots().find(w.data());
                if (it == Roots().end()) return;
                const CAccessNode* n = it->second->Find(id);
                if (!n || !n->pressable) return;
                const CPoint c = n->rect.CenterPoint();
                wnd->SendMessage({.message = WM_LBUTTONDOWN, .point = c, .flags = MK_LBUTTON});
                wnd->SendMessage({.message = WM_LBUTTONUP, .point = c});
            },
            Qt::QueuedConnection);
    }

    // Changes wait in order; the same change of a region goes out once.
    void Queue(int id, kit::AccessChange change) {
        const std::pair<int, kit::AccessChange> item{id, change};
        if (std::find(m_pending.begin(), m_pending.end(), item) == m_pending.end()) m_pending.push_back(item);
        if (!m_noPaint.isActive()) Post();
    }
    void Post() {
        if (m_posted) return;
        m_posted = true;
        QCoreApplication::postEvent(&m_flusher, new QEvent(kFlushEvent));
    }
    // Once the change is told in full: out now, or after the paint it is waiting for.
    void Due() {
        m_posted = false;
        if (!m_painted && Wnd() && !Wnd()->Impl()->paint.pending.isEmpty()) {
            m_noPaint.start();
            return;
        }
        Flush();
    }
    // The client has painted: what waited for it goes out once the paint is done.
    void Painted() {
        if (!m_noPaint.isActive()) return;
        m_noPaint.stop();
        m_painted = true;
        Post();
    }
    void Flush();

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // While a region holds the reading focus, the client itself is not where a
        // reader should stop.
        if (s.focused && Focus()) s.focused = false;
        return s;
    }
    QAccessibleInterface* focusChild() const override {
        if (const CAccessNode* n = Focus()) return const_cast<RootIface*>(this)->Iface(n->id);
        return QAccessibleWidget::focusChild();
    }
    int childCount() const override { return int(Desc().ChildrenOf(0).size()) + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        const auto& top = Desc().ChildrenOf(0);
        if (index >= 0 && index < int(top.size())) return const_cast<RootIface*>(this)->IfaceAt(top[index]);
        return QAccessibleWidget::child(index - int(top.size()));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto& top = Desc().ChildrenOf(0);
        const int i = IndexAmong(top, child);
        if (i >= 0) return i;
        const int w = QAccessibleWidget::indexOfChild(child);
        return w < 0 ? -1 : w + int(top.size());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (QAccessibleInterface* region = const_cast<RootIface*>(this)->At(Desc().ChildrenOf(0), x, y)) return region;
        return QAccessibleWidget::childAt(x, y);
    }

private:
    QObject* m_key;
    std::map<int, NodeIface*> m_nodes;
    mutable std::unique_ptr<Description> m_desc;
    Flusher m_flusher;
    QTimer m_noPaint;
    std::vector<std::pair<int, kit::AccessChange>> m_pending;
    bool m_posted = false;
    bool m_painted = false;
};

bool Flusher::event(QEvent* e) {
    if (e->type() != kFlushEvent) return QObject::event(e);
    m_root->Due();
    return true;
}

const CAccessNode* NodeIface::Node() const { return m_root->Find(m_id); }
const std::vector<std::size_t>& NodeIface::Children() const { return m_root->Desc().ChildrenOf(m_id); }
const CAccessNode& NodeIface::Kid(std::size_t i) const { return m_root->Desc().nodes[i]; }
QWindow* NodeIface::window() const { return m_root->window(); }
QAccessible::State NodeIface::state() const {
    QAccessible::State s;
    const CAccessNode* n = Node();
    if (!n) {
        s.invisible = true;
        return s;
    }
    if (n->role == CAccessNode::Role::ListItem) s.selectable = true;
    s.selected = n->selected;
    if (n->role == CAccessNode::Role::Label) s.readOnly = true;
    if (n->role == CAccessNode::Role::Cell) s.focusable = true;
    if (n->focus && m_root->Focus() == n) s.focused = true;
    return s;
}
QAccessibleInterface* NodeIface::parent() const {
    const CAccessNode* n = Node();
    return m_root->Iface(n ? n->parent : 0);
}
QAccessibleInterface* NodeIface::child(int index) const {
    const auto& kids = Children();
    return index >= 0 && index < int(kids.size()) ? m_root->IfaceAt(kids[index]) : nullptr;
}
int NodeIface::indexOfChild(const QAccessibleInterface* c) const { return m_root->IndexAmong(Children(), c); }
QAccessibleInterface* NodeIface::childAt(int x, int y) const { return m_root->At(Children(), x, y); }
QRect NodeIface::rect() const {
    const CAccessNode* n = Node();
    return n ? m_root->ToScreen(n->rect) : QRect();
}
QRect NodeIface::characterRect(int offset) const {
    const int count = characterCount();
    if (offset < 0 || offset >= count) return {};
    const QRect r = rect();
    const int left = r.left() + r.width() * offset / count, right = r.left() + r.width() * (offset + 1) / count;
    return QRect(left, r.top(), std::max(1, right - left), r.height());
}
int NodeIface::offsetAtPoint(const QPoint& point) const {
    const QRect r = rect();
    const int count = characterCount();
    if (!r.contains(point) || count == 0) return -1;
    return std::min(count - 1, (point.x() - r.left()) * count / std::max(1, r.width()));
}
void NodeIface::doAction(const QString& name) {
    if (name == pressAction()) m_root->Press(m_id);
}
QAccessibleInterface* NodeIface::cellAt(int row, int column) const {
    for (std::size_t i : Children())
        if (Kid(i).row == row && Kid(i).column == column) return m_root->IfaceAt(i);
    return nullptr;
}

void Send(QAccessibleEvent* e) {
    if (g_kitHooks) g_kitHooks->AccessEvent(e);
    QAccessible::updateAccessibility(e);
}

void RootIface::Flush() {
    m_noPaint.stop();
    m_painted = false;
    const auto pending = std::move(m_pending);
    m_pending.clear();
    for (const auto& [id, change] : pending) {
        if (change == kit::AccessChange::Focus) Renew(id);
        const CAccessNode* n = Find(id);
        if (id != 0 && !n) continue;  // gone from view before its news went out
        QAccessibleInterface* iface = Iface(id);
        switch (change) {
        case kit::AccessChange::Name: {
            QAccessibleEvent e(iface, QAccessible::NameChanged);
            Send(&e);
            break;
        }
        case kit::AccessChange::Value: {
            const QString value = iface->text(QAccessible::Value);
            QAccessibleValueChangeEvent e(iface, value);
            Send(&e);
            break;
        }
        case kit::AccessChange::Focus:
            if (Focus() == n) {
                QAccessibleEvent e(iface, QAccessible::Focus);
                Send(&e);
            }
            break;
        case kit::AccessChange::Children:
            // Qt's bridge turns a reorder event into children-changed signals that
            // readers reject; a table's new cells are told as a model reset, and
            // readers read other holders afresh when they look.
            if (iface->tableInterface()) {
                QAccessibleTableModelChangeEvent e(iface, QAccessibleTableModelChangeEvent::ModelReset);
                Send(&e);
            }
            break;
        }
    }
}

// The text of a button or label without its mnemonic marks.
QString WithoutMnemonic(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// A top-level window: the main one a frame, the others dialogs, each named by its
// caption. The system-menu button in the menu bar's corner, which the menu bar's
// own interface leaves out, is its last child.
class FrameIface : public QAccessibleWidget {
public:
    explicit FrameIface(FrameWidget* frame)
        : QAccessibleWidget(frame, frame->wnd && frame->wnd == AfxGetMainWnd() ? QAccessible::Window : QAccessible::Dialog) {}
    QToolButton* SysButton() const {
        WndImpl* impl = static_cast<FrameWidget*>(widget())->wnd ? static_cast<FrameWidget*>(widget())->wnd->Impl() : nullptr;
        return impl && impl->dialog.sysButton && impl->dialog.sysButton->isVisibleTo(widget()) ? impl->dialog.sysButton : nullptr;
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
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return WithoutMnemonic(Button()->text());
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
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // The system-menu button is the frame's child, beside the menu bar.
    QAccessibleInterface* parent() const override {
        if (qobject_cast<QMenuBar*>(widget()->parentWidget())) return QAccessible::queryAccessibleInterface(widget()->window());
        return QAccessibleWidget::parent();
    }
};

// The kit's edit boxes, with Qt's own interface behind them except where Qt's
// boundary search would not end: at the end of the text.
class EditIface : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    EditIface(QLineEdit* edit, QAccessibleInterface* inner) : m_edit(edit), m_inner(inner), m_innerId(QAccessible::uniqueId(inner)) {}
    ~EditIface() override { QAccessible::deleteAccessibleInterface(m_innerId); }
    bool isValid() const override { return m_edit && m_inner->isValid(); }
    QObject* object() const override { return m_edit; }
    QWindow* window() const override { return m_inner->window(); }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        return m_inner->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_inner->parent(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return m_inner->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { m_inner->setText(t, text); }
    QRect rect() const override { return m_inner->rect(); }
    QAccessible::Role role() const override { return m_inner->role(); }
    QAccessible::State state() const override { return m_inner->state(); }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return m_inner->interface_cast(t);
    }

    QAccessibleTextInterface* Text() const { return m_inner->textInterface(); }
    void selection(int i, int* start, int* end) const override { Text()->selection(i, start, end); }
    int selectionCount() const override { return Text()->selectionCount(); }
    void addSelection(int start, int end) override { Text()->addSelection(start, end); }
    void removeSelection(int i) override { Text()->removeSelection(i); }
    void setSelection(int i, int start, int end) override { Text()->setSelection(i, start, end); }
    int cursorPosition() const override { return Text()->cursorPosition(); }
    void setCursorPosition(int position) override { Text()->setCursorPosition(position); }
    QString text(int start, int end) const override { return Text()->text(start, end); }
    int characterCount() const override { return Text()->characterCount(); }
    QRect characterRect(int offset) const override { return Text()->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return Text()->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { Text()->scrollToSubstring(start, end); }
    QString attributes(int offset, int* start, int* end) const override { return Text()->attributes(offset, start, end); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (AtTextEnd(characterCount(), offset, start, end)) return {};
        return Text()->textAtOffset(offset, type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return Text()->textBeforeOffset(std::clamp(offset, 0, characterCount()), type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (AtTextEnd(characterCount(), offset, start, end)) return {};
        return Text()->textAfterOffset(offset, type, start, end);
    }

private:
    QPointer<QLineEdit> m_edit;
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

RootIface* RootOf(QObject* client) {
    auto it = Roots().find(client);
    return it == Roots().end() ? nullptr : it->second;
}

}  // namespace

void AccessStale(QWidget* client) {
    if (RootIface* root = RootOf(client)) root->Stale();
}

void AccessPainted(QWidget* client) {
    if (RootIface* root = RootOf(client)) {
        root->Stale();  // the paint lays the regions out anew
        root->Painted();
    }
}

void AccessFocusIn(QWidget* client) {
    RootIface* root = RootOf(client);
    if (!root) return;
    root->Stale();
    // Behind Qt's own focus event for the client, which comes after this one.
    if (const CAccessNode* n = root->Focus()) root->Queue(n->id, kit::AccessChange::Focus);
}

}  // namespace kit_detail

using namespace kit_detail;

void kit_detail::InstallAccessFactory() { QAccessible::installFactory(&Factory); }

void kit::NotifyAccess(CWnd& wnd, int id, AccessChange change) {
    RootIface* root = RootOf(wnd.Impl()->widget);
    if (!root) return;
    root->Stale();
    root->Queue(id, change);
}

void kit::FlushAccess(CWnd& wnd) {
    if (RootIface* root = RootOf(wnd.Impl()->widget)) root->Flush();
}

void kit::SetAccessName(CWnd& control, const CString& name) {
    if (QWidget* w = control.Impl()->widget) w->setAccessibleName(ToQ(name));
}
