// SPDX-License-Identifier: MIT
#include "storage/ErrorText.h"

#include "base/Catalogue.h"

#include <cerrno>
#include <system_error>

// Picks the message by a switch on the error number. kNotAFile can share that switch with the
// errno codes because it is negative and they are positive. Texts chosen here go through Tr, while
// the default takes the standard library's message as it is.
std::string ReasonText(int err) {
    switch (err) {
    case kNotAFile: return Tr("на этом месте находится не обычный файл (канал, устройство или ссылка)");
    case ENOSPC: return Tr("на диске нет свободного места");
    case EDQUOT: return Tr("исчерпана дисковая квота");
    case EACCES:
    case EPERM: return Tr("нет прав доступа");
    case EROFS: return Tr("файловая система доступна только для чтения");
    case ENOENT: return Tr("нет такого файла или папки");
    case EISDIR: return Tr("на этом месте находится папка");
    case ENOTDIR: return Tr("часть пути не является папкой");
    case EEXIST: return Tr("на этом месте уже есть файл");
    default: return std::generic_category().message(err);
    }
}
