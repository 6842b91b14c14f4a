// SPDX-License-Identifier: MIT
#include "storage/ErrorText.h"

#include <cerrno>
#include <system_error>

// Maps an errno value or kNotAFile to a lower-case phrase with no final period, because SetAside
// puts it after a colon and adds the period itself.
std::string ReasonText(int err) {
    switch (err) {
    // Negative, so it cannot collide with an errno case, which is positive.
    case kNotAFile: return "на этом месте находится не обычный файл (канал, устройство или ссылка)";
    case ENOSPC: return "на диске нет свободного места";
    case EDQUOT: return "исчерпана дисковая квота";
    case EACCES:
    case EPERM: return "нет прав доступа";
    case EROFS: return "файловая система доступна только для чтения";
    case ENOENT: return "нет такого файла или папки";
    case EISDIR: return "на этом месте находится папка";
    case ENOTDIR: return "часть пути не является папкой";
    case EEXIST: return "на этом месте уже есть файл";
    // Zero lands here too and reads as success, so call this only after a failure.
    default: return std::generic_category().message(err);
    }
}
