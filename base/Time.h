// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "base/Text.h"

// Seconds since 1970-01-01 00:00:00 UTC, 32 bits unsigned as in the files.
class CTime {
public:
    CTime() = default;
    explicit CTime(uint32_t t) : m_time(t) {}
    static CTime GetCurrentTime();

    uint32_t GetTime() const { return m_time; }
    // strftime-style, in local time.
    CString Format(const char* fmt) const;

    friend bool operator==(const CTime&, const CTime&) = default;

private:
    uint32_t m_time = 0;
};
