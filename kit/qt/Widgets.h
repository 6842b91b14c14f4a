// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the Qt widgets of a kit window.
#include <QWidget>

#include "kit/qt/Access.h"

class CWnd;

namespace kit_detail {

// Client widget: paints through WM_PAINT and turns input into messages.
class ClientWidget : public QWidget {
public:
    ClientWidget(CWnd* wnd, QWidget* parent);
    CWnd* wnd;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // The window draws no focus mark, so gaining or losing the focus repaints nothing.
    void focusInEvent(QFocusEvent*) override { AccessFocusIn(this); }
    void focusOutEvent(QFocusEvent*) override {}
};

class FrameWidget : public QWidget {
public:
    FrameWidget(CWnd* wnd, QWidget* parent, Qt::WindowFlags flags);
    CWnd* wnd;
    // The native window before the first show, without marking the widget native
    // (which would make the owner's child widgets native windows too).
    void CreateNative() { create(); }

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
};

}  // namespace kit_detail
