// SPDX-License-Identifier: MIT
#pragma once
// A fresh working directory for one test; the previous one comes back afterwards, also
// when a check fails and the test returns early.
#include <QTemporaryDir>
#include <filesystem>

class ScopedWorkDir {
public:
    ScopedWorkDir() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(m_dir.path().toStdString());
    }
    ~ScopedWorkDir() { std::filesystem::current_path(m_previous); }
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

private:
    QTemporaryDir m_dir;
    std::filesystem::path m_previous;
};
