// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the kit's text, colours and rectangles as Qt's.
#include <QChar>
#include <QColor>
#include <QRect>
#include <QString>

#include "base/Text.h"
#include "kit/Types.h"

namespace kit_detail {

QString ToQ(const CString& s);
CString FromQ(const QString& s);
QString Utf8ToQ(const char* utf8);
// '&' marks the next character as the mnemonic; "&&" is a plain '&'.
QChar MnemonicOf(const QString& text);  // upper-case, or null
QString StripMnemonics(const QString& text);
inline QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace kit_detail
