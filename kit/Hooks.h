// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: where the window tests' library steps into painting and
// modal loops. The program installs none, so these paths only see a null pointer.
class CDialog;
class CWnd;

namespace kit_detail {

struct KitHooks {
    virtual ~KitHooks() = default;
    // True if the hooks run this paint of wnd themselves; whether it erases is then theirs.
    virtual bool PaintErase(CWnd* wnd, bool& erase) = 0;
    // A modal dialog is shown and its loop is about to start.
    virtual void ModalShown(CDialog* dlg) = 0;
};

inline KitHooks* g_kitHooks = nullptr;

}  // namespace kit_detail
