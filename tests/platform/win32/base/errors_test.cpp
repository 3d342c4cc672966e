#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/win32/windows.h"
#include "tests/platform/win32/base/user_locale.h"
#include "tests/support/environment.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {
namespace errors_test {
namespace {

using test_support::to_hex;

constexpr DWORD k_system_text = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

/// FormatMessageA's text for a code, through a caller's buffer.
std::string system_text(DWORD code)
{
    char buffer[512];
    const DWORD length = FormatMessageA(k_system_text, nullptr, code, 0, buffer, sizeof buffer, nullptr);
    return std::string(buffer, length);
}

struct Mapping {
    int error;
    DWORD code;
};

// The codes a failing call reports, and the texts FormatMessageA gives for them: the C library's
// text of the same errno, in the user's language, with CR LF.
const Mapping k_mappings[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND}, {EACCES, ERROR_ACCESS_DENIED}, {ENOSPC, ERROR_DISK_FULL},
    {EROFS, ERROR_WRITE_PROTECT},   {EEXIST, ERROR_FILE_EXISTS},   {EAGAIN, ERROR_LOCK_VIOLATION},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
};

std::vector<std::string> errno_args()
{
    std::vector<std::string> args;
    for (const Mapping& mapping : k_mappings)
        args.push_back(std::to_string(mapping.error));
    return args;
}

TEST(Errors, ErrnoMapsToWindowsCodes)
{
    const Mapping rows[] = {
        {EACCES, ERROR_ACCESS_DENIED},     {EPERM, ERROR_ACCESS_DENIED},   {EISDIR, ERROR_ACCESS_DENIED},
        {ENOSPC, ERROR_DISK_FULL},         {EDQUOT, ERROR_DISK_FULL},      {EROFS, ERROR_WRITE_PROTECT},
        {EEXIST, ERROR_FILE_EXISTS},       {ENOTDIR, ERROR_PATH_NOT_FOUND}, {EAGAIN, ERROR_LOCK_VIOLATION},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},  {EXDEV, ERROR_NOT_SAME_DEVICE}, {EBADF, ERROR_INVALID_HANDLE},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES}, {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {EINVAL, ERROR_INVALID_PARAMETER}, {0, ERROR_SUCCESS},
    };
    for (const Mapping& row : rows) {
        SCOPED_TRACE(row.error);
        EXPECT_EQ(platform::base::win32_error_from_errno(row.error), row.code);
        SetLastError(12345);
        EXPECT_EQ(platform::base::fail_errno_value(row.error), FALSE);
        EXPECT_EQ(GetLastError(), row.code);
    }
}

// ENOENT from real calls: a missing last component is a missing file, a missing or non-folder
// component on the way is a missing path.
TEST(Errors, MissingFileVersusMissingFolder)
{
    test_support::TempDir dir;
    dir.write("folder/file.txt", "x");
    struct Case {
        std::string path;
        DWORD code;
    };
    const Case cases[] = {
        {dir.file("folder/missing.txt"), ERROR_FILE_NOT_FOUND},
        {dir.file("missing/file.txt"), ERROR_PATH_NOT_FOUND},
        {dir.file("missing/deeper/file.txt"), ERROR_PATH_NOT_FOUND},
        {dir.file("folder/file.txt/below"), ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_LT(open(c.path.c_str(), O_RDONLY), 0);
        EXPECT_EQ(platform::base::fail_errno(c.path.c_str()), FALSE);
        EXPECT_EQ(GetLastError(), c.code);
    }
}

TEST(Errors, LastErrorIsPerThread)
{
    SetLastError(ERROR_ACCESS_DENIED);
    DWORD seen_by_other = 1;
    std::thread other([&] {
        seen_by_other = GetLastError();
        SetLastError(ERROR_DISK_FULL);
    });
    other.join();
    EXPECT_EQ(seen_by_other, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(Errors, FormatMessageGivesTheCLibraryTextWithCrLf)
{
    const std::string expected = test_support::oracle_output("strerror.py", errno_args());
    std::string lines;
    for (const Mapping& mapping : k_mappings) {
        const std::string text = system_text(mapping.code);
        ASSERT_GE(text.size(), 3u) << mapping.code;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        lines += to_hex(text) + "\n";
    }
    EXPECT_EQ(lines, expected);
}

TEST(Errors, FormatMessageInTheUsersLanguage)
{
    test_support::ScopedUserLocale german("de_DE");
    if (!german.active())
        GTEST_SKIP() << "de_DE cannot be compiled here";
    const std::string expected = test_support::oracle_output("strerror.py", errno_args());

    test_support::ScopedLeakCheckPause pause;
    std::string lines;
    for (const Mapping& mapping : k_mappings)
        lines += to_hex(system_text(mapping.code)) + "\n";
    EXPECT_EQ(lines, expected);
    // The disk-full text has umlauts, which arrive as cp1252 bytes.
    EXPECT_NE(system_text(ERROR_DISK_FULL).find('\xE4'), std::string::npos) << system_text(ERROR_DISK_FULL);

    // The layer's environment names the language, not the C library's, which still says German;
    // a locale that is not installed gives the untranslated text.
    for (const char* name : {"C", "xx_NOWHERE.UTF-8"}) {
        test_support::ScopedEnvironment environment;
        environment.set("LC_ALL", name);
        EXPECT_EQ(system_text(ERROR_DISK_FULL), std::string(std::strerror(ENOSPC)) + "\r\n") << name;
    }
}

TEST(Errors, FormatMessageBuffers)
{
    const std::string text = system_text(ERROR_ACCESS_DENIED);

    // An allocated buffer holds the same text, at least nSize bytes, and goes back with LocalFree.
    char* allocated = nullptr;
    DWORD length = FormatMessageA(k_system_text | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_ACCESS_DENIED, 0,
                                  reinterpret_cast<LPSTR>(&allocated), 400, nullptr);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(std::string(allocated, length), text);
    EXPECT_EQ(allocated[length], '\0');
    allocated[399] = 'x'; // within the requested minimum
    EXPECT_EQ(LocalFree(allocated), nullptr);

    // A buffer one byte too short for the NUL fails.
    std::string buffer(text.size(), '\0');
    SetLastError(0);
    EXPECT_EQ(FormatMessageA(k_system_text, nullptr, ERROR_ACCESS_DENIED, 0, buffer.data(), DWORD(buffer.size()),
                             nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    // A code without text gives 0, also when allocating (and then allocates nothing).
    allocated = nullptr;
    EXPECT_EQ(FormatMessageA(k_system_text | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, 0x2F0F0, 0,
                             reinterpret_cast<LPSTR>(&allocated), 0, nullptr),
              0u);
    EXPECT_EQ(allocated, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
}

} // namespace

} // namespace errors_test
} // namespace
