/*
 * Tests CFile against files in a temporary directory: failed opens, reading, writing, seeking,
 * truncating, append mode with two writers, range locks, status queries and removal. file_failure
 * runs an action, catches the CFileException pointer it throws, copies cause, OS error and name,
 * then deletes it; a Failure whose cause is still -1 means nothing was thrown. Paths are often
 * requested with a different case or separator than the stored names; the tests expect CFile to
 * find the stored entries and to report the path in the case requested.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>

#include "platform/mfc/exception.h"
#include "platform/mfc/file.h"
#include "platform/win32/base/errors.h"
#include "tests/support/temp_dir.h"

namespace {
namespace file_test {
using test_support::TempDir;

namespace {

struct Failure {
    int cause = -1;
    LONG os_error = 0;
    std::string file_name;
};

/// Runs an action that should throw CFileException* and tells what it carried.
template <class Action>
Failure file_failure(Action action)
{
    Failure failure;
    try {
        action();
    } catch (CFileException* e) {
        failure = {e->m_cause, e->m_lOsError, e->m_strFileName.GetString()};
        e->Delete();
    }
    return failure;
}

// Reads pieces of the given size until a read returns fewer bytes than asked, which marks the end.
// Example: four bytes left, read in threes, give 3 then 1. piece must not exceed the 64-byte
// buffer.
std::string read_back(CFile& file, UINT piece)
{
    std::string text;
    char buffer[64];
    for (;;) {
        const UINT count = file.Read(buffer, piece);
        text.append(buffer, count);
        if (count < piece)
            return text;
    }
}

} // namespace

TEST(FileTest, OpenReportsWhyItFailed)
{
    TempDir dir;
    dir.write("Daten/vorhanden.txt", "x");
    struct Case {
        std::string path;
        UINT flags;
        int cause;
        DWORD error;
    };
    // A missing file in an existing folder, found despite the case difference, gives fileNotFound;
    // a missing folder gives badPath for reading and for creating; opening the folder itself gives
    // accessDenied.
    const Case cases[] = {
        {dir.file("daten/fehlt.txt"), CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {dir.file("fehlt/datei.txt"), CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {dir.file("fehlt/datei.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
         ERROR_PATH_NOT_FOUND},
        {dir.file("daten"), CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CFile file;
        CFileException error;
        // Open with an exception object fills it and returns FALSE, leaves the handle null and
        // sets the last error.
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_lOsError, LONG(c.error));
        EXPECT_STREQ(error.m_strFileName, c.path.c_str());
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);

        // The constructor throws a CFileException with the same cause, code and name instead.
        const Failure thrown = file_failure([&] { CFile throwing(c.path.c_str(), c.flags); });
        EXPECT_EQ(thrown.cause, c.cause);
        EXPECT_EQ(thrown.os_error, LONG(c.error));
        EXPECT_EQ(thrown.file_name, c.path);
    }
}

TEST(FileTest, ReadsWritesSeeksAndCuts)
{
    TempDir dir;
    dir.write("Daten/Brief.txt", "old content");
    // Mixes a backslash, a dot segment and a different case; the reported path keeps the requested
    // case with slash separators and no dot.
    const std::string request = dir.file("daten\\.\\BRIEF.TXT");
    {
        CFile file(request.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
        EXPECT_EQ(file.GetFilePath(), CString((dir.path() + "/daten/BRIEF.TXT").c_str()));
        EXPECT_EQ(file.GetFileName(), CString("BRIEF.TXT"));
        EXPECT_EQ(file.GetLength(), 0u); // modeCreate truncates
        file.Write("0123456789", 10);
        EXPECT_EQ(file.GetPosition(), 10u);
        // Seek returns the new position: 10 - 4 = 6.
        EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
        EXPECT_EQ(read_back(file, 3), "6789"); // a short count at the end
        file.SeekToBegin();
        EXPECT_EQ(read_back(file, 7), "0123456789");
        // Cutting the file below the position at 10 leaves the position at the new end, 4.
        file.SetLength(4);
        EXPECT_EQ(file.GetPosition(), 4u);
        EXPECT_EQ(file.SeekToEnd(), 4u);
        file.Write("!", 1);
        file.Flush();
        EXPECT_EQ(file.GetLength(), 5u);

        // A position before the start throws badSeek.
        const Failure failure = file_failure([&] { file.Seek(-1, CFile::begin); });
        EXPECT_EQ(failure.cause, CFileException::badSeek);
        file.Close();
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }
    // Four bytes kept by SetLength plus the appended one.
    EXPECT_EQ(dir.read("Daten/Brief.txt"), "0123!");

    // With modeNoTruncate, modeCreate opens the existing file and keeps its five bytes.
    CFile keep(request.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    EXPECT_EQ(keep.GetLength(), 5u);
}

TEST(FileTest, WritingToAReadOnlyFileThrows)
{
    TempDir dir;
    const std::string path = dir.write("nur.txt", "x");
    CFile file(path.c_str(), CFile::modeRead);
    // The write throws accessDenied carrying the requested path.
    const Failure failure = file_failure([&] { file.Write("y", 1); });
    EXPECT_EQ(failure.cause, CFileException::accessDenied);
    EXPECT_EQ(failure.os_error, LONG(ERROR_ACCESS_DENIED));
    EXPECT_EQ(failure.file_name, path);
}

TEST(FileTest, AppendModeKeepsEveryWriterWhole)
{
    TempDir dir;
    const std::string path = dir.write("journal.log", "start\n");
    // In append mode each write goes to the current end, even after SeekToBegin, so the two
    // handles' writes follow each other instead of overwriting.
    const UINT flags = CFile::modeWrite | CFile::modeAppend | CFile::modeCreate | CFile::modeNoTruncate;
    CFile first(path.c_str(), flags);
    CFile second(path.c_str(), flags);
    first.Write("one\n", 4);
    second.Write("two\n", 4);
    first.SeekToBegin();
    first.Write("three\n", 6);
    first.Close();
    second.Close();
    EXPECT_EQ(dir.read("journal.log"), "start\none\ntwo\nthree\n");
}

TEST(FileTest, RangeLocksThrowLockViolation)
{
    TempDir dir;
    const std::string path = dir.write("records.dat", "");
    CFile first(path.c_str(), CFile::modeReadWrite | CFile::shareDenyNone);
    CFile second(path.c_str(), CFile::modeReadWrite | CFile::shareDenyNone);

    // The first handle locks bytes 100 to 109 of an empty file; the second handle's one-byte lock
    // at 105 overlaps it.
    first.LockRange(100, 10);
    Failure failure = file_failure([&] { second.LockRange(105, 1); });
    EXPECT_EQ(failure.cause, CFileException::lockViolation);
    EXPECT_EQ(failure.os_error, LONG(ERROR_LOCK_VIOLATION));
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);

    // Unlocking a range this handle never locked also gives lockViolation, with ERROR_NOT_LOCKED
    // as the code.
    failure = file_failure([&] { second.UnlockRange(100, 10); });
    EXPECT_EQ(failure.cause, CFileException::lockViolation);
    EXPECT_EQ(failure.os_error, LONG(ERROR_NOT_LOCKED));

    // Once the first handle releases its range, the same lock succeeds.
    first.UnlockRange(100, 10);
    second.LockRange(105, 1);
}

TEST(FileTest, StatusTellsTimeSizeAndKind)
{
    TempDir dir;
    const std::string path = dir.write("Daten/Brief.txt", "12345");
    // utimensat takes the access time first and the modification time second.
    const timespec times[2] = {{1200000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const std::string read_only = dir.write("Daten/fest.txt", "");
    // Removing write permission makes GetStatus report readOnly.
    ASSERT_EQ(chmod(read_only.c_str(), 0444), 0);

    CFileStatus status;
    // The lookup succeeds despite the case difference, and m_szFullName keeps the case requested.
    ASSERT_TRUE(CFile::GetStatus(dir.file("DATEN/brief.TXT").c_str(), status));
    EXPECT_EQ(status.m_mtime.GetTime(), 1000000000);
    EXPECT_EQ(status.m_atime.GetTime(), 1200000000);
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_EQ(status.m_attribute, CFile::normal);
    EXPECT_STREQ(status.m_szFullName, (dir.path() + "/DATEN/brief.TXT").c_str());

    ASSERT_TRUE(CFile::GetStatus(dir.file("daten").c_str(), status));
    EXPECT_EQ(status.m_attribute, CFile::directory);
    ASSERT_TRUE(CFile::GetStatus(dir.file("daten/FEST.txt").c_str(), status));
    EXPECT_EQ(status.m_attribute, CFile::readOnly);
    EXPECT_FALSE(CFile::GetStatus(dir.file("daten/fehlt.txt").c_str(), status));

    CFileStatus change;
    // Only the modification time is set; the access time stays zero in change and is therefore
    // left alone.
    change.m_mtime = CTime(1500000000);
    CFile::SetStatus(dir.file("daten/BRIEF.txt").c_str(), change);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, 1500000000);
    EXPECT_EQ(info.st_atime, 1200000000); // a zero time is left alone
}

TEST(FileTest, RemoveDeletesOrThrows)
{
    TempDir dir;
    dir.write("Alt.txt", "x");
    // Removes the file through a differently cased name.
    CFile::Remove(dir.file("ALT.TXT").c_str());
    CFileStatus status;
    EXPECT_FALSE(CFile::GetStatus(dir.file("Alt.txt").c_str(), status));

    // A second removal throws fileNotFound carrying the name as requested.
    const Failure failure = file_failure([&] { CFile::Remove(dir.file("Alt.txt").c_str()); });
    EXPECT_EQ(failure.cause, CFileException::fileNotFound);
    EXPECT_EQ(failure.file_name, dir.file("Alt.txt"));
}

} // namespace file_test
} // namespace
