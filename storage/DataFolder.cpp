// SPDX-License-Identifier: MIT
#include "storage/DataFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "storage/Slots.h"

namespace fs = std::filesystem;

int CreateDataFolder() {
    struct stat st {};
    if (::stat(DataFolder().c_str(), &st) == 0) return 0;
    if (::mkdir(DataFolder().c_str(), 0777) == 0 || errno == EEXIST) return 0;
    return errno;
}

// ------------------------------------------------------------- temporary files

namespace {

bool IsDataFileName(std::string_view name) {
    if (name == "Results.RES") return true;
    return name.size() == 8 && name.substr(0, 4) == "Game" && name[4] >= '1' && name[4] <= '8' &&
           name.substr(5) == ".GM";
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
    if (!AllDigits(pid) || pid.size() > 9 || !AllDigits(rest.substr(first + 1, second - first - 1)) ||
        !AllDigits(rest.substr(second + 1)))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int RemoveStaleTempFiles(const fs::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const pid_t pid = WriterOf(e->d_name);
        if (pid <= 0 || Alive(pid)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlinkat(::dirfd(dir), e->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

// ------------------------------------------------------------------ the lock

namespace {

// "raise\n", or "raise <token>\n" with the second start's activation token.
constexpr char kRequest[] = "raise";
constexpr size_t kMaxToken = 256;
constexpr char kYes[] = "ok\n";

// An abstract socket name, gone with its process like the lock: the same lock file
// (device and inode, whatever path leads to it) and user give the same name.
socklen_t SocketAddress(int lockFd, sockaddr_un& addr) {
    struct stat st {};
    if (::fstat(lockFd, &st) != 0) return 0;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::string name = "tilvara-" + std::to_string(::getuid()) + "-" + std::to_string(st.st_dev) + "-" +
                             std::to_string(st.st_ino);
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

bool SameUser(int fd) {
    ucred cred {};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Reads what the peer sends up to a line feed, within the time left.
std::string ReadLine(int fd, Clock::time_point deadline) {
    std::string line;
    char buf[32];
    while (line.find('\n') == std::string::npos && line.size() < kMaxToken + 16) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t got = ::recv(fd, buf, sizeof buf, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        line.append(buf, static_cast<size_t>(got));
    }
    return line;
}

std::string Request(const std::string& activation) {
    const std::string token = CDataFolderLock::ActivationToken(activation);
    return token.empty() ? std::string(kRequest) + "\n" : std::string(kRequest) + " " + token + "\n";
}

// The token of a well-formed request line, in `token`; false for anything else.
bool ParseRequest(const std::string& line, std::string& token) {
    const std::string plain = std::string(kRequest) + "\n";
    if (line == plain) {
        token.clear();
        return true;
    }
    const std::string head = std::string(kRequest) + " ";
    if (line.size() < head.size() + 2 || line.compare(0, head.size(), head) != 0 || line.back() != '\n') return false;
    token = line.substr(head.size(), line.size() - head.size() - 1);
    return !token.empty() && CDataFolderLock::ActivationToken(token) == token;
}

enum class Answer { Yes, No, Nobody };

// One request to the owner listening on the lock's name.
Answer AskOwner(int lockFd, Clock::time_point deadline, const std::string& activation) {
    sockaddr_un addr;
    const socklen_t len = SocketAddress(lockFd, addr);
    if (len == 0) return Answer::Nobody;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Answer::Nobody;
    // A hung owner with a full backlog would hold connect() up without this.
    const int ms = std::max(MillisecondsLeft(deadline), 1);
    const timeval limit{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    Answer answer = Answer::Nobody;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0) {
        if (!SameUser(fd)) {
            answer = Answer::No;
        } else if (const std::string request = Request(activation);
                   ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
            answer = ReadLine(fd, deadline) == kYes ? Answer::Yes : Answer::No;
        }
    }
    ::close(fd);
    return answer;
}

int OpenLockFile(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    // A lock file that this user may only read still takes a lock.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    return fd;
}

}  // namespace

CDataFolderLock::~CDataFolderLock() {
    if (m_listenFd >= 0) ::close(m_listenFd);
    if (m_lockFd >= 0) ::close(m_lockFd);
}

std::string CDataFolderLock::ActivationToken(const std::string& token) {
    if (token.size() > kMaxToken) return {};
    for (const char c : token)
        if (c < 0x21 || c > 0x7e) return {};
    return token;
}

CDataFolderLock::State CDataFolderLock::Acquire(const fs::path& folder, int waitMs, const std::string& activation) {
    const int fd = OpenLockFile(folder / kFileName);
    if (fd < 0) return State::Unavailable;

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    // An owner binds its socket right after taking the lock: one that refuses for this
    // long will not answer (a copy without the socket, or another program's lock).
    const Clock::time_point refusedLimit = Clock::now() + std::chrono::milliseconds(std::min(waitMs, 1000));
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            ::close(fd);
            return State::Unavailable;
        }
        // Owned. Its socket may not be listening yet, or the owner may be just ending,
        // so the question is asked again until it answers or the lock comes free.
        const Answer answer = AskOwner(fd, deadline, activation);
        if (answer != Answer::Nobody || MillisecondsLeft(refusedLimit) == 0) {
            ::close(fd);
            return answer == Answer::Yes ? State::Raised : State::Busy;
        }
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }

    m_lockFd = fd;
    sockaddr_un addr;
    const socklen_t len = SocketAddress(fd, addr);
    const int listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Without the socket the folder is still owned; a second start then says so instead.
    if (listenFd >= 0 && len != 0 && ::bind(listenFd, reinterpret_cast<const sockaddr*>(&addr), len) == 0 &&
        ::listen(listenFd, 8) == 0) {
        m_listenFd = listenFd;
    } else if (listenFd >= 0) {
        ::close(listenFd);
    }
    return State::Owned;
}

void CDataFolderLock::Serve(const std::function<bool(const std::string& activation)>& raise) {
    if (m_listenFd < 0) return;
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // nothing more waiting
        }
        // The request follows the connection at once; a peer that sends nothing holds
        // the window up for a moment at most.
        std::string token;
        if (SameUser(fd) && ParseRequest(ReadLine(fd, Clock::now() + std::chrono::milliseconds(200)), token)) {
            const bool raised = raise(token);
            const char* reply = raised ? kYes : "no\n";
            ::send(fd, reply, std::strlen(reply), MSG_NOSIGNAL);
        }
        ::close(fd);
    }
}
