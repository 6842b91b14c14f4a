// SPDX-License-Identifier: MIT
// Text across the Qt boundary (UTF-8 to UTF-16 and back) and mnemonics.
#include <QString>

#include "kit/qt/Convert.h"

namespace kit_detail {

QString ToQ(const CString& s) { return QString::fromUtf8(s.Bytes().data(), qsizetype(s.Bytes().size())); }

CString FromQ(const QString& s) { return CString(s.toStdString()); }

QString Utf8ToQ(const char* utf8) { return QString::fromUtf8(utf8 ? utf8 : ""); }

// For "A && &B" the pair is skipped and the result is 'B'; without a mnemonic it is a null QChar.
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
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

}  // namespace kit_detail
