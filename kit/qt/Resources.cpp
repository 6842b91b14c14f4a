// SPDX-License-Identifier: MIT
// Dialog templates and string resources, registered by id.
#include <map>

#include "kit/Dialog.h"

// ---- resources by id ---------------------------------------------------------------

static std::map<UINT, const CDialogTemplate*>& Templates() {
    // Built on first call, so registering from another file's static initializer works in whatever
    // order those run.
    static std::map<UINT, const CDialogTemplate*> map;
    return map;
}

// Keeps only the address, so the template must outlive its use here; a repeated id replaces the
// earlier entry.
void RegisterDialogTemplate(const CDialogTemplate& tmpl) { Templates()[tmpl.id] = &tmpl; }

const CDialogTemplate* FindDialogTemplate(UINT id) {
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : it->second;
}

static std::map<UINT, CString>& Strings() {
    static std::map<UINT, CString> map;
    return map;
}

void RegisterString(UINT id, const char* utf8) { Strings()[id] = CString::FromUtf8(utf8 ? utf8 : ""); }

// An unknown id still empties str; only the result tells it from a registered empty string.
BOOL LoadResString(CString& str, UINT id) {
    auto it = Strings().find(id);
    str = it == Strings().end() ? CString() : it->second;
    return it != Strings().end();
}
