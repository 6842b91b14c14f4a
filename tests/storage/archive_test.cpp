// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <new>

#include "storage/Archive.h"
#include "tests/storage/TempDir.h"

// A damaged length prefix must be refused before anything is allocated. Requests above
// this bound fail here, so a reader that allocates first is caught as bad_alloc instead
// of an end-of-file error.
constexpr size_t kAllocationBound = size_t(256) << 20;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime looks this function up by name and brings its own operator new, so the
// same 256 MiB bound is given to it as an option.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=256"; }
#else
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Replaces the global operator for the whole test program, not just for the tests here.
void* operator new(size_t n) {
    if (n > kAllocationBound) throw std::bad_alloc();
    // malloc(0) may return null, but operator new must not, so a request for nothing asks for one
    // byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
// Memory from the operators above comes from malloc, so each form of delete has to give it back
// with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#endif

namespace {

namespace fs = std::filesystem;

using Archive = InTempDir;

// When body throws, both Close calls are skipped and the destructors clean up, the archive first
// and then its file. The tests of interrupted and failing writes depend on that path.
template <class F>
void Store(const fs::path& p, F&& body) {
    CFile file(p, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    body(ar);
    // The archive goes first because it still writes through the file; closing the file then puts
    // the new content in place of the target.
    ar.Close();
    file.Close();
}

// Exceptions from opening or reading pass straight to the calling test, which checks their cause.
template <class F>
void Load(const fs::path& p, F&& body) {
    CFile file(p, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    body(ar);
    ar.Close();
    file.Close();
}

// Multiplying as unsigned wraps instead of overflowing. The factor is odd, so different i give
// different values, and they spread over all four bytes: Mix(1) is -1640531535.
int32_t Mix(int i) { return static_cast<int32_t>(uint32_t(i) * 2654435761u); }

CString Repeat(size_t n, char c) { return CString(std::string(n, c)); }

}  // namespace

TEST_F(Archive, ValuesAreLittleEndianAndTextIsPrefixed) {
    Store("v", [](CArchive& ar) {
        ar << int32_t(-2) << uint32_t(0x01020304) << CTime(0x41D5E800) << CString("Знайка") << CString("");
    });
    // Three numbers of 4 bytes, the text as length 6 plus 6 bytes, and a single 0 for the empty
    // text: 20 bytes.
    EXPECT_EQ(ReadAll("v"), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x00, 0xE8,
                                   0xD5, 0x41, 0x06, 0xC7, 0xED, 0xE0, 0xE9, 0xEA, 0xE0, 0x00}));
}

TEST_F(Archive, TextPrefixFormsAtTheirBoundaries) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // One byte serves up to 254; from 255 on, 0xFF precedes a 16-bit length. 65534 needs the
    // 32-bit form already, because as 16 bits it would give FF FE FF, the mark of wide text.
    const Case cases[] = {
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {4096, {0xFF, 0x00, 0x10}},
        {4097, {0xFF, 0x01, 0x10}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Bytes 0x80 ... 0xFF and a zero byte inside, so nothing is taken as text ending.
        std::string text(c.length, '\0');
        // The sum runs from 128 to 258, and its low byte wraps to 0, 1 and 2 at the end of each
        // round. Even the shortest text, 254 bytes, contains a zero.
        for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(0x80 + i % 131);
        // The number behind the text shows whether the reader stops exactly at the end of the
        // text.
        Store("t", [&](CArchive& ar) { ar << CString::FromCp1251(text) << int32_t(7); });
        const Bytes file = ReadAll("t");
        ASSERT_EQ(file.size(), c.prefix.size() + c.length + 4);
        EXPECT_EQ(Bytes(file.begin(), file.begin() + c.prefix.size()), c.prefix);

        CString back;
        int32_t after = 0;
        // The writer stores texts of any length in this table, but the reader accepts them up to
        // kMaxText.
        if (c.length <= CArchive::kMaxText) {
            Load("t", [&](CArchive& ar) { ar >> back >> after; });
            EXPECT_EQ(back.ToCp1251(), text);
            EXPECT_EQ(after, 7);
        } else {
            // Far longer than any text the program writes: the reader takes it as damage.
            try {
                Load("t", [&](CArchive& ar) { ar >> back; });
                ADD_FAILURE() << "no error";
            } catch (const CArchiveException& e) {
                // The file holds the whole text here, so the cause is a bad length and not the end
                // of the file.
                EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
            }
        }
    }
}

TEST_F(Archive, LongerFormsOfShortTextAreRead) {
    // A reader takes every form, also where a shorter one would have done.
    const Bytes forms[] = {
        {0xFF, 0x03, 0x00, 'a', 'b', 'c'},
        {0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'},
    };
    for (const Bytes& f : forms) {
        // Written as raw bytes, since Store would choose the one-byte length for three characters.
        WriteAll("f", f);
        CString s;
        Load("f", [&](CArchive& ar) { ar >> s; });
        EXPECT_EQ(s, CString("abc"));
    }
}

TEST_F(Archive, WideTextIsReadAsWindows1251) {
    // "Зн€" + U+4E2D (not in 1251) + a surrogate pair, after each form of the second prefix.
    const Bytes chars = {0x17, 0x04, 0x3D, 0x04, 0xAC, 0x20, 0x2D, 0x4E, 0x3D, 0xD8, 0x00, 0xDE};
    // The count is in 16-bit units: 6, though the text has 12 bytes and five characters. The
    // surrogate pair takes two units.
    const Bytes prefixes[] = {
        {0xFF, 0xFE, 0xFF, 0x06},
        {0xFF, 0xFE, 0xFF, 0xFF, 0x06, 0x00},
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x00, 0x00, 0x00},
    };
    for (const Bytes& prefix : prefixes) {
        Bytes file = prefix;
        file.insert(file.end(), chars.begin(), chars.end());
        // A 42 behind the text; reading it back proves that all 12 bytes were consumed.
        file.insert(file.end(), {0x2A, 0, 0, 0});
        WriteAll("w", file);
        CString s;
        int32_t after = 0;
        Load("w", [&](CArchive& ar) { ar >> s >> after; });
        // A character without a place in Windows-1251 becomes one question mark, and so does the
        // surrogate pair as a whole.
        EXPECT_EQ(s, CString("Зн€??"));
        EXPECT_EQ(after, 42);
    }
}

TEST_F(Archive, LengthBeyondTheFileIsEndOfFileWithoutAllocating) {
    const Bytes files[] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},              // 4 GiB of text
        {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 'x'},         // 2 GiB
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 4 Gi wide characters
        {0x05, 'a', 'b', 'c', 'd'},                              // one byte short
        {0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b'},                   // half a wide character short
    };
    // Allocating for the first three lengths would exceed the bound and raise bad_alloc, which the
    // handler below does not catch, so the test would fail.
    for (const Bytes& f : files) {
        WriteAll("big", f);
        try {
            Load("big", [](CArchive& ar) {
                CString s;
                ar >> s;
            });
            ADD_FAILURE() << "no error";
        } catch (const CArchiveException& e) {
            // The huge lengths must also report the end of the file, not a bad index, so the
            // reader has to compare a length with the bytes left before it applies its limit on
            // text.
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            EXPECT_EQ(e.m_strFileName, "big");
            EXPECT_NE(std::string(e.what()).find("big"), std::string::npos);
        }
    }
}

TEST_F(Archive, SecondWideMarkerIsDamage) {
    // After the wide mark FF FE FF the length follows, and here it is the same mark again. It must
    // not be taken as a 16-bit length of 65534.
    WriteAll("m", {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0});
    try {
        Load("m", [](CArchive& ar) {
            CString s;
            ar >> s;
        });
        ADD_FAILURE() << "no error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

TEST_F(Archive, TruncationAtEveryOffsetStopsAtTheValueCut) {
    // int32 (ends at 4), text (11), date (15), raw block (31), uint32 (35)
    const unsigned char raw[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    Store("full", [&](CArchive& ar) {
        ar << int32_t(-5) << CString("Знайка") << CTime(0xFFFFFFFF);
        ar.Write(raw, sizeof raw);
        ar << uint32_t(0xDEADBEEF);
    });
    const Bytes full = ReadAll("full");
    ASSERT_EQ(full.size(), 35u);

    // The last round uses the uncut file and is the one that must not throw.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        SCOPED_TRACE(cut);
        WriteAll("cut", Bytes(full.begin(), full.begin() + cut));
        // Starting values that differ from the stored ones, so an untouched variable can be
        // recognised.
        int32_t a = 99;
        CString s("old");
        CTime t(1);
        unsigned char block[16] = {};
        size_t got = 0;
        uint32_t u = 99;
        bool eof = false;
        try {
            Load("cut", [&](CArchive& ar) {
                ar >> a >> s >> t;
                // Read returns a short count at the end of the file instead of throwing; the
                // exception comes from the next >>. With cut 20 the first three values arrive, got
                // is 5, and u fails.
                got = ar.Read(block, sizeof block);
                ar >> u;
            });
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            eof = true;
        }
        EXPECT_EQ(eof, cut < full.size());
        EXPECT_EQ(a, cut >= 4 ? -5 : 99);
        // A text is replaced whole or not at all: a cut at 8, inside its characters, leaves "old".
        EXPECT_EQ(s, cut >= 11 ? CString("Знайка") : CString("old"));
        EXPECT_EQ(t, CTime(cut >= 15 ? 0xFFFFFFFFu : 1u));
        // Below 15 an earlier value has thrown, so Read was not reached and got is still 0.
        EXPECT_EQ(got, cut >= 15 ? std::min<size_t>(cut - 15, 16) : 0);
        EXPECT_EQ(u, cut == full.size() ? 0xDEADBEEFu : 99u);
    }
}

TEST_F(Archive, ValuesAcrossManyBufferLoadsRoundTrip) {
    // Odd-sized values so that integers, prefixes and text straddle every buffer edge,
    // and raw blocks larger than the buffer.
    std::vector<unsigned char> block(9000);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 7);
    Store("many", [&](CArchive& ar) {
        // Lengths cycle through 0 to 299, so both the one-byte and the three-byte prefix occur,
        // the latter from 255 on.
        for (int i = 0; i < 3000; ++i) {
            ar << Mix(i) << Repeat(size_t(i % 300), char('A' + i % 26));
            // Blocks follow values 0, 1000 and 2000; the reading loop must use the same condition
            // to stay in step.
            if (i % 1000 == 0) ar.Write(block.data(), block.size());
        }
    });
    Load("many", [&](CArchive& ar) {
        for (int i = 0; i < 3000; ++i) {
            int32_t v;
            CString s;
            ar >> v >> s;
            // ASSERT leaves the lambda at the first difference, as one misplaced byte would spoil
            // the values after it.
            ASSERT_EQ(v, Mix(i));
            ASSERT_EQ(s, Repeat(size_t(i % 300), char('A' + i % 26)));
            if (i % 1000 == 0) {
                std::vector<unsigned char> back(block.size());
                ASSERT_EQ(ar.Read(back.data(), back.size()), back.size());
                ASSERT_EQ(back, block);
            }
        }
        // Nothing may remain, which shows that the reads consumed exactly what was written.
        EXPECT_EQ(ar.BytesLeft(), 0u);
    });
}

// ------------------------------------------------------------------------- CFile

TEST_F(Archive, WriteReplacesTheFileOnlyAtClose) {
    WriteAll("data", {1, 2, 3});
    {
        CFile file("data", CFile::modeCreate | CFile::modeWrite);
        file.Write("new", 3);
        // While the file is open for writing, readers of the target still see the old content.
        EXPECT_EQ(ReadAll("data"), (Bytes{1, 2, 3}));
        EXPECT_EQ(Listing(".").size(), 2u);  // the target and its temporary file
        file.Close();
    }
    EXPECT_EQ(ReadAll("data"), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(Listing("."), std::vector<std::string>{"data"});
}

TEST_F(Archive, AbandonedWriteLeavesTheOldFileAndNoTemporary) {
    WriteAll("data", {1, 2, 3});
    try {
        CFile file("data", CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << int32_t(5);
        // Unwinding destroys the archive and then the file without a Close. Neither destructor may
        // complete the replacement.
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadAll("data"), (Bytes{1, 2, 3}));
    EXPECT_EQ(Listing("."), std::vector<std::string>{"data"});
}

TEST_F(Archive, FailingWriteRaisesFileErrorAndKeepsTheOldFile) {
    // A file size limit makes the write itself fail, also for root.
    Bytes old(3000);
    for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i);
    // Written before the limit is set, since these 3000 bytes would exceed it themselves.
    WriteAll("data", old);

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit sends SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return an error instead.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowering just the soft limit allows it to be raised again afterwards without privileges.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        Store("data", [](CArchive& ar) {
            // 2000 numbers make 8000 bytes, well over the limit of 1000.
            for (int i = 0; i < 2000; ++i) ar << int32_t(i);
        });
    } catch (const CFileException& e) {
        failed = true;
        // The error names the target, although the bytes go to a temporary file.
        EXPECT_EQ(e.m_strFileName, "data");
        EXPECT_NE(std::string(e.what()).find("data"), std::string::npos);
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    // The limit and the signal handler belong to the whole process, so both are restored before
    // these checks.
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadAll("data"), old);
    EXPECT_EQ(Listing("."), std::vector<std::string>{"data"});
}

TEST_F(Archive, OpenFailuresNameTheFile) {
    fs::create_directory("folder");
    WriteAll("plain", {1});
    // A pipe or a device would block or act when opened: they are refused at once.
    ASSERT_EQ(::mkfifo("pipe", 0666), 0);
    // A link to a device: the check has to look at what the link points to.
    fs::create_symlink("/dev/zero", "device");
    struct Case {
        fs::path path;
        unsigned flags;
    };
    const Case cases[] = {
        {"missing", CFile::modeRead},
        {"folder", CFile::modeRead},
        {"nofolder/data", CFile::modeCreate | CFile::modeWrite},
        {"plain/data", CFile::modeCreate | CFile::modeWrite},  // a file where the folder should be
        {"folder", CFile::modeCreate | CFile::modeWrite},
        {"pipe", CFile::modeRead},
        {"pipe", CFile::modeCreate | CFile::modeWrite},
        {"device", CFile::modeRead},
        {"device", CFile::modeCreate | CFile::modeWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            CFile file(c.path, c.flags);
            ADD_FAILURE() << "opened";
        } catch (const CFileException& e) {
            // The path is reported as it was passed, with its folder part.
            EXPECT_EQ(e.m_strFileName, c.path.string());
            EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos);
            // The Russian text means "not a regular file". It shows that the type was checked,
            // rather than some other error having stopped the opening.
            if (c.path == "pipe" || c.path == "device") {
                EXPECT_NE(std::string(e.what()).find("не обычный файл"), std::string::npos) << e.what();
            }
        }
    }
    // Just the four things made above remain: no temporary file and no newly created folder.
    EXPECT_EQ(Listing("."), (std::vector<std::string>{"device", "folder", "pipe", "plain"}));
    // The refused writes must not have put an ordinary file in place of the pipe or the link.
    EXPECT_TRUE(fs::is_fifo("pipe"));
    EXPECT_TRUE(fs::is_symlink("device"));
}

TEST_F(Archive, StatusAndRemove) {
    EXPECT_FALSE(CFile::GetStatus("a"));
    // Removing a missing file is an error, while asking for its status simply gives false.
    EXPECT_THROW(CFile::Remove("a"), CFileException);
    WriteAll("a", {1});
    EXPECT_TRUE(CFile::GetStatus("a"));
    CFile::Remove("a");
    EXPECT_FALSE(CFile::GetStatus("a"));
}
