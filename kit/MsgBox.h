// SPDX-License-Identifier: MIT
#pragma once
// Modal message boxes: an icon by kind (MB_ICONINFORMATION, MB_ICONSTOP,
// MB_ICONEXCLAMATION, MB_ICONQUESTION), an OK button (or Yes/No),
// line feeds in the text shown as separate lines. Owned by the active kit
// window; the application name "Tilvara" is the caption when none is given.
#include "base/Text.h"
#include "kit/Types.h"

class CWnd;

// Caption = application name. Returns IDOK, IDYES or IDNO.
int AfxMessageBox(const CString& text, UINT nType = MB_OK);
// The general form behind CWnd::MessageBox; pOwner null = the active kit window.
int KitMessageBox(CWnd* pOwner, const CString& text, const CString& caption, UINT nType);
