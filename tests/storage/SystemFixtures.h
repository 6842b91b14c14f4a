// SPDX-License-Identifier: MIT
#pragma once
// Conditions a root test run cannot make with permission bits alone: a small file
// system of its own (full, or read-only), and checks run as an unprivileged user.
#include <grp.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

// A tmpfs of `kib` KiB mounted on a folder for the life of the object.
class ScopedTmpfs {
public:
    ScopedTmpfs(const std::filesystem::path& at, int kib) : m_at(std::filesystem::absolute(at)) {
        std::filesystem::create_directories(m_at);
        const std::string options = "size=" + std::to_string(kib) + "k,mode=0777";
        if (::mount("tmpfs", m_at.c_str(), "tmpfs", 0, options.c_str()) == 0)
            m_mounted = true;
        else
            m_why = std::strerror(errno);
    }
    ~ScopedTmpfs() {
        if (m_mounted) ::umount2(m_at.c_str(), MNT_DETACH);
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    bool Mounted() const { return m_mounted; }
    // Why it could not be mounted (not root, no CAP_SYS_ADMIN in this container...).
    const std::string& Why() const { return m_why; }
    // Fills what is left with one file, so that the next write finds no space.
    void Fill() const {
        const std::string filler = (m_at / "filler").string();
        FILE* f = std::fopen(filler.c_str(), "wb");
        if (!f) return;
        static const char block[1024] = {};
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
        }
        std::fclose(f);
        // The last partial block: byte by byte up to the very end.
        f = std::fopen(filler.c_str(), "ab");
        if (!f) return;
        std::setvbuf(f, nullptr, _IONBF, 0);
        while (std::fputc(0, f) != EOF) {
        }
        std::fclose(f);
    }
    bool MakeReadOnly() const { return ::mount(nullptr, m_at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    std::filesystem::path m_at;
    bool m_mounted = false;
    std::string m_why;
};

// Runs `check` in a child process as user and group 65534 (nobody), so that permission
// bits hold as they do for a player; returns what the check returned (empty: passed),
// or a text starting with "skip:" when no unprivileged user can be had. Without root
// the check runs as this user, to whom the bits apply already.
inline std::string AsUnprivilegedUser(const std::function<std::string()>& check) {
    if (::geteuid() != 0) return check();
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return "skip: no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) return "skip: no fork";
    if (pid == 0) {
        ::close(pipeFd[0]);
        std::string result;
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            result = "skip: cannot become user 65534";
        else
            result = check();
        (void)!::write(pipeFd[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    std::string result;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;) result.append(buf, size_t(n));
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "the check ended abnormally";
    return result;
}
