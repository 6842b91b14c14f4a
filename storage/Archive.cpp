// SPDX-License-Identifier: MIT
#include "storage/Archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/Catalogue.h"
#include "storage/DataFolder.h"
#include "storage/ErrorText.h"

namespace fs = std::filesystem;

namespace {

// `what` has two places: the file, then the reason.
[[noreturn]] void ThrowFile(const char* what, const fs::path& path, int err) {
    throw CFileException(FormatText(what, DisplayPath(path).c_str(), ReasonText(err).c_str()), path.string(), err);
}

// A name beside the target that no other writer uses at the same moment.
fs::path TempNameFor(const fs::path& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    std::string name = target.filename().string();
    name += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(attempt);
    return target.parent_path() / name;
}

// A bare file name has an empty parent path, so the current folder is opened instead.
void SyncFolder(const fs::path& folder) {
    // Makes the rename itself durable; a folder that cannot be synced still holds the file.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string DisplayPath(const fs::path& path) {
    // The full path, so that the user can find the file; as given if the working
    // folder itself is gone.
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return ec ? path.string() : full.lexically_normal().string();
}

// ---------------------------------------------------------------------------- CFile

CFile::~CFile() { Abort(); }

void CFile::Open(const fs::path& path, unsigned flags) {
    Abort();
    m_path = path;
    m_nPosition = 0;
    m_nLength = 0;
    m_bWriting = (flags & modeWrite) != 0;

    if (!m_bWriting) {
        // Never blocks and never opens a pipe, a device or a link: only a plain file
        // holds data, and opening anything else could wait for ever or act on it.
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
        if (m_fd < 0)
            ThrowFile(Tr("Не удалось открыть для чтения файл %s: %s."), path, errno == ELOOP ? kNotAFile : errno);
        struct stat st {};
        int err = 0;
        if (::fstat(m_fd, &st) != 0)
            err = errno;
        else if (!S_ISREG(st.st_mode))
            err = S_ISDIR(st.st_mode) ? EISDIR : kNotAFile;
        if (err != 0) {
            Abort();
            ThrowFile(Tr("Не удалось открыть для чтения файл %s: %s."), path, err);
        }
        m_nLength = static_cast<uint64_t>(st.st_size);
        return;
    }

    CheckDataWrite(path);
    // An existing target that may not be written stays as it is, as it would if it
    // were overwritten in place; its permissions pass on to the new file. Anything
    // but a plain file there is left alone.
    mode_t keepMode = 0;
    bool keep = false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) ThrowFile(Tr("Не удалось записать файл %s: %s."), path, EISDIR);
        if (!S_ISREG(st.st_mode)) ThrowFile(Tr("Не удалось записать файл %s: %s."), path, kNotAFile);
        const int probe = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
        if (probe < 0) ThrowFile(Tr("Не удалось записать файл %s: %s."), path, errno);
        ::close(probe);
        keepMode = st.st_mode & 07777;
        keep = true;
    }

    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const fs::path temp = TempNameFor(path, attempt);
        m_fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_tempPath = temp;
            if (keep) ::fchmod(m_fd, keepMode);
            return;
        }
        if (errno != EEXIST) break;
    }
    ThrowFile(Tr("Не удалось записать файл %s: %s."), path, errno);
}

size_t CFile::Read(void* buffer, size_t count) {
    if (m_fd < 0 || m_bWriting) ThrowFile(Tr("Не удалось прочитать файл %s: %s."), m_path, EBADF);
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(m_fd, out + done, count - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowFile(Tr("Не удалось прочитать файл %s: %s."), m_path, errno);
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    m_nPosition += done;
    return done;
}

void CFile::Write(const void* buffer, size_t count) {
    if (m_fd < 0 || !m_bWriting) ThrowFile(Tr("Не удалось записать файл %s: %s."), m_path, EBADF);
    const auto* in = static_cast<const unsigned char*>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(m_fd, in + done, count - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            ThrowFile(Tr("Не удалось записать файл %s: %s."), m_path, errno);
        }
        done += static_cast<size_t>(put);
    }
    m_nPosition += done;
}

void CFile::Close() {
    if (m_fd < 0) return;
    if (!m_bWriting) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    int err = 0;
    if (::fsync(m_fd) != 0) err = errno;
    if (::close(m_fd) != 0 && err == 0) err = errno;
    m_fd = -1;
    if (err == 0 && ::rename(m_tempPath.c_str(), m_path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
        ThrowFile(Tr("Не удалось записать файл %s: %s."), m_path, err);
    }
    m_tempPath.clear();
    SyncFolder(m_path.parent_path());
}

// After a successful Close there is neither a descriptor nor a temporary path left, so the
// destructor's call changes nothing.
void CFile::Abort() noexcept {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

// An error while looking also gives false, and a link is followed, so a link to a missing file
// counts as absent.
bool CFile::GetStatus(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

void CFile::Remove(const fs::path& path) {
    CheckDataWrite(path);
    if (::unlink(path.c_str()) != 0) ThrowFile(Tr("Не удалось удалить файл %s: %s."), path, errno);
}

// ------------------------------------------------------------------------- CArchive

CArchive::CArchive(CFile* file, Mode mode, size_t bufferSize)
    : m_pFile(file), m_mode(mode), m_buffer(std::max<size_t>(bufferSize, 16)) {}

void CArchive::CheckOpen() const {
    if (m_pFile == nullptr)
        throw CArchiveException(CArchiveException::none, Tr("Поток данных уже закрыт."), std::string());
}

void CArchive::ThrowEndOfFile() const {
    const fs::path& path = m_pFile->GetFilePath();
    throw CArchiveException(
        CArchiveException::endOfFile,
        FormatText(Tr("Не удалось прочитать файл %s: файл поврежден или неполон."), DisplayPath(path).c_str()),
        path.string());
}

void CArchive::ThrowDamaged() const {
    const fs::path& path = m_pFile->GetFilePath();
    throw CArchiveException(CArchiveException::badIndex,
                            FormatText(Tr("Не удалось прочитать файл %s: файл поврежден."), DisplayPath(path).c_str()),
                            path.string());
}

uint64_t CArchive::BytesLeft() const {
    if (m_pFile == nullptr || m_mode != load) return 0;
    const uint64_t length = m_pFile->GetLength(), position = m_pFile->GetPosition();
    // The file position runs ahead of the caller by what is buffered, so both parts count. With
    // 5000 bytes in the file, 4096 buffered and 4 consumed, 4092 + 904 = 4996 are left. The
    // comparison stops the subtraction from wrapping if the file grew after opening.
    return (m_nEnd - m_nBegin) + (length > position ? length - position : 0);
}

void CArchive::Put(const void* data, size_t count) {
    CheckOpen();
    const auto* in = static_cast<const unsigned char*>(data);
    while (count > 0) {
        // Flushes only when another byte needs room. From an empty 4096-byte buffer, 10000 bytes
        // cause two flushes and leave 1808 waiting.
        if (m_nEnd == m_buffer.size()) Flush();
        const size_t n = std::min(count, m_buffer.size() - m_nEnd);
        std::memcpy(m_buffer.data() + m_nEnd, in, n);
        m_nEnd += n;
        in += n;
        count -= n;
    }
}

void CArchive::Flush() {
    CheckOpen();
    // In load mode this does nothing, which lets Close call it for both modes.
    if (m_mode == store && m_nEnd > 0) {
        m_pFile->Write(m_buffer.data(), m_nEnd);
        m_nEnd = 0;
    }
}

size_t CArchive::Read(void* data, size_t count) {
    CheckOpen();
    auto* out = static_cast<unsigned char*>(data);
    size_t done = 0;
    while (done < count) {
        if (m_nBegin == m_nEnd) {
            const size_t rest = count - done;
            // Reached only with an empty buffer, so bypassing it cannot put bytes out of order.
            // CFile::Read already repeats until the end of the file, so one call is enough.
            if (rest >= m_buffer.size()) {
                // Large remainders go straight from the file.
                const size_t got = m_pFile->Read(out + done, rest);
                done += got;
                break;
            }
            m_nBegin = 0;
            m_nEnd = m_pFile->Read(m_buffer.data(), m_buffer.size());
            if (m_nEnd == 0) break;
        }
        const size_t n = std::min(count - done, m_nEnd - m_nBegin);
        std::memcpy(out + done, m_buffer.data() + m_nBegin, n);
        m_nBegin += n;
        done += n;
    }
    return done;
}

void CArchive::Take(void* data, size_t count) {
    if (Read(data, count) != count) ThrowEndOfFile();
}

void CArchive::Write(const void* buffer, size_t count) { Put(buffer, count); }

void CArchive::Close() {
    if (m_pFile == nullptr) return;
    Flush();
    // The CFile stays open for its owner to close. From here on CheckOpen rejects reads and
    // writes.
    m_pFile = nullptr;
}

// --------------------------------------------------------------------------- values

CArchive& CArchive::operator<<(uint32_t value) {
    // Shifting fixes the byte order whatever the machine: 0x01020304 is written as 04 03 02 01.
    const unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    Put(b, 4);
    return *this;
}

CArchive& CArchive::operator<<(int32_t value) { return *this << static_cast<uint32_t>(value); }
CArchive& CArchive::operator<<(const CTime& value) { return *this << value.GetTime(); }

CArchive& CArchive::operator<<(const CString& value) {
    const std::string bytes = value.ToCp1251();
    const uint64_t length = bytes.size();
    if (length < 0xFF) {
        const unsigned char b = static_cast<unsigned char>(length);
        Put(&b, 1);
    } else if (length < 0xFFFE) {
        const unsigned char b[3] = {0xFF, static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8)};
        Put(b, 3);
    } else {
        if (length > 0xFFFFFFFFu) {
            const fs::path path = m_pFile ? m_pFile->GetFilePath() : fs::path();
            throw CFileException(
                FormatText(Tr("Не удалось записать файл %s: текст слишком длинный."), DisplayPath(path).c_str()),
                path.string());
        }
        const unsigned char b[3] = {0xFF, 0xFF, 0xFF};
        Put(b, 3);
        *this << static_cast<uint32_t>(length);
    }
    Put(bytes.data(), bytes.size());
    return *this;
}

CArchive& CArchive::operator>>(uint32_t& value) {
    unsigned char b[4];
    Take(b, 4);
    // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or
    // more would shift into the sign bit.
    value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return *this;
}

CArchive& CArchive::operator>>(int32_t& value) {
    uint32_t u;
    *this >> u;
    value = static_cast<int32_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(CTime& value) {
    uint32_t u;
    *this >> u;
    value = CTime(u);
    return *this;
}

uint32_t CArchive::TakeLength(bool& wide) {
    wide = false;
    unsigned char b;
    Take(&b, 1);
    if (b < 0xFF) return b;
    unsigned char w[2];
    Take(w, 2);
    const uint32_t word = uint32_t(w[0]) | uint32_t(w[1]) << 8;
    // This is a mark, not a length. The caller must call again for the real length, which follows
    // in the same prefix form.
    if (word == 0xFFFE) {
        wide = true;
        return 0;
    }
    if (word < 0xFFFF) return word;
    uint32_t length;
    *this >> length;
    return length;
}

CArchive& CArchive::operator>>(CString& value) {
    bool wide;
    uint32_t length = TakeLength(wide);
    if (wide) {
        bool again;
        length = TakeLength(again);
        if (again) ThrowDamaged();
    }
    // The length is checked against what the file still holds before anything is
    // allocated, so a damaged prefix cannot ask for gigabytes.
    const uint64_t bytes = wide ? uint64_t(length) * 2 : uint64_t(length);
    // No text the program writes comes near the limit; a longer one is damage, and
    // reading it would cost memory out of all proportion to the file.
    if (bytes > BytesLeft()) ThrowEndOfFile();
    if (bytes > kMaxText) ThrowDamaged();

    if (!wide) {
        std::string text(static_cast<size_t>(bytes), '\0');
        Take(text.data(), text.size());
        value = CString::FromCp1251(text);
        return *this;
    }
    std::string raw(static_cast<size_t>(bytes), '\0');
    Take(raw.data(), raw.size());
    std::u16string units(length, u'\0');
    for (uint32_t i = 0; i < length; ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                         static_cast<unsigned char>(raw[2 * i + 1]) << 8);
    // Held as the narrow form that writing it back stores, so what is shown is what is kept.
    value = CString::FromCp1251(CString::FromUtf16(units).ToCp1251());
    return *this;
}
