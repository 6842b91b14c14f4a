// SPDX-License-Identifier: MIT
// Dialog templates and string resources, registered by id.
#include <map>

#include "base/Catalogue.h"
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

// The source texts; a string is translated when it is loaded.
static std::map<UINT, std::string>& Strings() {
    static std::map<UINT, std::string> map;
    return map;
}

void RegisterString(UINT id, const char* utf8) { Strings()[id] = utf8 ? utf8 : ""; }

BOOL LoadResString(CString& str, UINT id) {
    auto it = Strings().find(id);
    str = it == Strings().end() ? CString() : CString(Tr(it->second.c_str()));
    return it != Strings().end();
}
