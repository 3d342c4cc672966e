/*
 * Checks several system helpers in one test. These are the mapping from an OS major/minor version
 * pair to a small code, the reported version, the computer name against the output of the hostname
 * tool, file deletion, and which targets ShellOpen accepts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "framework/base/computer_name.h"
#include "framework/base/system_helpers.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace system_helpers_test {
TEST(SystemHelpersTest, VersionComputerNameAndFiles)
{
    struct Case {
        DWORD major, minor;
        int code;
    };
    // Each entry is major, minor and expected code; for example 6.1 gives 7, while 6.2 and 6.3
    // both give 8.
    const Case cases[] = {{4, 10, 4}, {5, 0, 4}, {5, 1, 5}, {5, 2, 5}, {6, 0, 6},
                          {6, 1, 7},  {6, 2, 8}, {6, 3, 8}, {7, 0, 10}, {10, 0, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(WindowsVersionCode(c.major, c.minor), c.code) << c.major << "." << c.minor;
    EXPECT_EQ(GetWindowsVersion(), 10);

    // The host name before its first dot, upper case, at most 15 characters.
    const test_support::ToolResult hostname = test_support::run_tool({"hostname"});
    ASSERT_EQ(hostname.exit_status, 0);
    // find_first_of returns npos when the output has neither a dot nor a newline, and substr then
    // keeps the whole output.
    std::string expected = hostname.out.substr(0, hostname.out.find_first_of(".\n"));
    std::transform(expected.begin(), expected.end(), expected.begin(), [](unsigned char c) { return std::toupper(c); });
    expected.resize(std::min<size_t>(expected.size(), 15));
    if (expected.empty())
        expected = "LOCALHOST";
    EXPECT_EQ(std::string(GetComputerNameString()), expected);

    test_support::TempDir folder;
    const std::string file = folder.write("weg.txt", "x");
    EXPECT_TRUE(DeleteFileSafe(file.c_str()));
    EXPECT_TRUE(folder.read("weg.txt").empty());
    // Deleting a file that is already gone returns false.
    EXPECT_FALSE(DeleteFileSafe(file.c_str()));

    // Only existing paths and web addresses are opened.
    EXPECT_FALSE(ShellOpen(folder.file("fehlt.pdf").c_str()));
    EXPECT_FALSE(ShellOpen("ftp://example.org/datei"));
}

} // namespace system_helpers_test
} // namespace
