// SPDX-License-Identifier: MIT
// Qt's accessibility tree over a drawn client area. Qt asks the factory for an
// interface only when an assistive tool (or a test) asks; nothing here runs before.
// The interfaces keep no copy of the regions: every question reads the window's
// description afresh, so the tree never goes stale between events.
#include "kit/Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>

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

// The window's regions as it describes them now.
std::vector<CAccessNode> Describe(CWnd* wnd) {
    std::vector<CAccessNode> nodes;
    if (CAccessSource* s = SourceOf(wnd)) s->DescribeAccess(nodes);
    return nodes;
}

std::optional<CAccessNode> FindNode(CWnd* wnd, int id) {
    for (CAccessNode& n : Describe(wnd))
        if (n.id == id) return std::move(n);
    return std::nullopt;
}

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

    std::optional<CAccessNode> Node() const;
    std::vector<CAccessNode> Children() const;

    bool isValid() const override { return Node().has_value(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return int(Children().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override {
        const auto n = Node();
        if (!n) return {};
        if (t == QAccessible::Name) return ToQ(n->name);
        if (t == QAccessible::Value) return ToQ(n->value);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override {
        const auto n = Node();
        return n ? QtRole(n->role) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const auto n = Node();
        if (!n) {
            s.invisible = true;
            return s;
        }
        if (n->role == CAccessNode::Role::ListItem) s.selectable = true;
        s.selected = n->selected;
        if (n->role == CAccessNode::Role::Label) s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        const auto n = Node();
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

    // Text, read only: what the label shows.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return text(QAccessible::Value).mid(start, end - start); }
    int characterCount() const override { return int(text(QAccessible::Value).size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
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
        for (const CAccessNode& n : Children()) c = std::max(c, n.column + 1);
        return c;
    }
    int rowCount() const override {
        int r = 0;
        for (const CAccessNode& n : Children()) r = std::max(r, n.row + 1);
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
        const auto n = Node();
        return n && n->selected;
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override {
        const auto n = Node();
        return n ? n->column : -1;
    }
    int rowIndex() const override {
        const auto n = Node();
        return n ? n->row : -1;
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    RootIface* m_root;
    int m_id;
};

// The client widget: the drawn regions first, then any child widgets it has.
class RootIface : public QAccessibleWidget {
public:
    explicit RootIface(ClientWidget* w) : QAccessibleWidget(w, QAccessible::Client), m_key(w) { Roots()[w] = this; }
    ~RootIface() override {
        Roots().erase(m_key);
        // The node interfaces have no object that would take them down with it.
        for (auto& [id, iface] : m_nodes) QAccessible::deleteAccessibleInterface(iface->uid);
    }

    CWnd* Wnd() const { return static_cast<ClientWidget*>(widget())->wnd; }
    std::vector<CAccessNode> ChildrenOf(int id) const {
        std::vector<CAccessNode> out;
        for (CAccessNode& n : Describe(Wnd()))
            if (n.parent == id) out.push_back(std::move(n));
        return out;
    }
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
    int IndexAmong(const std::vector<CAccessNode>& nodes, const QAccessibleInterface* child) const {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            auto it = m_nodes.find(nodes[i].id);
            if (it != m_nodes.end() && it->second == child) return int(i);
        }
        return -1;
    }
    QRect ToScreen(const CRect& r) const {
        return QRect(widget()->mapToGlobal(QPoint(r.left, r.top)), QSize(r.Width(), r.Height()));
    }
    // The one of these regions under a point on the screen.
    QAccessibleInterface* At(const std::vector<CAccessNode>& nodes, int x, int y) {
        for (const CAccessNode& n : nodes)
            if (ToScreen(n.rect).contains(x, y)) return Iface(n.id);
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
                const std::optional<CAccessNode> n = FindNode(wnd, id);
                if (!n || !n->pressable) return;
                const CPoint c = n->rect.CenterPoint();
                const LPARAM at = MAKELPARAM(c.x, c.y);
                wnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
                wnd->SendMessage(WM_LBUTTONUP, 0, at);
            },
            Qt::QueuedConnection);
    }

    int childCount() const override { return int(ChildrenOf(0).size()) + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        const auto top = ChildrenOf(0);
        if (index >= 0 && index < int(top.size())) return const_cast<RootIface*>(this)->Iface(top[index].id);
        return QAccessibleWidget::child(index - int(top.size()));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto top = ChildrenOf(0);
        const int i = IndexAmong(top, child);
        if (i >= 0) return i;
        const int w = QAccessibleWidget::indexOfChild(child);
        return w < 0 ? -1 : w + int(top.size());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (QAccessibleInterface* region = const_cast<RootIface*>(this)->At(ChildrenOf(0), x, y)) return region;
        return QAccessibleWidget::childAt(x, y);
    }

private:
    QObject* m_key;
    std::map<int, NodeIface*> m_nodes;
};

std::optional<CAccessNode> NodeIface::Node() const { return FindNode(m_root->Wnd(), m_id); }
std::vector<CAccessNode> NodeIface::Children() const { return m_root->ChildrenOf(m_id); }
QWindow* NodeIface::window() const { return m_root->window(); }
QAccessibleInterface* NodeIface::parent() const {
    const auto n = Node();
    return m_root->Iface(n ? n->parent : 0);
}
QAccessibleInterface* NodeIface::child(int index) const {
    const auto kids = Children();
    return index >= 0 && index < int(kids.size()) ? m_root->Iface(kids[index].id) : nullptr;
}
int NodeIface::indexOfChild(const QAccessibleInterface* c) const { return m_root->IndexAmong(Children(), c); }
QAccessibleInterface* NodeIface::childAt(int x, int y) const { return m_root->At(Children(), x, y); }
QRect NodeIface::rect() const {
    const auto n = Node();
    return n ? m_root->ToScreen(n->rect) : QRect();
}
void NodeIface::doAction(const QString& name) {
    if (name == pressAction()) m_root->Press(m_id);
}
QAccessibleInterface* NodeIface::cellAt(int row, int column) const {
    for (const CAccessNode& n : Children())
        if (n.row == row && n.column == column) return m_root->Iface(n.id);
    return nullptr;
}

void Send(QAccessibleEvent* e) {
    if (g_kitHooks) g_kitHooks->AccessEvent(e);
    QAccessible::updateAccessibility(e);
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* client = dynamic_cast<ClientWidget*>(object); client && SourceOf(client->wnd))
        return new RootIface(client);
    // The top-level of such a window is a frame named by its caption.
    if (auto* frame = dynamic_cast<FrameWidget*>(object); frame && SourceOf(frame->wnd))
        return new QAccessibleWidget(frame, QAccessible::Window);
    return nullptr;
}

}  // namespace
}  // namespace kit_detail

using namespace kit_detail;

CAccessSource::CAccessSource() {
    static const bool installed = (QAccessible::installFactory(&Factory), true);
    (void)installed;
}

void kit::NotifyAccess(CWnd& wnd, int id, AccessChange change) {
    QWidget* client = wnd.Impl()->widget;
    auto it = Roots().find(client);
    if (!client || it == Roots().end()) return;
    RootIface* root = it->second;
    QAccessibleInterface* iface = root->Iface(id);
    if (!iface->isValid()) {
        // Gone from view: the holder's children changed.
        if (change != AccessChange::Children) return;
        iface = root;
    }
    switch (change) {
    case AccessChange::Name: {
        QAccessibleEvent e(iface, QAccessible::NameChanged);
        Send(&e);
        break;
    }
    case AccessChange::Value: {
        const QString value = iface->text(QAccessible::Value);
        QAccessibleValueChangeEvent e(iface, value);
        Send(&e);
        QAccessibleTextUpdateEvent t(iface, 0, QString(), value);
        Send(&t);
        break;
    }
    case AccessChange::Children: {
        if (iface->tableInterface()) {
            QAccessibleTableModelChangeEvent e(iface, QAccessibleTableModelChangeEvent::ModelReset);
            Send(&e);
        } else {
            QAccessibleEvent e(iface, QAccessible::ObjectReorder);
            Send(&e);
        }
        break;
    }
    }
}
