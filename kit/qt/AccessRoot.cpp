// SPDX-License-Identifier: MIT
// The roots of the drawn windows' trees and the queue of their news, which waits
// for the paint it tells of.
#include "kit/qt/Access.h"
#include "kit/qt/AccessTree.h"
#include "kit/qt/Hooks.h"

namespace kit_detail {

// The trees a tool has asked for, by client widget: only they hear of changes.
std::map<QObject*, RootIface*>& Roots() {
    static std::map<QObject*, RootIface*> roots;
    return roots;
}

RootIface* RootOf(QObject* client) {
    auto it = Roots().find(client);
    return it == Roots().end() ? nullptr : it->second;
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
        std::unique_ptr<QAccessibleEvent> e;
        if (change == kit::AccessChange::Name) {
            e = std::make_unique<QAccessibleEvent>(iface, QAccessible::NameChanged);
        } else if (change == kit::AccessChange::Value) {
            e = std::make_unique<QAccessibleValueChangeEvent>(iface, iface->text(QAccessible::Value));
        } else if (change == kit::AccessChange::Focus && Focus() == n) {
            e = std::make_unique<QAccessibleEvent>(iface, QAccessible::Focus);
            Told(id);
        } else if (change == kit::AccessChange::Children && iface->tableInterface()) {
            // Qt's bridge turns a reorder event into children-changed signals that
            // readers reject; a table's new cells are told as a model reset, and
            // readers read other holders afresh when they look.
            e = std::make_unique<QAccessibleTableModelChangeEvent>(iface, QAccessibleTableModelChangeEvent::ModelReset);
        }
        if (e) Send(e.get());
    }
}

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
    if (const CAccessNode* n = root->Focus()) {
        root->Returned(n->id);
        root->Queue(n->id, kit::AccessChange::Focus);
    }
}

}  // namespace kit_detail

using namespace kit_detail;

void kit::NotifyAccess(CWnd& wnd, int id, AccessChange change) {
    RootIface* root = RootOf(wnd.Impl()->widget);
    if (!root) return;
    root->Stale();
    if (change == AccessChange::Focus) root->Fresh(id);
    root->Queue(id, change);
}

void kit::FlushAccess(CWnd& wnd) {
    if (RootIface* root = RootOf(wnd.Impl()->widget)) root->Flush();
}
