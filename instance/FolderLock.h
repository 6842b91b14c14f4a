// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// One running copy per data folder. The owner holds an exclusive flock on the folder
// itself, which nobody can swap or delete under it and which the system drops when the
// process ends however it ends, and listens on a local socket named after the folder
// and the user, so that a second start can ask it to come to the front instead of
// writing the same files.
class CDataFolderLock {
public:
    enum class State {
        Owned,        // this process owns the folder
        Raised,       // another copy owns it and has come to the front
        Busy,         // another copy owns it and did not answer
        Unavailable,  // no lock could be taken (no folder, another user's lock, ...): go on without
    };
    // Connections of second starts served at the same time; more are refused.
    static constexpr size_t kMaxPending = 4;
    // How long a connection may take to send its request.
    static constexpr int kRequestMs = 200;

    CDataFolderLock() = default;
    ~CDataFolderLock();
    CDataFolderLock(const CDataFolderLock&) = delete;
    CDataFolderLock& operator=(const CDataFolderLock&) = delete;

    // Takes the lock on `folder`. When another copy of this user holds it, asks that
    // copy to come to the front, waiting up to waitMs for its answer or for the lock to
    // come free. `activation` is the desktop's token for this start (see
    // ActivationToken), passed on so that the owner may take the focus with it.
    State Acquire(const std::filesystem::path& folder, int waitMs = 5000, const std::string& activation = {});

    // Owner: whether `folder` is still the folder that was locked (the same device and
    // inode), not one made or moved in its place since.
    bool StillHolds(const std::filesystem::path& folder) const;

    // Owner: the listening socket to watch for readability, or -1.
    int ListenFd() const { return m_listenFd; }
    // Owner: answers the second starts on the socket without ever waiting: takes the
    // connections that are there, reads what each has sent so far, and answers the
    // complete requests; `raise` brings the window to the front with the second start's
    // activation token (may be empty) and says whether it could. Returns in how many
    // milliseconds it wants to be called again for connections still to send their
    // request, or -1 when none is left.
    int Serve(const std::function<bool(const std::string& activation)>& raise);

    // A token is passed on only when it is plain printable ASCII of a sane length;
    // anything else becomes empty.
    static std::string ActivationToken(const std::string& token);

private:
    struct Pending {
        int fd;
        std::chrono::steady_clock::time_point deadline;
        std::string line;
    };
    int m_lockFd = -1;
    int m_listenFd = -1;
    std::vector<Pending> m_pending;
};
