// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: Qt's accessibility tree over a drawn client area. Qt asks the
// factory for an interface only when an assistive tool (or a test) asks; nothing
// here runs before. Questions are answered from one description of the regions,
// dropped whenever the window is invalidated, painted or tells of a change, so it
// never goes stale.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "kit/Accessible.h"
#include "kit/App.h"
#include "kit/Wnd.h"
#include "kit/qt/Convert.h"
#include "kit/qt/Widgets.h"
#include "kit/qt/WndImpl.h"

namespace kit_detail {

class RootIface;

// The trees a tool has asked for, by client widget: only they hear of changes.
std::map<QObject*, RootIface*>& Roots();
RootIface* RootOf(QObject* client);

inline CAccessSource* SourceOf(CWnd* wnd) { return dynamic_cast<CAccessSource*>(wnd); }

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

// Qt's search over a one-line text, mended: the kit's texts are one line each, and
// Qt's boundary search does not end when asked at the end of the text.
class LineText : public QAccessibleTextInterface {
public:
    // The line at any offset, the end included (where a caret after the last
    // character is), is the whole text. A reader's where-am-I reads the line at the caret.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        const int count = characterCount();
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary ||
            type == QAccessible::NoBoundary) {
            if (offset >= 0 && offset <= count) {
                *start = 0;
                *end = count;
                return text(0, count);
            }
        }
        if (AtEnd(offset, start, end)) return {};
        return Inner() ? Inner()->textAtOffset(offset, type, start, end)
                       : QAccessibleTextInterface::textAtOffset(offset, type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        offset = std::clamp(offset, 0, characterCount());
        return Inner() ? Inner()->textBeforeOffset(offset, type, start, end)
                       : QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (AtEnd(offset, start, end)) return {};
        return Inner() ? Inner()->textAfterOffset(offset, type, start, end)
                       : QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
    }
    // One run over the whole text, with no attributes: readers end the line where the
    // last run ends (Qt's line edit gives a run of no characters at each offset, and
    // "101" was read as "10").
    QString attributes(int offset, int* start, int* end) const override {
        const int count = characterCount();
        *start = offset < 0 || offset > count ? -1 : 0;
        *end = offset < 0 || offset > count ? -1 : count;
        return {};
    }

protected:
    // Where the rest of the search is answered: Qt's own interface of a control, or
    // (null) the search over text() that every text interface has.
    virtual QAccessibleTextInterface* Inner() const { return nullptr; }

private:
    // At the end of the text, and past it, the answer is the empty text at the end.
    bool AtEnd(int offset, int* start, int* end) const {
        if (offset < characterCount()) return false;
        *start = *end = characterCount();
        return true;
    }
};

// The client widget: the drawn regions first, then any child widgets it has.
class RootIface : public QAccessibleWidget {
public:
    explicit RootIface(ClientWidget* w) : QAccessibleWidget(w, QAccessible::Client), m_key(w) {
        Roots()[w] = this;
        m_noPaint.setSingleShot(true);
        m_noPaint.setInterval(250);
        QObject::connect(&m_noPaint, &QTimer::timeout, &m_calls, [this] { Flush(); });
    }
    ~RootIface() override {
        Roots().erase(m_key);
        // The node interfaces have no object that would take them down with it.
        for (auto& [id, node] : m_nodes) QAccessible::deleteAccessibleInterface(node.second);
    }

    CWnd* Wnd() const { return static_cast<ClientWidget*>(widget())->wnd; }
    const Description& Desc() const {
        if (!m_desc) m_desc = std::make_unique<Description>(Wnd());
        return *m_desc;
    }
    void Stale() { m_desc.reset(); }
    const CAccessNode* Find(int id) const { return Desc().Find(id); }

    // The interface of a region, made on first use and kept while the window lives.
    QAccessibleInterface* Iface(int id);
    // A new object for the region: a reader treats it as a place it has not been.
    void Renew(int id) {
        auto it = m_nodes.find(id);
        if (it == m_nodes.end()) return;
        QAccessible::deleteAccessibleInterface(it->second.second);
        m_nodes.erase(it);
    }
    QAccessibleInterface* IfaceAt(std::size_t index) { return Iface(Desc().nodes[index].id); }
    int IndexAmong(const std::vector<std::size_t>& kids, const QAccessibleInterface* child) const {
        const Description& d = Desc();
        for (std::size_t i = 0; i < kids.size(); ++i) {
            auto it = m_nodes.find(d.nodes[kids[i]].id);
            if (it != m_nodes.end() && it->second.first == child) return int(i);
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
                RootIface* root = RootOf(w.data());
                const CAccessNode* n = root ? root->Find(id) : nullptr;
                if (!n || !n->pressable) return;
                const CPoint c = n->rect.CenterPoint();
                wnd->SendMessage({.message = WM_LBUTTONDOWN, .point = c});
                wnd->SendMessage({.message = WM_LBUTTONUP, .point = c});
            },
            Qt::QueuedConnection);
    }

    // A region's news, once it went out as the focus, is old when the window gets the
    // keyboard back; new news (a Focus change told by the window) is not.
    void Told(int id) { m_told.insert(id); }
    void Returned(int id) {
        if (m_told.count(id)) m_old.insert(id);
    }
    void Fresh(int id) {
        m_told.erase(id);
        m_old.erase(id);
    }
    bool NewsOld(int id) const { return m_old.count(id) != 0; }

    // Changes wait in order; the same change of a region goes out once.
    void Queue(int id, kit::AccessChange change) {
        const std::pair<int, kit::AccessChange> item{id, change};
        if (std::find(m_pending.begin(), m_pending.end(), item) == m_pending.end()) m_pending.push_back(item);
        if (!m_noPaint.isActive()) Post();
    }
    void Post() {
        if (m_posted) return;
        m_posted = true;
        QMetaObject::invokeMethod(
            &m_calls, [this] { Due(); }, Qt::QueuedConnection);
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
    // Each region's interface and its id: the id stays safe to use should Qt's cache
    // have let the interface go first, at the program's end.
    std::map<int, std::pair<QAccessibleInterface*, QAccessible::Id>> m_nodes;
    mutable std::unique_ptr<Description> m_desc;
    // Events wait for the window to have painted what changed (or a short while, if
    // no paint comes), so that a listening reader never delays a repaint. The calls
    // posted for them die with the root.
    QObject m_calls;
    QTimer m_noPaint;
    std::vector<std::pair<int, kit::AccessChange>> m_pending;
    std::set<int> m_told, m_old;
    bool m_posted = false;
    bool m_painted = false;
};

// An event out to Qt's bridge, and to the tests' hook.
void Send(QAccessibleEvent* e);

}  // namespace kit_detail
