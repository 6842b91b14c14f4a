// SPDX-License-Identifier: MIT
// The drawn regions' interfaces: each answers from the root's description.
#include "kit/qt/AccessTree.h"

namespace kit_detail {
namespace {

// Answers an assistive tool's questions about single drawn regions, which have no widgets of their
// own. Each NodeIface holds only the root and a region's id, and looks the region up in the root's
// current description on every call, so it outlives any one description. The same object serves as
// button, label, table or cell, and interface_cast opens only the sides that fit the region. Work
// that concerns the whole window, such as focus, presses and screen coordinates, goes back to the
// root. RootIface::Iface makes these objects on first use and keeps them by id.
QAccessible::Role QtRole(CAccessNode::Role r) {
    // By CAccessNode::Role. A table keeps its table interface under a grouping role:
    // Orca reads a whole row of a table each time the focus enters another row, which
    // on a board is before nearly every move's own news.
    static constexpr QAccessible::Role roles[] = {QAccessible::Button, QAccessible::StaticText, QAccessible::Grouping,
                                                  QAccessible::Cell,   QAccessible::List,       QAccessible::ListItem,
                                                  QAccessible::Graphic};
    // The array is indexed by the enum's value, so its entries must stand in the enum's order; the
    // check compares the count, taking Image as the last role.
    static_assert(std::size(roles) == std::size_t(CAccessNode::Role::Image) + 1);
    return roles[std::size_t(r)];
}

// One drawn region, known by its id.
class NodeIface : public QAccessibleInterface,
                  public QAccessibleActionInterface,
                  public QAccessibleValueInterface,
                  public LineText,
                  public QAccessibleTableInterface,
                  public QAccessibleTableCellInterface {
public:
    NodeIface(RootIface* root, int id) : m_root(root), m_id(id) {}

    // Points into the root's description and dies when Stale() drops it, so callers fetch it anew
    // in each call and never store it. Null once the region is gone from the description.
    const CAccessNode* Node() const { return m_root->Find(m_id); }
    // These are positions in Desc().nodes, not ids; Kid and IfaceAt take them as they are.
    const std::vector<std::size_t>& Children() const { return m_root->Desc().ChildrenOf(m_id); }
    const CAccessNode& Kid(std::size_t i) const { return m_root->Desc().nodes[i]; }

    // Follows the description: the object turns invalid when its id leaves it, and valid again if
    // the id comes back.
    bool isValid() const override { return Node() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_root->window(); }
    QAccessibleInterface* childAt(int x, int y) const override { return m_root->At(Children(), x, y); }
    // Parent id 0 stands for the root, so a top-level region, and also one that is gone, gives the
    // root itself.
    QAccessibleInterface* parent() const override { return m_root->Iface(Get(&CAccessNode::parent, 0)); }
    QAccessibleInterface* child(int index) const override {
        const auto& kids = Children();
        return index >= 0 && index < int(kids.size()) ? m_root->IfaceAt(kids[index]) : nullptr;
    }
    int childCount() const override { return int(Children().size()); }
    int indexOfChild(const QAccessibleInterface* c) const override { return m_root->IndexAmong(Children(), c); }
    QString text(QAccessible::Text t) const override {
        const CAccessNode* n = Node();
        if (!n) return {};
        if (t == QAccessible::Name) return ToQ(n->name);
        if (t == QAccessible::Value) return ToQ(n->value);
        // The news in the description is read until it is old, that is, until it went out with a
        // focus event and the window then got the keyboard back. After that, or with no news, the
        // standing text answers.
        if (t == QAccessible::Description)
            return ToQ(m_root->NewsOld(m_id) || n->description.IsEmpty() ? n->standing : n->description);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const CAccessNode* n = Node();
        return n ? m_root->ToScreen(n->rect) : QRect();
    }
    QAccessible::Role role() const override {
        const CAccessNode* n = Node();
        return n ? QtRole(n->role) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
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
        // Comparing pointers works because both come from the same description. Focus() gives the
        // first region flagged, and only while the client widget has the keyboard, so at most one
        // region reports focus.
        if (n->focus && m_root->Focus() == n) s.focused = true;
        return s;
    }
    // The casts matter: each interface is a different base at its own address, and the caller
    // takes the void pointer for exactly that base.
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
            return n->role == CAccessNode::Role::Label && !n->value.IsEmpty()
                       ? static_cast<QAccessibleValueInterface*>(this)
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
    // The root queues the click and looks the id up again when it runs, so a region gone or no
    // longer pressable by then gets no click.
    void doAction(const QString& name) override {
        if (name == pressAction()) m_root->Press(m_id);
    }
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
        // A name "Time" with the value "101" gives "Time 101", 8 characters; if either is empty,
        // the other stands alone without the space.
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
        // The end is settled first, since the clamp of start needs a range that is not reversed.
        // With "Time 101", (0, -1) gives the whole text, and (6, 100) becomes (6, 8) and gives
        // "01".
        if (end < 0 || end > t.size()) end = int(t.size());
        start = std::clamp(start, 0, end);
        return t.mid(start, end - start);
    }
    int characterCount() const override { return int(Shown().size()); }
    QRect characterRect(int offset) const override {
        const int count = characterCount();
        if (offset < 0 || offset >= count) return {};
        const QRect r = rect();
        // Each edge is multiplied before it is divided, so neighbours share an edge and no pixels
        // are lost. At 50 pixels and 8 characters, offset 0 covers 0 to 6, offset 1 covers 6 to
        // 12, and offset 7 covers 43 to 50.
        const int left = r.left() + r.width() * offset / count, right = r.left() + r.width() * (offset + 1) / count;
        return QRect(left, r.top(), std::max(1, right - left), r.height());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QRect r = rect();
        const int count = characterCount();
        if (!r.contains(point) || count == 0) return -1;
        // 20 pixels into a region 50 wide with 8 characters gives 160 / 50, offset 3.
        return std::min(count - 1, (point.x() - r.left()) * count / std::max(1, r.width()));
    }
    void scrollToSubstring(int, int) override {}

    // Table: its cells by row and column, nothing selectable.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        for (std::size_t i : Children())
            if (Kid(i).row == row && Kid(i).column == column) return m_root->IfaceAt(i);
        return nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Extent(&CAccessNode::column); }
    int rowCount() const override { return Extent(&CAccessNode::row); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing to update: rows, columns and cells are worked out from the description at each
    // question.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // Cell
    bool isSelected() const override { return Get(&CAccessNode::selected, false); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return Get(&CAccessNode::column, -1); }
    int rowIndex() const override { return Get(&CAccessNode::row, -1); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // A cell must therefore be a direct child of its table's region.
    QAccessibleInterface* table() const override { return parent(); }

private:
    // A field of the region, or what stands for it once the region is gone.
    template <typename T>
    T Get(T CAccessNode::*field, T gone) const {
        const CAccessNode* n = Node();
        return n ? n->*field : gone;
    }
    // The rows or the columns the children span.
    int Extent(int CAccessNode::*index) const {
        int n = 0;
        // The highest index plus one, so columns 0 to 8 give 9 even if some cells are absent;
        // without children the result is 0.
        for (std::size_t i : Children()) n = std::max(n, Kid(i).*index + 1);
        return n;
    }

    // Not owned. The root deletes its nodes in its destructor, so it outlives them.
    RootIface* m_root;
    int m_id;
};

}  // namespace

QAccessibleInterface* RootIface::Iface(int id) {
    if (id == 0) return this;
    auto it = m_nodes.find(id);
    if (it == m_nodes.end()) {
        // Registering hands the object to Qt's cache, so it is deleted through the id stored
        // beside it, in Renew or the root's destructor, not with delete. The region need not
        // exist: an unknown id gets an object that reports itself invalid.
        auto* iface = new NodeIface(this, id);
        it = m_nodes.emplace(id, std::pair{iface, QAccessible::registerAccessibleInterface(iface)}).first;
    }
    return it->second.first;
}

}  // namespace kit_detail
