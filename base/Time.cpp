// SPDX-License-Identifier: MIT
#include "base/Time.h"

#include <ctime>

CTime CTime::GetCurrentTime() { return CTime(static_cast<uint32_t>(std::time(nullptr))); }

CString CTime::Format(const char* fmt) const {
    std::time_t t = static_cast<std::time_t>(m_time);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[128];
    size_t n = std::strftime(buf, sizeof buf, fmt, &local);
    return CString(std::string(buf, n));
}
