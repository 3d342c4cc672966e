/*
 * Table tests for splitting a path and adding a trailing separator. Both slash kinds separate, a
 * drive colon separates only when the path has no slash, and a path that ends in a separator or
 * has none at all comes back whole from both split helpers.
 */
#include <gtest/gtest.h>

#include "framework/base/file_paths.h"

namespace {
namespace file_paths_test {
TEST(FilePathsTest, SplitsAtTheLastSeparatorOfAnyKind)
{
    struct Case {
        const char* path;
        const char* file_name;
        const char* folder;
    };
    // "name.txt" has no separator, so both parts are the whole path, and "" gives "" for both.
    const Case cases[] = {
        {"a/b\\c.txt", "c.txt", "a/b\\"},
        {"a\\b/c.txt", "c.txt", "a\\b/"},
        {"C:x.txt", "x.txt", "C:"},
        {"C:\\dir:odd\\x.txt", "x.txt", "C:\\dir:odd\\"}, // ":" counts only without a slash
        {"dir\\", "dir\\", "dir\\"},                      // separator last: a folder already
        {"dir/", "dir/", "dir/"},
        {"name.txt", "name.txt", "name.txt"},
        {"", "", ""},
        {"/x", "x", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(GetFileNamePart(c.path), c.file_name);
        EXPECT_STREQ(GetFolderPart(c.path), c.folder);
    }
}

TEST(FilePathsTest, AddsTheSeparatorOfThisPlatformOnlyWhenMissing)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // The appended separator is '/', as "C:" becoming "C:/" shows; a path that already ends in
    // either kind is kept, and an empty path stays empty.
    const Case cases[] = {
        {"", ""},
        {"/home/dir", "/home/dir/"},
        {"C:/dir/", "C:/dir/"},
        {"C:\\dir\\", "C:\\dir\\"},
        {"C:", "C:/"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(AddTrailingBackslash(c.path), c.expected) << c.path;
}

} // namespace file_paths_test
} // namespace
