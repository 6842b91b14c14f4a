// SPDX-License-Identifier: MIT
#pragma once
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The loaders work on the relative folder GamesFiles. Each input runs inside a private
// temporary folder (on tmpfs where there is one, as failed loads write fresh files) and
// the working directory is put back afterwards, so libFuzzer's own relative paths hold.
class FuzzDir {
public:
    FuzzDir() {
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : nullptr;
        std::string tmpl = (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()).string() +
                           "/tilvara-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        m_dir = tmpl;
        std::filesystem::create_directory(m_dir / "GamesFiles");
        // Kept apart from this object, which may be gone by the time exit handlers run.
        static const std::string* folder = new std::string(tmpl);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*folder, ec);
        });
    }
    static FuzzDir& Instance() {
        static FuzzDir dir;
        return dir;
    }

    const std::filesystem::path& Path() const { return m_dir; }

    // Runs body with the working directory in the private folder.
    template <class F>
    void Run(F&& body) {
        const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (back < 0 || ::chdir(m_dir.c_str()) != 0) std::abort();
        body();
        if (::fchdir(back) != 0) std::abort();
        ::close(back);
    }

private:
    std::filesystem::path m_dir;
};

inline void WriteFile(const char* path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// With TILVARA_FUZZ_SEEDS=<folder> the program writes its valid seed file there and ends.
inline const char* SeedFolder() { return std::getenv("TILVARA_FUZZ_SEEDS"); }
