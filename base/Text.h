// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Interface text, held as UTF-8. Windows-1251, the data files' code page, exists
// only where text enters or leaves a file (FromCp1251, ToCp1251).
class CString {
public:
    CString() = default;
    // The bytes are taken as UTF-8, as the sources and the catalogue write them.
    CString(const char* utf8) : m_bytes(utf8 ? utf8 : "") {}
    explicit CString(std::string utf8) : m_bytes(std::move(utf8)) {}

    // Malformed sequences become U+FFFD.
    static CString FromUtf8(std::string_view utf8);
    static CString FromUtf16(std::u16string_view utf16);

    // The file boundary. ToCp1251 writes '?' for what the code page cannot hold.
    static CString FromCp1251(std::string_view bytes);
    std::string ToCp1251() const;

    // printf-style formatting into the string.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    int GetLength() const;  // in characters
    bool IsEmpty() const { return m_bytes.empty(); }
    const char* c_str() const { return m_bytes.c_str(); }
    const std::string& Bytes() const { return m_bytes; }  // UTF-8
    std::string& Bytes() { return m_bytes; }

    CString& operator+=(const CString& other) {
        m_bytes += other.m_bytes;
        return *this;
    }
    friend CString operator+(CString a, const CString& b) {
        a += b;
        return a;
    }
    friend bool operator==(const CString&, const CString&) = default;

private:
    std::string m_bytes;
};

// printf-style formatting into a new string (a catalogue text with its places).
std::string FormatText(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Windows-1251 byte -> Unicode code point (0 for the one unassigned byte, 0x98).
char32_t Cp1251ToUnicode(unsigned char byte);
// Unicode code point -> Windows-1251 byte; false when the code page has no such character.
bool UnicodeToCp1251(char32_t cp, unsigned char& byte);
// The code points of UTF-8 text; malformed sequences give U+FFFD.
std::u32string Utf8ToUtf32(std::string_view utf8);
std::string Utf32ToUtf8(std::u32string_view text);
