// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <functional>
#include <string>

// The data folder, relative to the current working directory, and the files the
// program keeps in it: the leaderboard and one file per save slot.
std::filesystem::path DataFolder();
constexpr const char* kResultsFileName = "Results.RES";
constexpr int kSlotFiles = 8;
// "Game1.GM" ... "Game8.GM" for slot k = 0 ... 7.
std::string SlotFileName(int k);

// Creates the data folder when it is missing. Returns 0, or the errno of the failure.
int CreateDataFolder();

// Removes from `folder` the temporary files that writes of this program leave when
// they are cut off (<data file>.tmp<pid>_<n>_<n>), where process <pid> is gone.
// Nothing else is touched. Returns how many were removed.
int RemoveStaleTempFiles(const std::filesystem::path& folder);

// Every write into the data folder (a file written, removed or set aside) asks this
// first with the file it is about to change; the check throws CFileException to stop
// the write. None set: writes go ahead.
void SetDataWriteCheck(std::function<void(const std::filesystem::path& target)> check);
void CheckDataWrite(const std::filesystem::path& target);
