// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <functional>
#include <string>

// Creates the data folder when it is missing. Returns 0, or the errno of the failure.
int CreateDataFolder();

// Removes from `folder` the temporary files that writes of this program leave when
// they are cut off (<data file>.tmp<pid>_<n>_<n>), where process <pid> is gone.
// Nothing else is touched. Returns how many were removed.
int RemoveStaleTempFiles(const std::filesystem::path& folder);

// One running copy per data folder. The owner holds an exclusive flock on a lock file
// in the folder, which the system drops when the process ends however it ends, and
// listens on a local socket named after that file, so that a second start can ask it
// to come to the front instead of writing the same files.
class CDataFolderLock {
public:
    enum class State {
        Owned,        // this process owns the folder
        Raised,       // another copy owns it and has come to the front
        Busy,         // another copy owns it and did not answer
        Unavailable,  // no lock could be taken (folder not writable, ...): go on without
    };
    static constexpr const char* kFileName = "Tilvara.lock";

    CDataFolderLock() = default;
    ~CDataFolderLock();
    CDataFolderLock(const CDataFolderLock&) = delete;
    CDataFolderLock& operator=(const CDataFolderLock&) = delete;

    // Takes the lock on `folder`. When another copy holds it, asks that copy to come to
    // the front, waiting up to waitMs for its answer or for the lock to come free.
    // `activation` is the desktop's token for this start (see ActivationToken), passed on
    // so that the owner may take the focus with it.
    State Acquire(const std::filesystem::path& folder, int waitMs = 5000, const std::string& activation = {});

    // Owner: the listening socket to watch for readability, or -1.
    int ListenFd() const { return m_listenFd; }
    // Owner: answers the second starts waiting on the socket; `raise` brings the window
    // to the front with the second start's activation token (may be empty) and says
    // whether it could.
    void Serve(const std::function<bool(const std::string& activation)>& raise);

    // A token is passed on only when it is plain printable ASCII of a sane length;
    // anything else becomes empty.
    static std::string ActivationToken(const std::string& token);

private:
    int m_lockFd = -1;
    int m_listenFd = -1;
};
