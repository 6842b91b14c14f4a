// SPDX-License-Identifier: MIT
// Text across the Qt boundary (UTF-8 to UTF-16 and back) and mnemonics.
#include <QString>

#include "kit/qt/Convert.h"

namespace kit_detail {

QString ToQ(const CString& s) { return QString::fromUtf8(s.Bytes().data(), qsizetype(s.Bytes().size())); }

CString FromQ(const QString& s) { return CString(s.toStdString()); }

QString Utf8ToQ(const char* utf8) { return QString::fromUtf8(utf8 ? utf8 : ""); }

static bool IsValidUtf8(const unsigned char* s) {
    while (*s) {
        int n = 0;
        if (*s < 0x80) n = 0;
        else if ((*s & 0xE0) == 0xC0 && *s >= 0xC2) n = 1;
        else if ((*s & 0xF0) == 0xE0) n = 2;
        else if ((*s & 0xF8) == 0xF0 && *s <= 0xF4) n = 3;
        else return false;
        ++s;
        for (int i = 0; i < n; ++i, ++s)
            if ((*s & 0xC0) != 0x80) return false;
    }
    return true;
}

QString ErrorTextToQ(const char* what) {
    if (!what) return QString();
    if (IsValidUtf8(reinterpret_cast<const unsigned char*>(what))) return QString::fromUtf8(what);
    return ToQ(CString::FromCp1251(what));
}

QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] != u'&') return text[i + 1].toUpper();
        ++i;  // "&&" is a plain ampersand
    }
    return QChar();
}

QString StripMnemonics(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        else if (text[i] == u'&') continue;
        out += text[i];
    }
    return out;
}

}  // namespace kit_detail
