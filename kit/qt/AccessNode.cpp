// SPDX-License-Identifier: MIT
// The drawn regions' interfaces: each answers from the root's description.
#include "kit/qt/AccessTree.h"

namespace kit_detail {

QAccessible::Role QtRole(CAccessNode::Role r) {
    // By CAccessNode::Role. A table keeps its table interface under a grouping role:
    // Orca reads a whole row of a table each time the focus enters another row, which
    // on a board is before nearly every move's own news.
    static constexpr QAccessible::Role roles[] = {QAccessible::Button, QAccessible::StaticText, QAccessible::Grouping,
                                                  QAccessible::Cell,   QAccessible::List,       QAccessible::ListItem,
                                                  QAccessible::Graphic};
    static_assert(std::size(roles) == std::size_t(CAccessNode::Role::Image) + 1);
    return roles[std::size_t(r)];
}

const CAccessNode* NodeIface::Node() const { return m_root->Find(m_id); }
const std::vector<std::size_t>& NodeIface::Children() const { return m_root->Desc().ChildrenOf(m_id); }
const CAccessNode& NodeIface::Kid(std::size_t i) const { return m_root->Desc().nodes[i]; }
bool NodeIface::NewsOld() const { return m_root->NewsOld(m_id); }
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

}  // namespace kit_detail
