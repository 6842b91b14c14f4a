// SPDX-License-Identifier: MIT
#include "instance/FolderLock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace fs = std::filesystem;

namespace {

// "raise\n", or "raise <token>\n" with the second start's activation token.
constexpr char kRequest[] = "raise";
constexpr size_t kMaxToken = 256;
constexpr size_t kMaxLine = kMaxToken + 16;
constexpr char kYes[] = "ok\n";

// An abstract socket name, gone with its process like the lock: the same folder
// (device and inode, whatever path leads to it) and user give the same name.
socklen_t SocketAddress(int lockFd, sockaddr_un& addr) {
    struct stat st {};
    if (::fstat(lockFd, &st) != 0) return 0;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::string name =
        "tilvara-" + std::to_string(::getuid()) + "-" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// Abstract names carry no permissions: whoever is at the other end is asked who it is.
bool SameUser(int fd) {
    ucred cred{};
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
    while (line.find('\n') == std::string::npos && line.size() < kMaxLine) {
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

enum class Answer { Yes, No, Stranger, Nobody };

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
            answer = Answer::Stranger;
        } else if (const std::string request = Request(activation);
                   ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
            answer = ReadLine(fd, deadline) == kYes ? Answer::Yes : Answer::No;
        }
    }
    ::close(fd);
    return answer;
}

// The user whose process holds a flock on the file open as `fd`, from /proc/locks;
// -1 when that cannot be told.
long LockHolderUid(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -1;
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", ::major(st.st_dev), ::minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    FILE* locks = std::fopen("/proc/locks", "re");
    if (locks == nullptr) return -1;
    long uid = -1;
    char line[256];
    while (uid < 0 && std::fgets(line, sizeof line, locks)) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiting ones have "->".
        char kind[16], advisory[16], access[16], where[64];
        long pid = 0;
        if (std::strstr(line, "->") != nullptr) continue;
        if (std::sscanf(line, "%*d: %15s %15s %15s %ld %63s", kind, advisory, access, &pid, where) != 5) continue;
        if (std::strcmp(kind, "FLOCK") != 0 || std::strcmp(where, id) != 0 || pid <= 0) continue;
        struct stat proc {};
        if (::stat(("/proc/" + std::to_string(pid)).c_str(), &proc) == 0) uid = static_cast<long>(proc.st_uid);
    }
    std::fclose(locks);
    return uid;
}

}  // namespace

CDataFolderLock::~CDataFolderLock() {
    for (const Pending& p : m_pending) ::close(p.fd);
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
    // The folder itself, not a file in it: a file could be deleted or replaced while
    // its lock is held, and would stay behind between runs.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
        if (answer == Answer::Yes || answer == Answer::No) {
            ::close(fd);
            return answer == Answer::Yes ? State::Raised : State::Busy;
        }
        if (answer == Answer::Stranger || MillisecondsLeft(refusedLimit) == 0) {
            // Another user who can open the folder can lock it too; that must not keep
            // its owner out, so such a lock counts as none (and no copy of ours is there).
            const long holder = LockHolderUid(fd);
            ::close(fd);
            return holder >= 0 && holder != static_cast<long>(::getuid()) ? State::Unavailable : State::Busy;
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
        ::listen(listenFd, static_cast<int>(kMaxPending)) == 0) {
        m_listenFd = listenFd;
    } else if (listenFd >= 0) {
        ::close(listenFd);
    }
    return State::Owned;
}

bool CDataFolderLock::StillHolds(const fs::path& folder) const {
    if (m_lockFd < 0) return false;
    struct stat locked {
    }, now{};
    return ::fstat(m_lockFd, &locked) == 0 && ::stat(folder.c_str(), &now) == 0 && locked.st_dev == now.st_dev &&
           locked.st_ino == now.st_ino;
}

int CDataFolderLock::Serve(const std::function<bool(const std::string& activation)>& raise) {
    if (m_listenFd < 0) return -1;
    // A bounded number of new connections per turn; a flood waits in the backlog, whose
    // overflow the system refuses, and the window goes on meanwhile.
    for (int taken = 0; taken < 16; ++taken) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            break;  // nothing more waiting
        }
        if (!SameUser(fd) || m_pending.size() >= kMaxPending) {
            ::close(fd);
            continue;
        }
        m_pending.push_back({fd, Clock::now() + std::chrono::milliseconds(kRequestMs), {}});
    }

    // What each has sent so far, never waiting for more.
    const Clock::time_point now = Clock::now();
    for (size_t i = 0; i < m_pending.size();) {
        Pending& p = m_pending[i];
        bool closed = false;
        char buf[64];
        while (p.line.find('\n') == std::string::npos && p.line.size() < kMaxLine) {
            const ssize_t got = ::recv(p.fd, buf, std::min(sizeof buf, kMaxLine - p.line.size()), MSG_DONTWAIT);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                closed = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                break;
            }
            p.line.append(buf, static_cast<size_t>(got));
        }
        const bool complete = p.line.find('\n') != std::string::npos;
        if (!complete && !closed && p.line.size() < kMaxLine && now < p.deadline) {
            ++i;
            continue;
        }
        std::string token;
        if (complete && ParseRequest(p.line, token)) {
            const char* reply = raise(token) ? kYes : "no\n";
            ::send(p.fd, reply, std::strlen(reply), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        ::close(p.fd);
        m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (m_pending.empty()) return -1;
    // Soon, to answer a request as it arrives; at the latest when the first one is due.
    Clock::time_point first = m_pending.front().deadline;
    for (const Pending& p : m_pending) first = std::min(first, p.deadline);
    return std::clamp(MillisecondsLeft(first), 1, 10);
}
