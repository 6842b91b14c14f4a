// SPDX-License-Identifier: MIT
#pragma once
// Hooks for window tests (Qt Test, QT_QPA_PLATFORM=offscreen). This header
// includes Qt; the windows themselves never include it.
//
// Typical use:
//   CGameDlg dlg;
//   dlg.Create();                                  // modeless: window exists, OnInitDialog ran
//   QImage img = kit::testing::RenderClient(dlg);  // one full paint, exact pixels
//   kit::testing::TriggerMenuItem(dlg, 32771);     // the menu opened, the item clicked
//   kit::testing::MouseDown(dlg, {300, 40});       // a press at client (300, 40), through the window
//   dlg.SendCommand(1000);                         // a command id alone, as the spare ids come
//   QRegion dirty = kit::testing::PendingUpdate(dlg);
//   kit::testing::RenderUpdate(dlg, img);          // paint just the pending region over img
//   dlg.DestroyWindow();
//
// Modal dialogs: RunModal(dlg, [](CDialog& d) { ...; d.EndDialog(IDOK); })
// runs `body` once the dialog is up (from a single-shot timer inside its loop)
// and returns DoModal's result. ActiveModalDialog() finds the innermost
// running DoModal from inside such a timer (e.g. a dialog opened by a command).
//
// Message boxes: while a MessageBoxRecorder exists, boxes are not shown; each
// is recorded and answered with IDOK (or the given answer). The keyboard then
// never leaves the window: tests of where it goes after a box use real boxes.
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <functional>
#include <vector>

#include "kit/Dc.h"
#include "kit/Dialog.h"

class QAccessibleEvent;
class QWidget;

namespace kit::testing {

// Paints the whole client area into a new image exactly as a paint would
// (erase to the face colour, then WM_PAINT), with the child controls drawn
// over it as the screen shows them unless withControls is false. The image is
// client-sized, RGB32.
QImage RenderClient(CWnd& wnd, bool withControls = true);
// The same paint at a device pixel ratio, as a screen scaled by `ratio` shows
// it: the image holds client size × ratio device pixels (rounded) and carries
// that ratio. A ratio of 0 takes the window's own.
QImage RenderClientAt(CWnd& wnd, qreal ratio, bool withControls = true);
// Runs one paint of `update` (client coordinates) on top of `image`: only
// pixels inside `update` change. Pass the result of an earlier RenderClient.
void RenderRegion(CWnd& wnd, QImage& image, const QRegion& update, bool erase = true);
// The region invalidated since the last paint, and whether it is to be erased.
QRegion PendingUpdate(CWnd& wnd);
bool PendingErase(CWnd& wnd);
// Paints the pending region onto `image` and clears it (as the event loop
// would), returning the region painted.
QRegion RenderUpdate(CWnd& wnd, QImage& image);

// The innermost dialog whose DoModal is running, or null.
CDialog* ActiveModalDialog();
// False while a modal window that `wnd` owns runs.
bool TakesInput(CWnd& wnd);
// True inside the dialog's DoModal until it is ended.
bool ModalRunning(const CDialog& dlg);
// Runs `body` from inside DoModal once the window is shown; returns DoModal's
// result. If body does not end the dialog, the test must do it later.
int RunModal(CDialog& dlg, std::function<void(CDialog&)> body);
// Schedules `body` to run inside the next modal loop that starts (the dialog
// is passed), e.g. before sending a command that opens a dialog.
void OnNextModal(std::function<void(CDialog&)> body);
// Drops what OnNextModal scheduled and no dialog has taken yet.
void ForgetNextModal();

// Input as a user's input arrives: in client coordinates of `wnd`, handed to
// its top-level QWindow as the window system hands events to Qt, so Qt picks
// the receiver (the control under the pointer, the focus widget) and applies
// modality itself. The buttons held during a move are those pressed before.
enum class Button { Left, Right, Middle };
void MouseDown(CWnd& wnd, CPoint pt, Button b = Button::Left, Qt::KeyboardModifiers mods = {});
void MouseUp(CWnd& wnd, CPoint pt, Button b = Button::Left, Qt::KeyboardModifiers mods = {});
void MouseMove(CWnd& wnd, CPoint pt);
void Click(CWnd& wnd, CPoint pt, Button b = Button::Left);
// The pointer leaves the top-level window in one jump, with no move on the way out.
void MouseLeave(CWnd& wnd);
// The centre of the menu bar's item at `pos`, in the window's client coordinates
// (above the client: y < 0), for a click on it; (-1, -1) if there is none.
CPoint MenuBarItemCentre(CWnd& wnd, int pos);
// The centre of control `id` in the dialog's client coordinates, and a left
// click there (which Qt gives to whatever lies on top at that point).
CPoint ControlCentre(CWnd& dlg, int id);
void ClickControl(CWnd& dlg, int id);
// Keys to the window's focus (the dialog manager sees them first; Alt with a
// letter tries the menu bar's mnemonics first). `key` is a Qt key (Qt::Key_F,
// Qt::Key_Return, or a Cyrillic letter such as 0x0410); `text` the typed text.
// autoRepeat marks X11-style repeats.
void KeyPress(CWnd& wnd, int key, Qt::KeyboardModifiers mods = {}, const QString& text = {}, bool autoRepeat = false);
void KeyRelease(CWnd& wnd, int key, Qt::KeyboardModifiers mods = {}, const QString& text = {}, bool autoRepeat = false);
// Types text into the focused edit box (through its validator).
void TypeText(CWnd& wnd, const QString& text);
// The virtual-key code the kit delivers for a Qt key event's data.
UINT VirtualKeyFor(int qtKey, quint32 nativeScanCode = 0, const QString& text = {});

// Timers: whether a kit timer runs, its period, and firing it at once
// (WM_TIMER through the table, as the event loop would). FireTimer returns
// false if the timer is not set.
bool IsTimerSet(CWnd& wnd, uintptr_t id);
UINT TimerPeriod(CWnd& wnd, uintptr_t id);
bool FireTimer(CWnd& wnd, uintptr_t id);

// On X11: whether the server repeats a held key for the program by presses
// alone (no release/press pairs); false on other platforms.
bool DetectableAutoRepeat();

// Sees every accessibility event the kit sends, as it is sent (an empty function stops).
void SpyAccessEvents(std::function<void(QAccessibleEvent*)> spy);

// Every line of text the DCs draw while a recorder exists: the text, the cell
// its line fills (client pixels), the rectangle DrawText was given (empty for
// TextOut) and the font; and, in order among them, the solid fills (`fill`,
// the rectangle in `cell`), which cover what was drawn before.
struct DrawnText {
    QString text;
    QRect cell;
    QRect given;
    QFont font;
    bool fill = false;
};
class TextRecorder {
public:
    TextRecorder();
    ~TextRecorder();
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;
    std::vector<DrawnText> texts;

private:
    std::vector<DrawnText>* m_previous;
};

// The top-level widget of the window (frame with menu bar), or null.
QWidget* FrameWidget(CWnd& wnd);
// The Qt font a CFont maps to, and the kit's default DC font.
QFont QtFont(const CFont& font);
QFont DefaultDcFont();
// What a CFont resolved to: its cell height (ascent + descent), average character
// width and weight (the default font's for one never made).
struct FontCell {
    int height = 0, avgWidth = 0, weight = 0;
};
FontCell ResolvedFont(const CFont& font);
// Chooses a menu-bar item or system-menu item by command id as a user does:
// the menu is opened, the item clicked in it, and the event loop runs the
// command. False if there is no such enabled item.
bool TriggerMenuItem(CWnd& wnd, UINT id);
bool TriggerSystemMenuItem(CWnd& wnd, UINT id);
// The system menu's items as the open popup shows them (opened as a user does, then
// closed): command id (0 for a separator), text with its '&', whether it can be chosen.
struct MenuEntry {
    UINT id = 0;
    QString text;
    bool enabled = false;
};
std::vector<MenuEntry> SystemMenuEntries(CWnd& wnd);
// A control's id; whether the button `id` of a dialog is checked, and which of the
// buttons first..last is (0 if none), as the buttons themselves show it.
int ControlId(const CWnd& control);
bool IsChecked(CWnd& dlg, int id);
int CheckedButton(CWnd& dlg, int first, int last);
// The focused kit control (or the window itself) in the window, or null.
CWnd* FocusIn(CWnd& wnd);

struct MessageBoxCall {
    QString text;
    QString caption;
    UINT type = 0;
    CWnd* owner = nullptr;
};
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = IDOK);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;
    std::vector<MessageBoxCall> calls;
    int answer;
    // Runs inside the box's place, before it "closes" (e.g. to look at focus).
    std::function<void(const MessageBoxCall&)> onShow;
};

}  // namespace kit::testing
