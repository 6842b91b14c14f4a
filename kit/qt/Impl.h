// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the Qt side of windows, DCs, fonts, bitmaps and menus.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "kit/Dc.h"
#include "kit/Dialog.h"
#include "kit/Menu.h"
#include "kit/Wnd.h"

class QMenuBar;
class QMenu;
class QToolButton;

class CIcon {
public:
    QIcon icon;
    QImage big;    // 32 × 32
    QImage small;  // 16 × 16
};

namespace kit_detail {

QString ToQ(const CString& s);
CString FromQ(const QString& s);
QString Utf8ToQ(const char* utf8);
// '&' marks the next character as the mnemonic; "&&" is a plain '&'.
QChar MnemonicOf(const QString& text);  // upper-case, or null
QString StripMnemonics(const QString& text);
// Exception texts may be UTF-8 or Windows-1251 bytes.
QString ErrorTextToQ(const char* what);
inline QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Sets the kit's look on the running QApplication once.
void EnsureKitInit();
// On X11: asks the server to repeat a held key by presses alone, and whether
// it does so for the program's connection.
void AskDetectableAutoRepeat();
bool HasDetectableAutoRepeat();
QFont ControlFont();
// A picture of the program's resources (XPM text, or any format Qt reads).
QImage LoadResourceImage(const QString& path);
// Bitmap resource ":/bitmap/<id>" as RGB32; null if there is none.
QImage ResourceBitmap(UINT nIDResource);

// Calls f, reporting any exception in a message box; returns f's result or 0.
LRESULT Guarded(const std::function<LRESULT()>& f);
void ReportException(const char* what, UINT type);

class ClientWidget;
class FrameWidget;

struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct WndImpl {
    QPointer<QWidget> widget;       // client widget, or the control's widget
    QPointer<QWidget> frame;        // top-level of a dialog; null for controls
    ClientWidget* client = nullptr; // dialogs only
    QMenuBar* menuBar = nullptr;
    QToolButton* sysButton = nullptr;
    CWnd* parent = nullptr;         // dialog of a control; owner of a dialog

    // control data
    bool isControl = false;
    int ctrlId = 0;
    CtlKind kind = CtlKind::LText;
    DWORD style = 0;
    QChar mnemonic;                 // upper-case, null if none

    // dialog data
    std::vector<std::unique_ptr<CWnd>> controls;
    std::unique_ptr<CMenu> menu;
    std::unique_ptr<CMenu> sysMenu;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    int defId = 0;
    bool hasSysMenu = false;
    class QEventLoop* loop = nullptr;  // running DoModal
    bool ended = false;                  // EndDialog was called
    bool modeless = false;

    // painting
    QRegion pending;
    bool pendingErase = false;
    QPainter* activePainter = nullptr;
    QRegion activeRegion;           // what the running paint covers

    // timers
    std::map<uintptr_t, std::unique_ptr<QTimer>> timers;

    // message being handled (for Default)
    std::vector<CurrentMessage> messages;

    // input is dropped while disabled or while a modal window it owns runs
    int modalOwnedCount = 0;
    bool enabled = true;
    bool InputBlocked() const { return modalOwnedCount > 0 || !enabled; }
};

// Registry: widget → kit window.
void RegisterHandle(QWidget* w, CWnd* wnd);
void UnregisterHandle(QWidget* w);
CWnd* LookupHandle(QWidget* w);  // walks up the parents

// Dispatch without the guard (SendMessage adds it).
LRESULT Dispatch(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);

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
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // The window draws no focus mark, so gaining or losing the focus repaints nothing.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
};

class FrameWidget : public QWidget {
public:
    FrameWidget(CWnd* wnd, QWidget* parent, Qt::WindowFlags flags);
    CWnd* wnd;

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
};

// Fonts
struct FontData {
    QFont font;
    int ascent = 0, descent = 0, avgWidth = 0, maxWidth = 0, weight = 400;
    int id = 0;  // one per resolved request; keys the shaped-text cache
};
const CFont* DefaultFont();
// Fills a FontData for the old creation parameters.
void MakeFont(FontData& d, int height, int width, int weight, bool italic, bool underline,
              bool strikeOut, const char* face);

struct BitmapData {
    QImage image;
};

struct DcData {
    QPainter* painter = nullptr;              // the window's active paint
    std::unique_ptr<QPainter> memPainter;     // memory DC, on the selected bitmap
    bool memory = false;
    bool valid = false;
    CBitmap* bitmap = nullptr;                // memory DC: the selected bitmap
    std::unique_ptr<CBitmap> stockBitmap;     // memory DC: its initial 1 × 1 bitmap
    const CFont* font = nullptr;              // null = default font
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    CPoint pos;
    // A window's paint: Qt clips it to the update region, so a call drawing wholly
    // outside it is skipped, as the old platform's clipping did cheaply.
    // A paint of the whole window checks nothing.
    QRegion update;
    bool clipped = false;
    bool Visible(const QRect& bounds) const;
    QPainter* PainterFor(const QRect& bounds);  // null when nothing drawn there can show
    // The font last handed to the painter: setting a font makes Qt resolve it
    // again, so it is set only when the selection has changed.
    QFont appliedFont;
    bool fontApplied = false;
    void ApplyFont(QPainter* p, const QFont& font);
    QPainter* Painter();                      // null when nothing can be drawn
    void EndMemPainter();
};

// Menus
struct MenuItem {
    CString text;
    UINT id = 0;
    UINT flags = 0;                    // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    std::unique_ptr<CMenu> popup;
};
struct MenuData {
    std::vector<MenuItem> items;
    bool created = false;
};
// Fills a QMenu from a CMenu; choosing an item calls onChoose(id).
void FillQMenu(QMenu* qmenu, CMenu* menu, const std::function<void(UINT)>& onChoose,
               const std::function<UINT(UINT, UINT)>& extraFlags = {});
// Shows the window's system menu at a global position.
void PopupSystemMenu(CWnd* wnd, const QPoint& globalPos);
void InstallMenuBar(CWnd* wnd, const CMenuTemplate& tmpl, bool withSysMenu);
void RefreshSysButtonIcon(CWnd* wnd);

// Dialogs
// The template's controls on the client, each behind the dialog's key filter.
void CreateControls(CDialog* dlg, const CDialogTemplate& tmpl, QObject* keyFilter);
CDialog* InnermostModal();
std::vector<CDialog*>& ModalStack();

}  // namespace kit_detail
