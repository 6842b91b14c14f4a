// SPDX-License-Identifier: MIT
#include "kit/Menu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "base/Catalogue.h"
#include "kit/qt/Convert.h"
#include "kit/qt/Font.h"
#include "kit/qt/Image.h"
#include "kit/qt/MenuData.h"
#include "kit/qt/WndImpl.h"

using namespace kit_detail;

UINT CMenu::GetMenuItemID(int nPos) const {
    if (nPos < 0 || size_t(nPos) >= m_items.size()) return UINT(-1);
    const Item& it = m_items[size_t(nPos)];
    return it.flags & MF_SEPARATOR ? 0 : it.id;
}

void CMenu::EnableMenuItem(UINT nIDItem, UINT nEnable) {
    for (Item& it : m_items)
        if (!(it.flags & MF_SEPARATOR) && it.id == nIDItem)
            it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
}

void CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, const CString& text) {
    if (nFlags & MF_SEPARATOR)
        m_items.push_back({CString(), 0, MF_SEPARATOR});
    else
        m_items.push_back({text, nIDNewItem, nFlags & (MF_GRAYED | MF_DISABLED)});
}

namespace kit_detail {

static CMenu* StandardSystemMenu() {
    auto* m = new CMenu;
    m->AppendMenu(MF_STRING, SC_RESTORE, Tr("&Восстановить"));
    m->AppendMenu(MF_STRING, SC_MOVE, Tr("&Переместить"));
    m->AppendMenu(MF_STRING, SC_SIZE, Tr("&Размер"));
    m->AppendMenu(MF_STRING, SC_MINIMIZE, Tr("&Свернуть"));
    m->AppendMenu(MF_STRING, SC_MAXIMIZE, Tr("Р&азвернуть"));
    m->AppendMenu(MF_SEPARATOR);
    m->AppendMenu(MF_STRING, SC_CLOSE, Tr("&Закрыть\tAlt+F4"));
    return m;
}

void PopupSystemMenu(CWnd* wnd, const QPoint& globalPos) {
    CMenu* sys = wnd->GetSystemMenu(FALSE);
    QWidget* frame = wnd->Impl()->frame;
    if (!sys || !frame) return;
    QMenu popup(frame);
    UINT chosen = 0;
    for (const CMenu::Item& it : sys->Items()) {
        if (it.flags & MF_SEPARATOR) {
            popup.addSeparator();
            continue;
        }
        QAction* a = popup.addAction(ToQ(it.text));
        // Restore means something only while the window is minimised.
        a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)) && (it.id != SC_RESTORE || frame->isMinimized()));
        a->setData(it.id);
        QObject::connect(a, &QAction::triggered, &popup, [&chosen, id = it.id] { chosen = id; });
    }
    popup.exec(globalPos);
    // The command runs once the popup is gone, so a window it opens is not nested in it.
    if (chosen) wnd->SendMessage({.message = WM_SYSCOMMAND, .id = chosen});
}

namespace {

// The menu bar takes the keyboard only in its keyboard mode, which Qt marks by
// giving it the focus: entered by a lone Alt, F10, or Alt with a mnemonic, and
// always with an item highlighted. Everything else gives the keyboard back to
// whoever had it, so no key is swallowed by a mode that nothing on screen shows.
class KitMenuBar : public QMenuBar {
public:
    KitMenuBar(CWnd* wnd, QWidget* parent) : QMenuBar(parent), m_wnd(wnd) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (now == this && old && old != this && old->window() == window()) m_restore = old;
        });
    }

    void AddPopup(QMenu* popup) { popup->installEventFilter(&m_watcher); }

    void ToggleKeyboardMode() {
        if (hasFocus()) {
            LeaveKeyboardMode();
            return;
        }
        // Qt enters the mode on a lone Alt, seen as the override check of its
        // press and then its release; F10 takes the same way in. (A key event
        // of the Alt key itself reports Alt as the opposite of its state bits.)
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QMenuBar::eventFilter(window(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QMenuBar::eventFilter(window(), &release);
    }

    void LeaveKeyboardMode() {
        if (!hasFocus()) return;
        if (QWidget* back = KeyboardBefore())
            back->setFocus(Qt::MenuBarFocusReason);
        else
            clearFocus();
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Shortcut) m_byKeyboard = true;  // Alt with a mnemonic
        return QMenuBar::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        m_byKeyboard = true;
        QMenuBar::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        m_byKeyboard = false;
        QMenuBar::mousePressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        QMenuBar::focusInEvent(e);
        qApp->installEventFilter(&m_watcher);  // to see a click elsewhere in the window
    }
    void focusOutEvent(QFocusEvent* e) override {
        QMenuBar::focusOutEvent(e);  // Qt leaves the mode here, unless a menu of the bar opens
        qApp->removeEventFilter(&m_watcher);
        // Deactivated, the window still names the bar as its focus, and would give
        // it the keyboard again, out of the mode, when it comes back.
        if (e->reason() == Qt::ActiveWindowFocusReason && window()->focusWidget() == this) {
            if (QWidget* back = KeyboardBefore()) back->setFocus(Qt::OtherFocusReason);
        }
    }

private:
    // Who gets the keyboard back from the mode: who had it before, else the client.
    QWidget* KeyboardBefore() const { return m_restore ? m_restore.data() : m_wnd->GetSafeHwnd(); }

    // Sees the bar's menus, and the whole application while the bar has the focus.
    struct Watcher : QObject {
        KitMenuBar* bar;
        explicit Watcher(KitMenuBar* b) : bar(b) {}
        bool eventFilter(QObject* object, QEvent* e) override { return bar->Watch(object, e); }
    };

    bool Watch(QObject* object, QEvent* e) {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && !m_byKeyboard) {
            if (auto* popup = qobject_cast<QMenu*>(object); popup && popup->isVisible()) {
                // Qt would go back to the bar's keyboard mode, as after a menu opened
                // from the keyboard; a menu the pointer opened leaves nothing behind.
                popup->close();
                LeaveKeyboardMode();
                return true;
            }
        }
        if (e->type() == QEvent::MouseButtonPress && hasFocus()) {
            auto* target = qobject_cast<QWidget*>(object);
            if (target && target != this && target->window() == window()) LeaveKeyboardMode();
        }
        return false;
    }

    CWnd* m_wnd;
    Watcher m_watcher{this};
    QPointer<QWidget> m_restore;  // had the keyboard before the mode
    bool m_byKeyboard = false;    // the open menu was opened from the keyboard
};

}  // namespace

void ToggleMenuBarKeyboardMode(CWnd* wnd) {
    if (auto* bar = static_cast<KitMenuBar*>(wnd->Impl()->dialog.menuBar); bar && bar->isVisible())
        bar->ToggleKeyboardMode();
}

void InstallMenuBar(CWnd* wnd, const CMenuTemplate& tmpl, bool withSysMenu) {
    WndImpl* impl = wnd->Impl();
    auto* bar = new KitMenuBar(wnd, impl->frame);
    bar->setFont(ControlFont());
    impl->dialog.menuBar = bar;
    for (const CMenuTemplateItem& p : tmpl.items) {
        QMenu* menu = bar->addMenu(Utf8ToQ(Tr(p.text)));
        bar->AddPopup(menu);
        for (const CMenuTemplateItem& t : p.popup) {
            if (!t.text) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(Utf8ToQ(Tr(t.text)));
            a->setData(t.id);
            // The command runs once the menu is gone.
            QObject::connect(a, &QAction::triggered, menu, [wnd, id = t.id] {
                QTimer::singleShot(0, wnd->GetSafeHwnd(), [wnd, id] { wnd->SendCommand(id); });
            });
        }
    }
    if (withSysMenu) {
        auto* button = new QToolButton(bar);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
        button->setToolTip(QString());
        button->setAccessibleName(Utf8ToQ(Tr("Системное меню")));
        QObject::connect(button, &QToolButton::clicked, button, [wnd, button] {
            if (wnd->Impl()->InputBlocked()) return;
            PopupSystemMenu(wnd, button->mapToGlobal(QPoint(0, button->height())));
        });
        bar->setCornerWidget(button, Qt::TopLeftCorner);
        impl->dialog.sysButton = button;
        RefreshSysButtonIcon(wnd);
    }
}

void RefreshSysButtonIcon(CWnd* wnd) {
    WndImpl* impl = wnd->Impl();
    if (!impl->dialog.sysButton) return;
    HICON h = impl->dialog.smallIcon ? impl->dialog.smallIcon : impl->dialog.bigIcon;
    if (h)
        impl->dialog.sysButton->setIcon(QIcon(QPixmap::fromImage(h->small)));
    else
        impl->dialog.sysButton->setText(QStringLiteral("\u25a0"));
}

}  // namespace kit_detail

CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
    if (!m_pImpl->frame || !m_pImpl->dialog.HasSysMenu()) return nullptr;
    if (bRevert || !m_pImpl->dialog.sysMenu) m_pImpl->dialog.sysMenu.reset(StandardSystemMenu());
    return bRevert ? nullptr : m_pImpl->dialog.sysMenu.get();
}
