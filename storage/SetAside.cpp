// SPDX-License-Identifier: MIT
#include "storage/SetAside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/Catalogue.h"
#include "storage/Archive.h"
#include "storage/DataFolder.h"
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

// Whether `a` and `b` are plain files with the same bytes.
bool SameContents(const fs::path& a, const fs::path& b) {
    struct stat sa {
    }, sb{};
    if (::lstat(a.c_str(), &sa) != 0 || ::lstat(b.c_str(), &sb) != 0 || !S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) ||
        sa.st_size != sb.st_size)
        return false;
    try {
        CFile fa(a, CFile::modeRead), fb(b, CFile::modeRead);
        char ba[4096], bb[4096];
        for (;;) {
            const size_t na = fa.Read(ba, sizeof ba), nb = fb.Read(bb, sizeof bb);
            if (na != nb || std::memcmp(ba, bb, na) != 0) return false;
            if (na == 0) return true;
        }
    } catch (const CFileException&) {
        return false;
    }
}

}  // namespace

fs::path SetAside(const fs::path& path) {
    CheckDataWrite(path);
    int err = 0;
    fs::path bad;
    for (int i = 0; i < kMaxSetAside; ++i) {
        bad = fs::path(path) += i == 0 ? std::string(".bad") : ".bad." + std::to_string(i);
        // The same damage again (a file copied back, a start repeated) is kept once.
        if (SameContents(path, bad)) {
            if (::unlink(path.c_str()) != 0) break;
            return bad;
        }
        err = RenameNoReplace(path, bad);
        if (err != EEXIST) break;
    }
    if (err == EEXIST)
        throw CFileException(
            FormatText(Tr("Не удалось отложить файл %s: рядом с ним уже отложено %d поврежденных копий; "
                          "удалите ненужные."),
                       DisplayPath(path).c_str(), int(kMaxSetAside)),
            path.string(), err);
    if (err != 0)
        throw CFileException(FormatText(Tr("Не удалось переименовать файл %s в %s: %s."), DisplayPath(path).c_str(),
                                        DisplayPath(bad).c_str(), ReasonText(err).c_str()),
                             path.string(), err);
    return bad;
}
