#include "platform/win32/base/replace_file_contents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/profile.h"
#include "platform/win32/base/registry.h"
#include "tests/support/environment.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace {
namespace replace_file_contents_test {
namespace {

using test_support::read_file;
using test_support::TempDir;

/// The names in a folder: a save must leave no temporary file behind.
std::set<std::string> folder_names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(ReplaceFileContents, ReplacesTheWholeFileKeepingModeAndLinks)
{
    TempDir dir;
    const std::string existing = dir.write("data/existing.bin", std::string(5000, 'x'));
    chmod(existing.c_str(), 0640);
    const std::string binary("new\0bytes\r\n", 11);
    ASSERT_TRUE(AfxReplaceFileContents(existing.c_str(), binary));
    EXPECT_EQ(read_file(existing), binary);
    struct stat info {};
    ASSERT_EQ(stat(existing.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // Written through a Windows path; a missing file is created.
    ASSERT_TRUE(AfxReplaceFileContents((dir.path() + "\\data\\created.txt").c_str(), "created"));
    EXPECT_EQ(dir.read("data/created.txt"), "created");

    // A link stays a link; the file it points to gets the bytes.
    const std::string link = dir.file("data/link.bin");
    ASSERT_EQ(symlink("existing.bin", link.c_str()), 0);
    ASSERT_TRUE(AfxReplaceFileContents(link.c_str(), "through the link"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read_file(existing), "through the link");

    ASSERT_TRUE(AfxReplaceFileContents(existing.c_str(), ""));
    EXPECT_EQ(read_file(existing), "");
    EXPECT_EQ(folder_names(dir.file("data")), (std::set<std::string>{"created.txt", "existing.bin", "link.bin"}));
}

TEST(ReplaceFileContents, Failures)
{
    TempDir dir;
    const struct {
        const char* what;
        std::string path;
        bool null_name;
        DWORD error;
    } cases[] = {
        {"missing folder", dir.file("none/file.txt"), false, ERROR_PATH_NOT_FOUND},
        {"a folder as the file", dir.path(), false, ERROR_ACCESS_DENIED},
        {"no name", "", true, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_FALSE(AfxReplaceFileContents(c.null_name ? nullptr : c.path.c_str(), "bytes"));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_TRUE(folder_names(dir.path()).empty());
}

// The temporary copy's name does not grow with the file's, so every name the file system takes
// (255 bytes) can be written; a write that must create the file and fails leaves no file at all,
// not an empty one that a reader would take for empty content.
TEST(ReplaceFileContents, EveryNameTheFileSystemTakesAndNoEmptyFileAfterAFailure)
{
    TempDir dir;
    test_support::SmallDisk disk;
    const auto whole_file = [](const std::string& path) { return AfxReplaceFileContents(path.c_str(), "bytes") != FALSE; };
    const auto settings = [](const std::string& path) {
        return WritePrivateProfileStringA("Section", "Key", "bytes", path.c_str()) != FALSE;
    };
    const struct {
        const char* what;
        std::string path;
        std::function<bool(const std::string& path)> write;
        bool full_disk;
        bool written;
    } cases[] = {
        {"255-byte name", dir.file(std::string(255, 'n')), whole_file, false, true},
        {"255-byte settings name", dir.file(std::string(251, 's') + ".ini"), settings, false, true},
        {"256-byte name", dir.file(std::string(256, 'n')), whole_file, false, false},
        {"whole file on a full disk", disk.file("new.bin"), whole_file, true, false},
        {"settings on a full disk", disk.file("new.ini"), settings, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = std::filesystem::path(c.path).parent_path().string();
        std::set<std::string> expected = folder_names(folder);
        if (c.full_disk)
            disk.fill();
        const bool written = c.write(c.path);
        disk.free_space();
        EXPECT_EQ(written, c.written);
        if (c.written) {
            expected.insert(std::filesystem::path(c.path).filename().string());
            EXPECT_NE(read_file(c.path).find("bytes"), std::string::npos);
        }
        EXPECT_EQ(folder_names(folder), expected);
    }
}

// Every whole-file writer of the layer on a full disk: the call fails with ERROR_DISK_FULL and
// the file keeps its previous bytes; once space is back the same call succeeds.
TEST(ReplaceFileContents, FullDiskLeavesEveryWholeFileAsItWas)
{
    test_support::SmallDisk disk;
    test_support::ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", disk.path().c_str());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);

    // Values long enough that a partial write would show.
    const std::string old_value(3000, 'o');
    const std::string new_value(6000, 'n');
    const std::string settings = disk.file("settings.ini");
    const std::string whole = disk.file("whole.bin");
    const struct {
        const char* what;
        std::string file;
        std::function<DWORD(const std::string& value)> write; ///< the Win32 error, or 0
    } cases[] = {
        {"settings", settings,
         [&](const std::string& value) -> DWORD {
             return WritePrivateProfileStringA("Section", "Key", value.c_str(), settings.c_str()) ? ERROR_SUCCESS
                                                                                                 : GetLastError();
         }},
        {"registry", disk.file("Ostrevi/registry.txt"),
         [&](const std::string& value) -> DWORD {
             return DWORD(RegSetValueExA(key, "Value", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                         DWORD(value.size() + 1)));
         }},
        {"whole file", whole,
         [&](const std::string& value) -> DWORD {
             return AfxReplaceFileContents(whole.c_str(), value) ? ERROR_SUCCESS : GetLastError();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.write(old_value), ERROR_SUCCESS);
        test_support::expect_full_disk_keeps_file(disk, c.file, [&] {
            const DWORD error = c.write(new_value);
            if (error != ERROR_SUCCESS) {
                EXPECT_EQ(error, ERROR_DISK_FULL);
            }
            return error == ERROR_SUCCESS;
        });
    }
    RegCloseKey(key);
}

} // namespace

} // namespace replace_file_contents_test
} // namespace
