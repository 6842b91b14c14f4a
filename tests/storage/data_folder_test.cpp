// SPDX-License-Identifier: MIT
// The data folder at start-up: what interrupted writes left behind.
#include <gtest/gtest.h>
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
