// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "base/Text.h"
#include "base/Time.h"

class CArchive;

// Base of the data classes: each writes and reads its own fields in Serialize.
class CObject {
public:
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& ar) = 0;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// A data file, opened either to be read or to be written anew.
//
// Writing never touches the file in place: the bytes go to a temporary file beside it,
// and Close() flushes that to the disk and renames it over the target, so the old file
// stays whole until the new one is complete. A CFile destroyed while still open for
// writing (an exception on the way) removes its temporary file and leaves the target
// as it was. Every failure raises CFileException naming the file.
class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000,
    };

    CFile() = default;
    CFile(const std::filesystem::path& path, unsigned flags) { Open(path, flags); }
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // modeRead, or modeCreate | modeWrite.
    void Open(const std::filesystem::path& path, unsigned flags);
    // Reads up to count bytes; fewer only at the end of the file.
    size_t Read(void* buffer, size_t count);
    void Write(const void* buffer, size_t count);
    // Written file: flush, sync and put in place of the target. Read file: close.
    void Close();
    // Closes without putting anything in place; never throws.
    void Abort() noexcept;

    uint64_t GetLength() const { return m_nLength; }  // read mode: size at opening
    uint64_t GetPosition() const { return m_nPosition; }
    const std::filesystem::path& GetFilePath() const { return m_path; }

    // Whether a file (or anything else) exists at the path.
    static bool GetStatus(const std::filesystem::path& path);
    static void Remove(const std::filesystem::path& path);

private:
    int m_fd = -1;
    bool m_bWriting = false;
    uint64_t m_nLength = 0;
    uint64_t m_nPosition = 0;
    std::filesystem::path m_path;
    std::filesystem::path m_tempPath;
};

// The value stream over an open CFile: little-endian integers, length-prefixed
// Windows-1251 text, raw blocks; nothing else reaches the file.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };
    static constexpr size_t kBufferSize = 4096;
    // The longest text, in the file's bytes, that is read; a longer one is damage.
    static constexpr uint64_t kMaxText = 4096;

    CArchive(CFile* file, Mode mode, size_t bufferSize = kBufferSize);
    // Discards without writing the buffer: a stream ended by an error writes nothing more.
    ~CArchive() = default;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }

    CArchive& operator<<(int32_t value);
    CArchive& operator<<(uint32_t value);
    CArchive& operator<<(const CTime& value);
    CArchive& operator<<(const CString& value);

    CArchive& operator>>(int32_t& value);
    CArchive& operator>>(uint32_t& value);
    CArchive& operator>>(CTime& value);
    CArchive& operator>>(CString& value);

    void Write(const void* buffer, size_t count);
    // Returns the number of bytes delivered; fewer than asked only at the end of the file.
    size_t Read(void* buffer, size_t count);

    // Store mode: writes out what is buffered. The file itself stays open.
    void Close();
    void Flush();

    // Bytes still to be read: the unread part of the buffer and the rest of the file.
    uint64_t BytesLeft() const;

private:
    void Put(const void* data, size_t count);
    void Take(void* data, size_t count);  // whole or end-of-file
    uint32_t TakeLength(bool& wide);
    [[noreturn]] void ThrowEndOfFile() const;
    [[noreturn]] void ThrowDamaged() const;
    void CheckOpen() const;

    CFile* m_pFile;
    Mode m_mode;
    std::vector<unsigned char> m_buffer;
    size_t m_nBegin = 0;  // load: first unread byte
    size_t m_nEnd = 0;    // load: end of the bytes read in; store: end of the bytes buffered
};

// The path as it appears in messages.
std::string DisplayPath(const std::filesystem::path& path);

// One whole file read into, or written from, one object with a Serialize(CArchive&).
template <class T>
void LoadObjectFile(const std::filesystem::path& path, T& object) {
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
    ar.Close();
    file.Close();
}

template <class T>
void SaveObjectFile(const std::filesystem::path& path, T& object) {
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    file.Close();
}
