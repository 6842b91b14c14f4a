// SPDX-License-Identifier: MIT
#include "storage/SetAside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "storage/Archive.h"
#include "storage/ErrorText.h"

namespace fs = std::filesystem;

namespace {

// rename() that fails with EEXIST instead of replacing the target.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: look first. Only the folder's one owner sets
    // files aside, so nothing else takes the name in between.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

fs::path SetAside(const fs::path& path) {
    constexpr int kMaxCopies = 10000;
    int err = 0;
    fs::path bad;
    for (int i = 0; i < kMaxCopies; ++i) {
        bad = fs::path(path) += i == 0 ? std::string(".bad") : ".bad." + std::to_string(i);
        err = RenameNoReplace(path, bad);
        if (err != EEXIST) break;
    }
    if (err != 0)
        throw CFileException("Не удалось переименовать файл " + DisplayPath(path) + " в " + DisplayPath(bad) + ": " +
                                 ReasonText(err) + ".",
                             path.string(), err);
    return bad;
}
