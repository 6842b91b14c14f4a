// SPDX-License-Identifier: MIT
// Qt's accessibility tree over a drawn client area. Qt asks the factory for an
// interface only when an assistive tool (or a test) asks; nothing here runs before.
// Questions are answered from one description of the regions, dropped whenever
// the window is invalidated, painted or tells of a change, so it never goes stale.
#include "kit/Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QCoreApplication>
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include "kit/Hooks.h"
#include "kit/Impl.h"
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
        case QAccessible::ValueInterface:
        case QAccessible::TextInterface:
            if (n->role != CAccessNode::Role::Label) return nullptr;
            if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
            return static_cast<QAccessibleValueInterface*>(this);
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

// Events wait for the event loop to have painted: they are posted behind the
// paint request, at its low priority, so a listening reader never delays a repaint.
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
                const LPARAM at = MAKELPARAM(c.x, c.y);
                wnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
                wnd->SendMessage(WM_LBUTTONUP, 0, at);
            },
            Qt::QueuedConnection);
    }

    // Changes wait in order; the same change of a region goes out once.
    void Queue(int id, kit::AccessChange change) {
        const std::pair<int, kit::AccessChange> item{id, change};
        if (std::find(m_pending.begin(), m_pending.end(), item) == m_pending.end()) m_pending.push_back(item);
        if (!m_posted) {
            m_posted = true;
            QCoreApplication::postEvent(&m_flusher, new QEvent(kFlushEvent), Qt::LowEventPriority);
        }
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
    std::vector<std::pair<int, kit::AccessChange>> m_pending;
    bool m_posted = false;
};

bool Flusher::event(QEvent* e) {
    if (e->type() != kFlushEvent) return QObject::event(e);
    m_root->Flush();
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
    m_posted = false;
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

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* client = dynamic_cast<ClientWidget*>(object); client && SourceOf(client->wnd))
        return new RootIface(client);
    // The top-level of such a window is a frame named by its caption.
    if (auto* frame = dynamic_cast<FrameWidget*>(object); frame && SourceOf(frame->wnd))
        return new QAccessibleWidget(frame, QAccessible::Window);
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

void AccessFocusIn(QWidget* client) {
    RootIface* root = RootOf(client);
    if (!root) return;
    root->Stale();
    // Behind Qt's own focus event for the client, which comes after this one.
    if (const CAccessNode* n = root->Focus()) root->Queue(n->id, kit::AccessChange::Focus);
}

}  // namespace kit_detail

using namespace kit_detail;

CAccessSource::CAccessSource() {
    static const bool installed = (QAccessible::installFactory(&Factory), true);
    (void)installed;
}

void kit::NotifyAccess(CWnd& wnd, int id, AccessChange change) {
    RootIface* root = RootOf(wnd.Impl()->widget);
    if (!root) return;
    root->Stale();
    root->Queue(id, change);
}

void kit::FlushAccess(CWnd& wnd) {
    if (RootIface* root = RootOf(wnd.Impl()->widget)) root->Flush();
}
