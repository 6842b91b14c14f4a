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
                Told(id);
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
