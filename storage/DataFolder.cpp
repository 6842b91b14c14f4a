// SPDX-License-Identifier: MIT
#include "storage/DataFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

// Names the data folder and its slot files, creates the folder, sweeps out temporary files left by
// dead processes, and holds one process-wide check to be asked before writes. The sweep passes
// each directory entry through a strict name parser, then a process probe, then a file type test,
// and deletes only what gets through all three. The check lives in a single static that one
// function sets and another calls.
fs::path DataFolder() { return fs::path("GamesFiles"); }

std::string SlotFileName(int k) { return "Game" + std::to_string(k + 1) + ".GM"; }

int CreateDataFolder() {
    struct stat st {};
    if (::stat(DataFolder().c_str(), &st) == 0) return 0;
    // EEXIST covers a folder that appeared between the stat and the mkdir, for example from a
    // second process starting up.
    if (::mkdir(DataFolder().c_str(), 0777) == 0 || errno == EEXIST) return 0;
    return errno;
}

// ------------------------------------------------------------- temporary files

namespace {

bool IsDataFileName(std::string_view name) {
    if (name == kResultsFileName) return true;
    for (int k = 0; k < kSlotFiles; ++k)
        if (name == SlotFileName(k)) return true;
    return false;
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// <data file>.tmp<pid>_<counter>_<attempt>, as CFile names them; the pid or 0.
pid_t WriterOf(std::string_view name) {
    const size_t tmp = name.find(".tmp");
    if (tmp == std::string_view::npos || !IsDataFileName(name.substr(0, tmp))) return 0;
    std::string_view rest = name.substr(tmp + 4);
    const size_t first = rest.find('_');
    if (first == std::string_view::npos) return 0;
    const size_t second = rest.find('_', first + 1);
    if (second == std::string_view::npos) return 0;
    const std::string_view pid = rest.substr(0, first);
    // Nine digits at most stay below 2^31, so neither stol nor the cast can overflow.
    // "Game1.GM.tmp123_4_0" gives 123; an empty part, a letter or a third underscore gives 0.
    if (!AllDigits(pid) || pid.size() > 9 || !AllDigits(rest.substr(first + 1, second - first - 1)) ||
        !AllDigits(rest.substr(second + 1)))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Signal 0 delivers nothing and only probes. EPERM means the process exists but belongs to another
// user, so it counts as alive.
bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int RemoveStaleTempFiles(const fs::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const pid_t pid = WriterOf(e->d_name);
        // The test for 0 must come first, since kill(0, ...) addresses the caller's own process
        // group.
        if (pid <= 0 || Alive(pid)) continue;
        struct stat st {};
        // Links are not followed, so a symbolic link or a folder with a matching name stays.
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlinkat(::dirfd(dir), e->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

// ------------------------------------------------------------- the write check

namespace {

// A function-local static is built on first use, so the check can be set even during another
// file's static initialisation.
std::function<void(const fs::path&)>& WriteCheck() {
    static std::function<void(const fs::path&)> check;
    return check;
}

}  // namespace

void SetDataWriteCheck(std::function<void(const fs::path&)> check) { WriteCheck() = std::move(check); }

void CheckDataWrite(const fs::path& target) {
    // Calling an empty std::function would throw bad_function_call, hence the test.
    if (WriteCheck()) WriteCheck()(target);
}
