// SPDX-License-Identifier: MIT
// The data folder at start-up: what interrupted writes left behind, and the lock.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "storage/Archive.h"
#include "storage/DataFolder.h"
#include "tests/storage/SystemFixtures.h"
#include "tests/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;

using DataFolderTest = InTempDir;

// The pid of a process that has ended and been reaped.
pid_t DeadPid() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

}  // namespace

TEST_F(DataFolderTest, StaleTemporaryFilesOfDeadWritersAreRemoved) {
    fs::create_directory("GamesFiles");
    const std::string dead = std::to_string(DeadPid()), alive = std::to_string(::getpid());
    const std::vector<std::string> stale = {"Results.RES.tmp" + dead + "_0_0", "Game1.GM.tmp" + dead + "_12_3",
                                            "Game8.GM.tmp" + dead + "_0_99"};
    const std::vector<std::string> kept = {
        "Results.RES",
        "Game3.GM",
        "Results.RES.tmp" + alive + "_0_0",  // a write in progress
        "Game9.GM.tmp" + dead + "_0_0",      // not a data file of the program
        "notes.txt.tmp" + dead + "_0_0",
        "Results.RES.tmp" + dead,  // not the program's pattern
        "Results.RES.tmp" + dead + "_0",
        "Results.RES.tmp" + dead + "_0_0x",
        "Results.RES.tmpx" + dead + "_0_0",
        "Results.RES.bad",
    };
    for (const auto& n : stale) WriteAll("GamesFiles/" + n, {1, 2});
    for (const auto& n : kept) WriteAll("GamesFiles/" + n, {3});
    fs::create_directory("GamesFiles/Game2.GM.tmp" + dead + "_0_0");  // a folder is never a temporary file
    fs::create_symlink("Results.RES", "GamesFiles/Game4.GM.tmp" + dead + "_0_0");

    EXPECT_EQ(RemoveStaleTempFiles("GamesFiles"), 3);
    std::vector<std::string> want = kept;
    want.push_back("Game2.GM.tmp" + dead + "_0_0");
    want.push_back("Game4.GM.tmp" + dead + "_0_0");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Listing("GamesFiles"), want);
    EXPECT_EQ(RemoveStaleTempFiles("no such folder"), 0);
}

// A write cut off by the end of its process leaves a file of exactly this pattern.
TEST_F(DataFolderTest, AWriteKilledHalfwayIsCleanedUpAtTheNextStart) {
    fs::create_directory("GamesFiles");
    const pid_t pid = ::fork();
    if (pid == 0) {
        CFile file("GamesFiles/Results.RES", CFile::modeCreate | CFile::modeWrite);
        file.Write("abc", 3);
        ::_exit(0);  // no Close, no destructor: as if killed
    }
    ::waitpid(pid, nullptr, 0);
    ASSERT_EQ(Listing("GamesFiles").size(), 1u);
    EXPECT_EQ(Listing("GamesFiles")[0].rfind("Results.RES.tmp" + std::to_string(pid) + "_", 0), 0u);
    EXPECT_EQ(RemoveStaleTempFiles("GamesFiles"), 1);
    EXPECT_EQ(Listing("GamesFiles"), std::vector<std::string>{});
}

TEST_F(DataFolderTest, CreatingTheFolderReportsWhyItFailed) {
    EXPECT_EQ(CreateDataFolder(), 0);
    EXPECT_TRUE(fs::is_directory("GamesFiles"));
    EXPECT_EQ(CreateDataFolder(), 0);  // already there
    fs::remove("GamesFiles");
    ScopedTmpfs disk("ro", 16);
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs for a read-only folder: " << disk.Why();
    ASSERT_TRUE(disk.MakeReadOnly());
    fs::current_path("ro");
    EXPECT_EQ(CreateDataFolder(), EROFS);
    fs::current_path("..");
}

namespace {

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
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (owner == nullptr || owner->ListenFd() < 0) {
            ::usleep(10000);
            continue;
        }
        pollfd p{owner->ListenFd(), POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) owner->Serve(raise);
    }
    return WIFEXITED(status) ? static_cast<State>(WEXITSTATUS(status)) : static_cast<State>(-1);
}

}  // namespace

TEST_F(DataFolderTest, OneOwnerPerFolderAndASecondStartAsksItToComeForward) {
    fs::create_directory("GamesFiles");
    auto owner = std::make_unique<CDataFolderLock>();
    ASSERT_EQ(owner->Acquire("GamesFiles"), State::Owned);
    ASSERT_GE(owner->ListenFd(), 0);
    const auto files = Listing("GamesFiles");
    EXPECT_EQ(files, std::vector<std::string>{CDataFolderLock::kFileName});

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

TEST_F(DataFolderTest, ALockHeldByAProcessThatDoesNotAnswerIsBusy) {
    fs::create_directory("GamesFiles");
    // Another holder of the lock without the socket, e.g. flock(1) on the file.
    const int fd = ::open((fs::path("GamesFiles") / CDataFolderLock::kFileName).c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(ServeUntilEnded(nullptr, StartSecond(20000), nullptr), State::Busy);
    ::close(fd);
}

TEST_F(DataFolderTest, AFolderWithoutALockDoesNotStopTheGame) {
    ScopedTmpfs disk("GamesFiles", 16);
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs for a read-only folder: " << disk.Why();
    ASSERT_TRUE(disk.MakeReadOnly());
    CDataFolderLock lock;
    EXPECT_EQ(lock.Acquire("GamesFiles"), State::Unavailable);
    EXPECT_EQ(lock.ListenFd(), -1);
}
