// SPDX-License-Identifier: MIT
#pragma once
// Dialogs built from templates, run modally, with data exchange.
//
// Geometry is in dialog units of 8-point "MS Sans Serif": pixels = x · 6 / 4
// and y · 13 / 8, truncating. The client area has exactly the template's size
// (a menu bar, if any, sits above it) and cannot be resized. Controls use
// 8-point Liberation Sans.
//
// Keys of the dialog manager: Enter runs the focused push button, else the
// default push button, else IDOK; Escape runs IDCANCEL; Tab / Shift+Tab move
// between tab stops; Alt+letter, or the plain letter while the focus is not in
// an edit box, clicks the control whose text has "&letter". A radio group with a
// tab stop is reached by Tab at its checked button, and the arrow keys move the
// check round the group, each move notifying as a click. Alt+F4 sends the
// system menu's close command (windows with a system menu); F10 enters or leaves
// the menu bar's keyboard mode. Key presses reach the dialog's WM_KEYDOWN /
// WM_KEYUP only while no control has the focus.
//
// Commands: button and radio clicks send WM_COMMAND with the control id. IDOK
// and IDCANCEL that the table does not handle run OnOK / OnCancel; WM_CLOSE by
// default sends IDCANCEL.
#include <functional>
#include <vector>

#include "kit/Menu.h"
#include "kit/Wnd.h"

// ---- window and control styles ----------------------------------------------
// Window styles (CDialogTemplate::style).
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
constexpr DWORD DS_MODALFRAME = 0x00000080u;
// Control styles (CDlgItemTemplate::style).
constexpr DWORD WS_DISABLED = 0x08000000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_GROUP = 0x00020000u;  // control starts a group (ends a radio group)
constexpr DWORD WS_TABSTOP = 0x00010000u;
constexpr DWORD ES_CENTER = 0x0001u;
constexpr DWORD ES_AUTOHSCROLL = 0x0080u;
constexpr DWORD SS_NOPREFIX = 0x0080u;  // static text shows '&' as it is
constexpr DWORD BS_FLAT = 0x8000u;

enum class CtlKind {
    DefPushButton,  // the default push button (Enter)
    PushButton,
    FlatPushButton,  // push button with BS_FLAT
    Edit,
    LText,  // static text, left-aligned
    GroupBox,
    AutoRadioButton,
    Icon,    // shows icon resource `resource` (32 × 32)
    Bitmap,  // shows bitmap resource `resource` at its own size
};

// One control, in template (= tab and creation) order. No style is implied:
// list WS_TABSTOP, WS_GROUP, WS_BORDER … as the control needs them.
struct CDlgItemTemplate {
    CtlKind kind;
    int id;            // IDC_STATIC (-1) for none
    const char* text;  // UTF-8, '&' before a mnemonic; may be null
    int x, y, cx, cy;  // dialog units
    DWORD style = 0;
    UINT resource = 0;  // icon / bitmap resource id
};

struct CDialogTemplate {
    UINT id = 0;
    const char* caption = "";          // UTF-8
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units; x, y are not used (windows are centred)
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const CMenuTemplate* menu = nullptr;
    std::vector<CDlgItemTemplate> items = {};
};

// Dialog units → pixels, truncating.
constexpr int DluToPixelsX(int x) { return x * 6 / 4; }
constexpr int DluToPixelsY(int y) { return y * 13 / 8; }

// Templates are registered under their id, and dialogs are built from the id,
// as in CDialog(102, pParent). The template must outlive its use.
void RegisterDialogTemplate(const CDialogTemplate& tmpl);
const CDialogTemplate* FindDialogTemplate(UINT id);

namespace kit {
// Edit boxes take only what Windows-1251, the data files' code page, can hold.
// `handler` hears of each refusal with the characters refused, so the window
// can say why the key did nothing.
void OnRefusedText(CWnd& edit, std::function<void(const CString& refused)> handler);
}  // namespace kit

// String resources, registered by id (UTF-8 source texts), read back translated.
void RegisterString(UINT id, const char* utf8);
BOOL LoadResString(CString& str, UINT id);  // FALSE (and str empty) if unknown

class CDataExchange;

class CDialog : public CWnd {
public:
    // Looks the template up with FindDialogTemplate when the window is created;
    // DoModal throws CException if it was never registered.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Creates the window, calls OnInitDialog, shows it and runs a nested event
    // loop until EndDialog; then destroys the window and returns the code.
    // The owner (the parent given, else the application's main window) takes no
    // input meanwhile. Returns -1 if the window could not be created.
    virtual int DoModal();
    void EndDialog(int nResult);
    // Modeless: creates and shows the window (used by tests); DestroyWindow ends it.
    BOOL Create();
    BOOL DestroyWindow();

    virtual BOOL OnInitDialog();  // UpdateData(FALSE); TRUE = focus to the first tab stop
    virtual void OnOK();          // UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel();      // EndDialog(IDCANCEL)
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    void GotoDlgCtrl(CWnd* pWndCtrl);  // focus, and for an edit box select all

    CWnd* GetOwnerForModal() const;

    // WM_CLOSE → IDCANCEL command; WM_COMMAND IDOK / IDCANCEL → OnOK / OnCancel.
    void DefWindowProc(const CMessage& m) override;

    int m_nModalResult = 0;

private:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
};

// Thrown by CDataExchange::Fail and caught by UpdateData; the message was
// already shown. Not a std::exception, so nothing else mistakes it for an error.
class CUserException {};

class CDataExchange {
public:
    CWnd* PrepareCtrl(int nIDC);  // remembers the control for Fail
    // Focus back to the last prepared control (whole text selected for an edit
    // box) and end this exchange pass: throws CUserException.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate = FALSE;
    CDialog* m_pDlgWnd = nullptr;
    int m_idLastControl = 0;
};

// Unsigned decimal, written without sign or padding; on save, blanks and tabs around the
// number are allowed, anything else shows "Please enter a positive integer."
// and fails. A number too large for 32 bits reads as 4294967295.
void DDX_Text(CDataExchange* pDX, int nIDC, uint32_t& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Save: longer than nChars shows "Please enter no more than N characters." and
// fails. Load: limits the edit box to nChars characters. Call right after the
// DDX_Text of that box.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
// Save only: outside min..max shows "Please enter an integer between MIN and
// MAX." and fails.
void DDV_MinMaxUInt(CDataExchange* pDX, uint32_t value, uint32_t minVal, uint32_t maxVal);
// Radio group from nIDC (the first radio button) up to the next control that
// starts a group; index 0 = first button, -1 = none checked.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& index);

namespace kit {
// The Tab key's way through a dialog's controls, by id, where the template's order
// does not follow the layout; controls not named keep their place.
void SetTabOrder(CDialog& dlg, const std::vector<int>& ids);
}  // namespace kit
