/*
 * Checks the Win32 file functions of the platform layer against a real POSIX file system. Each
 * test builds files in a TempDir, calls the Windows-style API (CreateFileA, ReadFile,
 * FindFirstFileA, CopyFileA, MoveFileExA and others), and checks both the return value and
 * GetLastError. It then cross-checks the outcome with POSIX calls such as stat, lstat and
 * directory_iterator. Requests often spell names in another case or with backslashes, which pins
 * down that existing entries are found without regard to case and that separators are translated.
 * The umask and current-directory tests set the old value back once their calls are done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/file_time.h"
#include "platform/win32/base/files.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace files_test {
using test_support::TempDir;

namespace {

// Shares reading and writing, passes no security attributes or template, and leaves access and
// disposition to the caller; a failure shows as INVALID_HANDLE_VALUE, with the reason in
// GetLastError.
HANDLE open_file(const std::string& path, DWORD access, DWORD disposition)
{
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The loop ends on a failed read as well as on a zero-byte read, so a read error mid-file returns
// the bytes gathered so far without reporting the failure.
std::string read_all(HANDLE file)
{
    std::string text;
    char buffer[7]; // small, so that reads end inside the file and at its end
    DWORD count = 0;
    while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0)
        text.append(buffer, count);
    return text;
}

// Lists entries under their stored spelling, sorted by byte value, so uppercase names precede
// lowercase ones: "Ordner", "Ziel.bin", "fifo", "socket". directory_iterator skips "." and "..",
// so tests can compare exact folder contents.
std::vector<std::string> names_in(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets access and modification time to the same instant; flags 0 makes utimensat follow a symbolic
// link to its target.
void set_mtime(const std::string& path, time_t seconds, long nanoseconds)
{
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

} // namespace

// Each disposition runs once against an absent file and once against an existing "File.txt", while
// the request spells "file.TXT". A match therefore shows the name was resolved without regard to
// case.
TEST(FilesTest, CreationDispositionsDecideOnExistingFiles)
{
    struct Case {
        DWORD disposition;
        bool exists_before;
        bool succeeds;
        DWORD error; // last error after the call
        const char* content_after;
    };
    // On success CREATE_ALWAYS and OPEN_ALWAYS still set ERROR_ALREADY_EXISTS when the file was
    // there. An empty content_after means a truncated or new file, and nullptr means no file may
    // exist afterwards.
    const Case cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.exists_before ? " existing" : " new"));
        // A fresh folder per row keeps the rows independent, since successful rows create or
        // truncate the file.
        TempDir dir;
        if (c.exists_before)
            dir.write("File.txt", "old");
        HANDLE file = open_file(dir.file("file.TXT"), GENERIC_READ | GENERIC_WRITE, c.disposition);
        // The last error is read straight after CreateFileA, before CloseHandle could overwrite
        // it.
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.succeeds);
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(file));
        }
        // The existing file is the one meant, whatever the case of the request.
        const std::vector<std::string> expected_names =
            c.content_after == nullptr ? std::vector<std::string>{}
                                       : std::vector<std::string>{c.exists_before ? "File.txt" : "file.TXT"};
        // Exactly one name is expected, which rules out a second file created in the request's
        // spelling beside the existing one.
        EXPECT_EQ(names_in(dir.path()), expected_names);
        if (c.content_after != nullptr) {
            EXPECT_EQ(dir.read(expected_names[0]), c.content_after);
        }
    }
}

// Writes 11 bytes, then seeks 5 back from the end: 11 - 5 = 6. The pointer lands after "hello ",
// and SetEndOfFile cuts the file to those 6 bytes.
TEST(FilesTest, ReadsWritesSeeksAndCuts)
{
    TempDir dir;
    HANDLE file = open_file(dir.file("data.bin"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &count, nullptr));
    EXPECT_EQ(count, 11u);

    LARGE_INTEGER distance{};
    LARGE_INTEGER position{};
    distance.QuadPart = -5;
    ASSERT_TRUE(SetFilePointerEx(file, distance, &position, FILE_END));
    EXPECT_EQ(position.QuadPart, 6);
    ASSERT_TRUE(SetEndOfFile(file));
    LARGE_INTEGER size{};
    ASSERT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 6);

    // From position 6, a move of -7 would reach -1, so the call must fail with ERROR_NEGATIVE_SEEK
    // instead of clamping to 0.
    distance.QuadPart = -7;
    EXPECT_FALSE(SetFilePointerEx(file, distance, &position, FILE_CURRENT));
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);

    distance.QuadPart = 0;
    ASSERT_TRUE(SetFilePointerEx(file, distance, nullptr, FILE_BEGIN));
    // With the 7-byte buffer, the 6 remaining bytes arrive in one short read, followed by a
    // zero-byte read that ends the loop.
    EXPECT_EQ(read_all(file), "hello ");
    // At the end a read succeeds with nothing.
    char byte = 0;
    EXPECT_TRUE(ReadFile(file, &byte, 1, &count, nullptr));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(dir.read("data.bin"), "hello ");

    // The value is stale after CloseHandle, and both calls must refuse it with
    // ERROR_INVALID_HANDLE.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ReadFile(file, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(FilesTest, AccessRightsLimitTheHandle)
{
    TempDir dir;
    dir.write("log.txt", "one\n");
    DWORD count = 0;
    char byte = 0;

    // A read-only handle refuses writing and truncating with ERROR_ACCESS_DENIED.
    HANDLE reader = open_file(dir.file("log.txt"), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(SetEndOfFile(reader));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(reader);

    // A write-only handle refuses reading the same way.
    HANDLE writer = open_file(dir.file("log.txt"), GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReadFile(writer, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(writer);

    // Append-only access puts every write at the end, wherever the pointer stands.
    HANDLE appender = open_file(dir.file("log.txt"), FILE_APPEND_DATA, OPEN_EXISTING);
    ASSERT_NE(appender, INVALID_HANDLE_VALUE);
    LARGE_INTEGER start{};
    // The pointer is moved to the start first. The final content "one\ntwo\n" shows the write
    // still went to the end.
    ASSERT_TRUE(SetFilePointerEx(appender, start, nullptr, FILE_BEGIN));
    ASSERT_TRUE(WriteFile(appender, "two\n", 4, &count, nullptr));
    CloseHandle(appender);
    EXPECT_EQ(dir.read("log.txt"), "one\ntwo\n");

    // A folder is no file.
    EXPECT_EQ(open_file(dir.path(), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    // Opening a folder as a file fails with ERROR_ACCESS_DENIED rather than a not-found code.
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// On Linux, /dev/full accepts opens but fails every write with ENOSPC. The test is skipped where
// the device is not writable.
TEST(FilesTest, AWriteThatCannotFinishReportsADiskFull)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    // The device path is given with backslashes, which the layer must turn into the POSIX path.
    HANDLE full = open_file("\\dev\\full", GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(full, INVALID_HANDLE_VALUE);
    // count starts at 99, so the check proves that a failed WriteFile sets it to 0.
    DWORD count = 99;
    EXPECT_FALSE(WriteFile(full, "data", 4, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(count, 0u);
    CloseHandle(full);
}

// The same three kinds of bad path go through six entry points. A missing last component should
// give ERROR_FILE_NOT_FOUND, and a missing or non-folder component on the way
// ERROR_PATH_NOT_FOUND.
TEST(FilesTest, MissingFileAndMissingFolderGiveDifferentErrors)
{
    TempDir dir;
    // The folder is stored as "Folder" but requested below as "folder", so every row also relies
    // on case-insensitive lookup.
    dir.write("Folder/file.txt", "x");
    const std::string missing_file = dir.file("folder\\absent.txt");
    const std::string missing_folder = dir.file("absent\\file.txt");
    const std::string file_as_folder = dir.file("folder\\file.txt\\inner.txt");

    struct Case {
        const char* call;
        std::string path;
        DWORD error;
    };
    // Two rows break the pattern: a search that matches nothing in an existing folder gives
    // ERROR_FILE_NOT_FOUND, and SetCurrentDirectoryA reports a missing folder as
    // ERROR_FILE_NOT_FOUND and a file as ERROR_DIRECTORY.
    const Case cases[] = {
        {"open", missing_file, ERROR_FILE_NOT_FOUND},
        {"open", missing_folder, ERROR_PATH_NOT_FOUND},
        {"open", file_as_folder, ERROR_PATH_NOT_FOUND},
        {"create", missing_folder, ERROR_PATH_NOT_FOUND},
        {"attributes", missing_file, ERROR_FILE_NOT_FOUND},
        {"attributes", missing_folder, ERROR_PATH_NOT_FOUND},
        {"delete", missing_file, ERROR_FILE_NOT_FOUND},
        {"delete", missing_folder, ERROR_PATH_NOT_FOUND},
        {"find", dir.file("folder\\*.doc"), ERROR_FILE_NOT_FOUND},
        {"find", dir.file("absent\\*"), ERROR_PATH_NOT_FOUND},
        {"chdir", dir.file("absent"), ERROR_FILE_NOT_FOUND},
        {"chdir", dir.file("folder\\file.txt"), ERROR_DIRECTORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.path);
        // Clearing the last error first makes sure the code checked afterwards comes from this
        // row's call.
        SetLastError(0);
        const std::string call = c.call;
        if (call == "open") {
            EXPECT_EQ(open_file(c.path, GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
        } else if (call == "create") {
            EXPECT_EQ(open_file(c.path, GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
        } else if (call == "attributes") {
            EXPECT_EQ(GetFileAttributesA(c.path.c_str()), INVALID_FILE_ATTRIBUTES);
        } else if (call == "delete") {
            EXPECT_FALSE(DeleteFileA(c.path.c_str()));
        } else if (call == "find") {
            WIN32_FIND_DATAA data;
            EXPECT_EQ(FindFirstFileA(c.path.c_str(), &data), INVALID_HANDLE_VALUE);
        } else {
            EXPECT_FALSE(SetCurrentDirectoryA(c.path.c_str()));
        }
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(FilesTest, AttributesTellFoldersAndReadOnlyFiles)
{
    TempDir dir;
    dir.write("Sub/normal.txt", "x");
    const std::string read_only = dir.write("locked.txt", "x");
    // Mode 0444 removes every write bit. Each expected value is compared exactly, so a read-only
    // file must carry no other attribute bits.
    ASSERT_EQ(chmod(read_only.c_str(), 0444), 0);

    EXPECT_EQ(GetFileAttributesA(dir.file("SUB").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA(dir.file("sub\\Normal.TXT").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA(dir.file("Locked.txt").c_str()), FILE_ATTRIBUTE_READONLY);
}

TEST(FilesTest, DeleteRemovesTheFileMeant)
{
    TempDir dir;
    dir.write("Alt.TXT", "x");
    // The request "alt.txt" must remove the stored "Alt.TXT".
    EXPECT_TRUE(DeleteFileA(dir.file("alt.txt").c_str()));
    EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(FilesTest, CopyKeepsContentAndTimeAndRespectsFailIfExists)
{
    TempDir dir;
    // 300000 bytes from a generator with the fixed seed 7 give the same content on every run.
    std::string content(300000, '\0'); // several rounds of the copy loop
    std::mt19937 random(7);
    for (char& byte : content)
        byte = char(random());
    const std::string source = dir.write("Quelle.bin", content);
    // The copy must carry both the seconds and the nanoseconds of the modification time.
    set_mtime(source, 1000000000, 123456789);
    const std::string existing = dir.write("Ziel.bin", "old");

    // The source is named "quelle.BIN" while stored as "Quelle.bin". TRUE means fail if the target
    // exists, and "Kopie.bin" does not exist, so the copy proceeds.
    ASSERT_TRUE(CopyFileA(dir.file("quelle.BIN").c_str(), dir.file("Kopie.bin").c_str(), TRUE));
    // cmp exits with 0 only when both files are byte-identical.
    EXPECT_EQ(test_support::run_tool({"cmp", source, dir.file("Kopie.bin")}).exit_status, 0);
    struct stat copied;
    ASSERT_EQ(stat(dir.file("Kopie.bin").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(copied.st_mtim.tv_nsec, 123456789);

    // The target name is found without regard to case, like every other name.
    EXPECT_FALSE(CopyFileA(source.c_str(), dir.file("ZIEL.BIN").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(test_support::read_file(existing), "old");

    // With FALSE, the existing "Ziel.bin" is overwritten under its own spelling, which the cmp
    // against the original path confirms.
    ASSERT_TRUE(CopyFileA(source.c_str(), dir.file("ZIEL.BIN").c_str(), FALSE));
    EXPECT_EQ(test_support::run_tool({"cmp", source, existing}).exit_status, 0);

    // A missing source gives ERROR_FILE_NOT_FOUND, while a missing folder on the target side gives
    // ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(CopyFileA(dir.file("fehlt.bin").c_str(), dir.file("neu.bin").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CopyFileA(source.c_str(), dir.file("fehlt\\neu.bin").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // No temporary file is left behind.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"Kopie.bin", "Quelle.bin", "Ziel.bin"}));
}

TEST(FilesTest, CopyTakesOnlyRegularFiles)
{
    // A folder, a FIFO, a bound socket and /dev/null are each offered as the source, and each must
    // be refused.
    TempDir dir;
    const std::string target = dir.write("Ziel.bin", "old");
    std::filesystem::create_directory(dir.file("Ordner"));
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // A socket file, as a running program leaves one; it stays bound while the test runs.
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socket_path = dir.file("socket");
    // strcpy needs the path plus its NUL to fit in sun_path; size < sizeof sun_path guarantees
    // that.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socket_path.c_str());
    // Binding is what creates the socket file in the folder.
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    // A FIFO without a writer would hold a blocking open for good; every row must return at once.
    for (const std::string& source : {dir.file("Ordner"), dir.file("fifo"), socket_path, std::string("/dev/null")}) {
        SCOPED_TRACE(source);
        // The last error is reset so the ERROR_ACCESS_DENIED must come from this CopyFileA.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(CopyFileA(source.c_str(), target.c_str(), FALSE));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        // A refused copy leaves the target's old bytes in place.
        EXPECT_EQ(test_support::read_file(target), "old");
    }
    close(listener);
    // close does not unlink the socket file, so it stays in the listing, and no stray temporary
    // names appear.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"Ordner", "Ziel.bin", "fifo", "socket"}));
}

TEST(FilesTest, FindMatchesPatternsWithoutRegardToCase)
{
    TempDir dir;
    dir.write("Brief.TXT", "12345");
    dir.write("brief2.txt", "");
    dir.write("Notiz", "");
    dir.write("a.b.c", "");
    dir.write("Gr\xC3\xB6\xC3\x9F" "e.txt", "");  // "Größe.txt"
    dir.write("\xE6\x97\xA5\xE6\x9C\xAC.txt", ""); // two CJK characters, outside cp1252
    // The folder "Sub" shows that folders are matched by the same patterns as files.
    std::filesystem::create_directory(dir.file("Sub"));

    struct Case {
        const char* pattern;
        std::vector<std::string> names; // cp1252, in the order returned
    };
    const std::vector<std::string> everything = {".", "..", "??.txt", "Brief.TXT", "Gr\xF6\xDF" "e.txt",
                                                 "Notiz", "Sub", "a.b.c", "brief2.txt"};
    // Expected names are cp1252 bytes in ascending byte order. UTF-8 "Größe" comes back as F6 DF,
    // and each of the two CJK characters becomes "?". "*.*" also matches dotless names such as
    // "Notiz". "BRIEF?.TXT" needs exactly one character at "?", so "Brief.TXT" is not matched. The
    // uppercase cp1252 letters in "GR\xD6\xDF*" match the lowercase stored name. ".*" yields only
    // "." and "..".
    const Case cases[] = {
        {"*", everything},
        {"*.*", everything},
        {"*.txt", {"??.txt", "Brief.TXT", "Gr\xF6\xDF" "e.txt", "brief2.txt"}},
        {"BRIEF?.TXT", {"brief2.txt"}},
        {"brief.txt", {"Brief.TXT"}},
        {"?OTIZ", {"Notiz"}},
        {"*.c", {"a.b.c"}},
        {"a*c", {"a.b.c"}},
        {"GR\xD6\xDF*", {"Gr\xF6\xDF" "e.txt"}},
        {".*", {".", ".."}},
        {"sub", {"Sub"}},
        {"x*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::vector<std::string> found;
        WIN32_FIND_DATAA data;
        // The pattern is joined to the folder with a backslash, the separator a Windows caller
        // would use.
        HANDLE search = FindFirstFileA((dir.path() + "\\" + c.pattern).c_str(), &data);
        // A pattern with no match returns INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND and
        // leaves found empty, as the "x*" row expects.
        if (search == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
        } else {
            do
                found.push_back(data.cFileName);
            while (FindNextFileA(search, &data));
            // The enumeration ends only when FindNextFileA fails with ERROR_NO_MORE_FILES.
            EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
            EXPECT_TRUE(FindClose(search));
        }
        EXPECT_EQ(found, c.names);
    }
}

TEST(FilesTest, FindFillsSizeAttributesAndTimes)
{
    TempDir dir;
    // 70000 bytes stay below 2^32, so nFileSizeHigh must be 0. The 500 ns part of the time becomes
    // 5 ticks of 100 ns.
    set_mtime(dir.write("Brief.txt", std::string(70000, 'x')), 1000000000, 500);
    std::filesystem::create_directory(dir.file("Sub"));

    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(dir.file("brief.*").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    EXPECT_STREQ(data.cFileName, "Brief.txt");
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.nFileSizeLow, 70000u);
    // 2001-09-09 01:46:40 UTC plus 500 ns, in 100 ns steps since 1601.
    const ULONGLONG write_time = (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32)
                                 | data.ftLastWriteTime.dwLowDateTime;
    // 1000000000 s is 10^16 ticks. Adding the 11644473600 s between 1601 and 1970 gives
    // 126444736000000000, and 500 ns adds 5.
    EXPECT_EQ(write_time, 126444736000000005ull);

    // A name without wildcards returns that entry itself, here a folder reached in another case.
    search = FindFirstFileA(dir.file("SUB").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
}

TEST(FilesTest, GetFileTimeReadsTheOpenFilesTimes)
{
    TempDir dir;
    const std::string path = dir.write("Brief.txt", "x");
    HANDLE file = open_file(path, GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The time is changed after the handle is opened, so GetFileTime must read the file's current
    // state rather than a snapshot taken at open.
    set_mtime(path, 1000000000, 500);

    FILETIME created{}, written{};
    ASSERT_TRUE(GetFileTime(file, &created, nullptr, &written));
    // 2001-09-09 01:46:40 UTC plus 500 ns, in 100 ns steps since 1601, read through the handle.
    EXPECT_EQ((ULONGLONG(written.dwHighDateTime) << 32) | written.dwLowDateTime, 126444736000000005ull);
    // The creation time is expected to equal the modification time.
    EXPECT_EQ((ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime, 126444736000000005ull);
    EXPECT_TRUE(CloseHandle(file));

    // Once closed, the handle is refused with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(GetFileTime(file, nullptr, nullptr, &written));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(FilesTest, CurrentDirectoryFollowsTheSizeProtocol)
{
    TempDir dir;
    dir.write("Daten/file.txt", "x");
    char previous[4096];
    ASSERT_GT(GetCurrentDirectoryA(sizeof previous, previous), 0u);

    ASSERT_TRUE(SetCurrentDirectoryA((dir.path() + "\\daten").c_str()));
    // The folder is requested as "\\daten" but reported with a slash and its stored spelling
    // "Daten".
    const std::string expected = dir.path() + "/Daten";
    const auto length = DWORD(expected.size());
    // Asking with size 0 returns the needed size, the length plus one for the NUL.
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), length + 1);

    std::vector<char> buffer(length + 1, '#');
    // A buffer one byte short again returns the needed size and writes nothing.
    EXPECT_EQ(GetCurrentDirectoryA(length, buffer.data()), length + 1);
    EXPECT_EQ(buffer[0], '#'); // untouched when too small
    // With enough room the call returns the length without the NUL.
    EXPECT_EQ(GetCurrentDirectoryA(length + 1, buffer.data()), length);
    EXPECT_EQ(std::string(buffer.data()), expected);

    // The relative name "FILE.TXT" is resolved against the new current directory and matches
    // "file.txt" without regard to case.
    HANDLE file = open_file("FILE.TXT", GENERIC_READ, OPEN_EXISTING);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    // The previous directory is set back so later tests see the process as before.
    ASSERT_TRUE(SetCurrentDirectoryA(previous));
}

TEST(FilesTest, ModuleFileNameIsTheRunningExecutable)
{
    // The expected path comes from the kernel's /proc/<pid>/exe link for this test process, read
    // by a separate Python process.
    const test_support::ToolResult python = test_support::run_tool(
        {"/usr/bin/python3", "-c", "import os, sys; print(os.readlink(f'/proc/{sys.argv[1]}/exe'), end='')",
         std::to_string(getpid())});
    ASSERT_EQ(python.exit_status, 0) << python.err;

    char name[4096];
    // The returned length excludes the NUL.
    const DWORD length = GetModuleFileNameA(nullptr, name, sizeof name);
    EXPECT_EQ(std::string(name, length), python.out);

    char short_buffer[5];
    // With a 5-byte buffer the call returns 5, sets ERROR_INSUFFICIENT_BUFFER and stores the first
    // 4 characters plus a NUL.
    EXPECT_EQ(GetModuleFileNameA(nullptr, short_buffer, sizeof short_buffer), sizeof short_buffer);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(short_buffer), python.out.substr(0, 4));
}

TEST(FilesTest, FullPathTakesOutDotsAndJoinsWithSlashes)
{
    char current[4096];
    const DWORD length = GetCurrentDirectoryA(sizeof current, current);
    ASSERT_GT(length, 0u);
    const std::string here(current, length);
    struct Case {
        const char* path;
        std::string expected;
    };
    // Backslashes become slashes, "." parts vanish, ".." drops the part before it, doubled and
    // trailing slashes go, and ".." at the root stays at "/". A relative path is joined to the
    // current directory, with "/" handled so that no "//Sub" arises.
    const Case cases[] = {
        {"\\Daten\\.\\Kunden\\..\\Liste.txt", "/Daten/Liste.txt"},
        {"/a//b/", "/a/b"},
        {"/..", "/"},
        {"Sub\\File.TXT", (here == "/" ? "" : here) + "/Sub/File.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::base::full_path(c.path), c.expected);
    }
}

TEST(FilesTest, CreateDirectoryMakesOneFolderAndRefusesTakenNames)
{
    TempDir dir;
    dir.write("Daten/file.txt", "x");
    // umask 027 clears group write and all other bits: 0777 & ~027 = 0750. It is restored right
    // after the call.
    const mode_t previous_mask = umask(027);
    EXPECT_TRUE(CreateDirectoryA(dir.file("pdf").c_str(), nullptr));
    umask(previous_mask);
    struct stat info {};
    ASSERT_EQ(stat(dir.file("pdf").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0750u) << "the umask decides the mode";

    struct Case {
        std::string path;
        DWORD error;
    };
    // Only one level is made, so a missing parent gives ERROR_PATH_NOT_FOUND. An existing folder
    // in any case, or an existing file, gives ERROR_ALREADY_EXISTS.
    const Case cases[] = {
        {dir.file("pdf"), ERROR_ALREADY_EXISTS},
        // A folder copied from Windows in another case is the same folder.
        {dir.file("daten"), ERROR_ALREADY_EXISTS},
        {dir.file("Daten/file.txt"), ERROR_ALREADY_EXISTS},
        {dir.file("absent/inner"), ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(CreateDirectoryA(c.path.c_str(), nullptr)) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
}

TEST(FilesTest, FifosSocketsAndDevicesAreReportedAsDevices)
{
    TempDir dir;
    dir.write("regular.rtf", "x");
    // A 0400 FIFO would also count as read-only, but the expected value is FILE_ATTRIBUTE_DEVICE
    // alone.
    ASSERT_EQ(mkfifo(dir.file("fifo.rtf").c_str(), 0400), 0); // read-only too: the kind wins
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socket_path = dir.file("socket.rtf");
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socket_path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    // "FIFO.rtf" must find the stored "fifo.rtf".
    EXPECT_EQ(GetFileAttributesA(dir.file("FIFO.rtf").c_str()), FILE_ATTRIBUTE_DEVICE);
    EXPECT_EQ(GetFileAttributesA(socket_path.c_str()), FILE_ATTRIBUTE_DEVICE);
    EXPECT_EQ(GetFileAttributesA("/dev/null"), FILE_ATTRIBUTE_DEVICE);

    std::vector<std::pair<std::string, DWORD>> found;
    WIN32_FIND_DATAA data {};
    HANDLE search = FindFirstFileA(dir.file("*.rtf").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do
        found.emplace_back(data.cFileName, data.dwFileAttributes);
    while (FindNextFileA(search, &data));
    FindClose(search);
    close(listener);
    // The search reports the same kinds as GetFileAttributesA, in byte order of the names.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, DWORD>>{{"fifo.rtf", FILE_ATTRIBUTE_DEVICE},
                                                                 {"regular.rtf", FILE_ATTRIBUTE_NORMAL},
                                                                 {"socket.rtf", FILE_ATTRIBUTE_DEVICE}}));
}

TEST(FilesTest, MoveReplacesOnlyWhenAskedAndKeepsNamesAndLinks)
{
    TempDir dir;
    dir.write("Daten/DATA.INI", "old");
    dir.write("Daten/kept.txt", "kept");
    dir.write("elsewhere/katalog.txt", "linked old");
    // "Daten/katalog.txt" is a symbolic link to "elsewhere/katalog.txt".
    ASSERT_EQ(symlink(dir.file("elsewhere/katalog.txt").c_str(), dir.file("Daten/katalog.txt").c_str()), 0);
    std::filesystem::create_directory(dir.file("Daten/ordner"));

    // Without the flag an existing name, in any case, is refused and both files stay.
    dir.write("new1", "new");
    // The lowercase "daten" names the folder "Daten"; flags 0 means no replacing.
    EXPECT_FALSE(MoveFileExA(dir.file("new1").c_str(), dir.file("daten/kept.txt").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(dir.read("Daten/kept.txt"), "kept");
    EXPECT_TRUE(MoveFileExA(dir.file("new1").c_str(), dir.file("daten/fresh.txt").c_str(), 0));
    EXPECT_EQ(dir.read("Daten/fresh.txt"), "new");

    // With it the file found without regard to case is replaced under its own spelling.
    dir.write("new2", "new data");
    // The replaced file keeps the spelling "DATA.INI". The final listing confirms no "data.ini"
    // appears beside it.
    EXPECT_TRUE(MoveFileExA(dir.file("new2").c_str(), dir.file("daten/data.ini").c_str(),
                            MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(dir.read("Daten/DATA.INI"), "new data");

    // A symbolic link stays a link; the file it points to takes the new bytes.
    dir.write("Daten/staged", "linked new");
    // Replacing through the link leaves the link in place and puts the new bytes into the file it
    // points to.
    EXPECT_TRUE(MoveFileExA(dir.file("Daten/staged").c_str(), dir.file("Daten/katalog.txt").c_str(),
                            MOVEFILE_REPLACE_EXISTING));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("Daten/katalog.txt")));
    EXPECT_EQ(dir.read("elsewhere/katalog.txt"), "linked new");

    struct Case {
        std::string from;
        std::string to;
        DWORD flags;
        DWORD error;
    };
    dir.write("new3", "x");
    // Replacing a folder gives ERROR_ACCESS_DENIED, the flag value 0x2 gives
    // ERROR_INVALID_PARAMETER, and missing source or target folders give the usual two not-found
    // codes.
    const Case cases[] = {
        {dir.file("new3"), dir.file("Daten/ordner"), MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
        {dir.file("new3"), dir.file("Daten/x"), 0x2, ERROR_INVALID_PARAMETER},
        {dir.file("absent"), dir.file("Daten/x"), 0, ERROR_FILE_NOT_FOUND},
        {dir.file("new3"), dir.file("absent/x"), 0, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(MoveFileExA(c.from.c_str(), c.to.c_str(), c.flags));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // "new3" is untouched after every failed move.
    EXPECT_EQ(dir.read("new3"), "x");
    EXPECT_EQ(names_in(dir.file("Daten")),
              (std::vector<std::string>{"DATA.INI", "fresh.txt", "katalog.txt", "kept.txt", "ordner"}));
}

TEST(FilesTest, HardLinkSharesTheBytesOfTheFileMeant)
{
    TempDir dir;
    dir.write("Daten/Brief.rtf", "body");
    dir.write("elsewhere/target.txt", "target");
    ASSERT_EQ(symlink(dir.file("elsewhere/target.txt").c_str(), dir.file("Daten/link.txt").c_str()), 0);

    // The new name comes first and the existing name second; the existing file is named in another
    // case.
    ASSERT_TRUE(CreateHardLinkA(dir.file("Daten/keep").c_str(), dir.file("daten/brief.RTF").c_str(), nullptr));
    struct stat original {};
    struct stat second {};
    ASSERT_EQ(stat(dir.file("Daten/Brief.rtf").c_str(), &original), 0);
    // lstat on the new name would show a link if one had been made; the same inode proves a hard
    // link.
    ASSERT_EQ(lstat(dir.file("Daten/keep").c_str(), &second), 0);
    EXPECT_EQ(original.st_ino, second.st_ino);

    // A link's second name is the file it points to, not another link.
    ASSERT_TRUE(CreateHardLinkA(dir.file("Daten/keep2").c_str(), dir.file("Daten/link.txt").c_str(), nullptr));
    // lstat reports a regular file, so the link was resolved to its target before linking.
    ASSERT_EQ(lstat(dir.file("Daten/keep2").c_str(), &second), 0);
    EXPECT_TRUE(S_ISREG(second.st_mode));
    EXPECT_EQ(dir.read("Daten/keep2"), "target");

    SetLastError(ERROR_SUCCESS);
    // "KEEP" collides with the existing "keep" without regard to case.
    EXPECT_FALSE(CreateHardLinkA(dir.file("Daten/KEEP").c_str(), dir.file("Daten/Brief.rtf").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateHardLinkA(dir.file("Daten/x").c_str(), dir.file("Daten/absent").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FilesTest, SyncFileSystemNeedsAnExistingFolder)
{
    TempDir dir;
    dir.write("Daten/a.txt", "x");
    // The folder is named "daten" while stored as "Daten". A missing name gives
    // ERROR_FILE_NOT_FOUND, and a file gives ERROR_DIRECTORY.
    EXPECT_TRUE(AfxSyncFileSystem(dir.file("daten").c_str()));
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(AfxSyncFileSystem(dir.file("absent").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(AfxSyncFileSystem(dir.file("Daten/a.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

} // namespace files_test
} // namespace
