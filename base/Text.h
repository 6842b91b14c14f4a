// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Single-byte Windows-1251 text, as the interface and the data files hold it.
// Conversions to Unicode live here and nowhere else.
class CString {
public:
    CString() = default;
    // The bytes are taken as Windows-1251 already.
    CString(const char* bytes) : m_bytes(bytes ? bytes : "") {}
    explicit CString(std::string bytes) : m_bytes(std::move(bytes)) {}

    // Characters Windows-1251 cannot hold become '?'.
    static CString FromUtf8(std::string_view utf8);
    static CString FromUtf16(std::u16string_view utf16);
    std::string ToUtf8() const;
    std::u16string ToUtf16() const;

    // printf-style formatting into the string.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    int GetLength() const { return static_cast<int>(m_bytes.size()); }
    bool IsEmpty() const { return m_bytes.empty(); }
    const char* c_str() const { return m_bytes.c_str(); }
    const std::string& Bytes() const { return m_bytes; }
    std::string& Bytes() { return m_bytes; }

    CString& operator+=(const CString& other) { m_bytes += other.m_bytes; return *this; }
    friend CString operator+(CString a, const CString& b) { a += b; return a; }
    friend bool operator==(const CString&, const CString&) = default;

private:
    std::string m_bytes;
};

// Windows-1251 byte -> Unicode code point (0 for the one unassigned byte, 0x98).
char32_t Cp1251ToUnicode(unsigned char byte);
// Unicode code point -> Windows-1251 byte; false when the code page has no such character.
bool UnicodeToCp1251(char32_t cp, unsigned char& byte);

// Russian literals are written in UTF-8 in the source; this converts one at the call site.
inline CString Cyr(std::string_view utf8) { return CString::FromUtf8(utf8); }
