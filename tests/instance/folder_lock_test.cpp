// SPDX-License-Identifier: MIT
// One running copy per data folder: the lock, and a second start's request to the owner.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "instance/FolderLock.h"
#include "tests/storage/SystemFixtures.h"
#include "tests/storage/TempDir.h"

namespace fs = std::filesystem;

namespace {

using FolderLockTest = InTempDir;
using State = CDataFolderLock::State;

// A second start in a process of its own: its state as the exit code.
pid_t StartSecond(int waitMs, const std::string& activation = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        CDataFolderLock second;
        ::_exit(static_cast<int>(second.Acquire("GamesFiles", waitMs, activation)));
    }
    return pid;
}

// The owner's side while the second start runs: answers on its socket until the child
// has ended; returns the child's state.
State ServeUntilEnded(CDataFolderLock* owner, pid_t child, const std::function<bool(const std::string&)>& raise) {
    int status = 0;
    int again = -1;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (owner == nullptr || owner->ListenFd() < 0) {
            ::usleep(10000);
            continue;
        }
        // As the event loop does: on a new connection, or when Serve asked to be called again.
        pollfd p{owner->ListenFd(), POLLIN, 0};
        if (::poll(&p, 1, again >= 0 ? again : 20) > 0 || again >= 0) again = owner->Serve(raise);
    }
    return WIFEXITED(status) ? static_cast<State>(WEXITSTATUS(status)) : static_cast<State>(-1);
}

}  // namespace

TEST_F(FolderLockTest, OneOwnerPerFolderAndASecondStartAsksItToComeForward) {
    fs::create_directory("GamesFiles");
    auto owner = std::make_unique<CDataFolderLock>();
    ASSERT_EQ(owner->Acquire("GamesFiles"), State::Owned);
    ASSERT_GE(owner->ListenFd(), 0);
    // The folder itself is locked: nothing is left in it between runs.
    const auto files = Listing("GamesFiles");
    EXPECT_EQ(files, std::vector<std::string>{});

    // The second start's activation token reaches the owner; one that is not plain
    // printable text of a sane length is dropped, never passed on.
    std::vector<std::string> tokens;
    const auto raise = [&](const std::string& token) { return tokens.push_back(token), true; };
    for (const std::string& token : std::vector<std::string>{"", "kwin-1234_TIME5678", "a b", std::string(300, 'x')})
        EXPECT_EQ(ServeUntilEnded(owner.get(), StartSecond(20000, token), raise), State::Raised) << token;
    EXPECT_EQ(tokens, (std::vector<std::string>{"", "kwin-1234_TIME5678", "", ""}));
    // An owner that cannot show its window says so; the second start does not wait on.
    EXPECT_EQ(ServeUntilEnded(owner.get(), StartSecond(20000), [](const std::string&) { return false; }), State::Busy);
    EXPECT_EQ(Listing("GamesFiles"), files);

    // The lock goes with the owner, however it ends.
    owner.reset();
    EXPECT_EQ(ServeUntilEnded(nullptr, StartSecond(20000), nullptr), State::Owned);
    const pid_t crashed = ::fork();
    if (crashed == 0) {
        CDataFolderLock lock;
        if (lock.Acquire("GamesFiles") != State::Owned) ::_exit(1);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(crashed, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    CDataFolderLock next;
    EXPECT_EQ(next.Acquire("GamesFiles"), State::Owned);
}

TEST_F(FolderLockTest, ALockHeldByAProcessThatDoesNotAnswerIsBusy) {
    fs::create_directory("GamesFiles");
    // Another holder of the lock without the socket, e.g. flock(1) on the folder.
    const int fd = ::open("GamesFiles", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(ServeUntilEnded(nullptr, StartSecond(20000), nullptr), State::Busy);
    ::close(fd);
}

TEST_F(FolderLockTest, NoFileInTheFolderCanTakeTheLockAway) {
    fs::create_directory("GamesFiles");
    CDataFolderLock owner;
    ASSERT_EQ(owner.Acquire("GamesFiles"), State::Owned);
    const auto raise = [](const std::string&) { return true; };
    // What a lock file in the folder could have suffered: removed, replaced by a
    // folder, a link or another file. The second start still finds the owner.
    WriteAll("GamesFiles/Tilvara.lock", {});
    fs::remove("GamesFiles/Tilvara.lock");
    EXPECT_EQ(ServeUntilEnded(&owner, StartSecond(20000), raise), State::Raised);
    fs::create_directory("GamesFiles/Tilvara.lock");
    fs::create_symlink("/dev/null", "GamesFiles/other.lock");
    EXPECT_EQ(ServeUntilEnded(&owner, StartSecond(20000), raise), State::Raised);
    EXPECT_TRUE(owner.StillHolds("GamesFiles"));
    EXPECT_TRUE(owner.StillHolds("./GamesFiles/"));

    // The folder moved away and another made in its place: a second copy may own that
    // one, and the first must know it no longer holds what it would write into.
    fs::rename("GamesFiles", "moved");
    EXPECT_FALSE(owner.StillHolds("GamesFiles"));
    fs::create_directory("GamesFiles");
    EXPECT_FALSE(owner.StillHolds("GamesFiles"));
    EXPECT_EQ(ServeUntilEnded(&owner, StartSecond(20000), raise), State::Owned);
    EXPECT_TRUE(owner.StillHolds("moved"));
}

TEST_F(FolderLockTest, SilentConnectionsNeverHoldTheOwnerUp) {
    fs::create_directory("GamesFiles");
    CDataFolderLock owner;
    ASSERT_EQ(owner.Acquire("GamesFiles"), State::Owned);
    // Ten connections of the owner's user that send nothing and stay open.
    std::vector<int> silent;
    sockaddr_un addr{};
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(owner.ListenFd(), reinterpret_cast<sockaddr*>(&addr), &len), 0);
    for (int i = 0; i < 10; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len);
        silent.push_back(fd);
    }
    // Serve takes what is there and returns at once, asking to be called again soon;
    // those beyond the small number it keeps are closed right away (or were never let
    // in by the system's small backlog).
    int raised = 0;
    const auto raise = [&](const std::string&) { return ++raised, true; };
    const int again = owner.Serve(raise);
    EXPECT_GT(again, 0);
    EXPECT_LE(again, CDataFolderLock::kRequestMs);
    auto closedByOwner = [](int fd) {
        char c;
        const ssize_t got = ::recv(fd, &c, 1, MSG_DONTWAIT);
        return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    };
    size_t closed = 0;
    for (int fd : silent) closed += closedByOwner(fd);
    EXPECT_GE(closed, silent.size() - CDataFolderLock::kMaxPending);
    EXPECT_LT(closed, silent.size());
    // Past their deadline the silent ones are closed too, and a real second start is
    // answered beside them.
    ::usleep((CDataFolderLock::kRequestMs + 50) * 1000);
    EXPECT_EQ(owner.Serve(raise), -1);
    for (int fd : silent) EXPECT_TRUE(closedByOwner(fd));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(ServeUntilEnded(&owner, StartSecond(20000), raise), State::Raised);
    EXPECT_EQ(raised, 1);
    for (int fd : silent) ::close(fd);
}

// Another user who can open the folder can lock it, or take the socket's name; neither
// keeps the owner from playing. Needs root to be another user.
TEST_F(FolderLockTest, AnotherUsersLockOrSocketDoesNotKeepTheOwnerOut) {
    if (::geteuid() != 0) GTEST_SKIP() << "not root: no other user to be";
    fs::permissions(".", fs::perms::others_exec, fs::perm_options::add);
    fs::create_directory("GamesFiles");
    fs::permissions("GamesFiles", fs::perms::all);
    for (const bool squat : {false, true}) {
        SCOPED_TRACE(squat ? "the socket's name taken too" : "the lock only");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // The name the owner's socket would have, taken first.
        CDataFolderLock probe;
        ASSERT_EQ(probe.Acquire("GamesFiles"), State::Owned);
        sockaddr_un addr{};
        socklen_t len = sizeof addr;
        ASSERT_EQ(::getsockname(probe.ListenFd(), reinterpret_cast<sockaddr*>(&addr), &len), 0);
        probe.~CDataFolderLock();
        new (&probe) CDataFolderLock();
        const pid_t other = ::fork();
        if (other == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            const int fd = ::open("GamesFiles", O_RDONLY | O_DIRECTORY);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(3);
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (squat && (::bind(s, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || ::listen(s, 8) != 0))
                ::_exit(4);
            (void)!::write(ready[1], "x", 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        EXPECT_EQ(ServeUntilEnded(nullptr, StartSecond(20000), nullptr), State::Unavailable);
        ::kill(other, SIGKILL);
        ::waitpid(other, nullptr, 0);
        ::close(ready[0]);
    }

    // The owner's socket answers nobody else.
    CDataFolderLock owner;
    ASSERT_EQ(owner.Acquire("GamesFiles"), State::Owned);
    sockaddr_un addr{};
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(owner.ListenFd(), reinterpret_cast<sockaddr*>(&addr), &len), 0);
    int raised = 0;
    const pid_t stranger = ::fork();
    if (stranger == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0) ::_exit(3);
        (void)!::send(fd, "raise\n", 6, MSG_NOSIGNAL);
        char reply[8] = {};
        ::_exit(::read(fd, reply, sizeof reply) > 0 ? 1 : 0);
    }
    EXPECT_EQ(static_cast<int>(ServeUntilEnded(&owner, stranger, [&](const std::string&) { return ++raised, true; })),
              0);
    EXPECT_EQ(raised, 0);
}
