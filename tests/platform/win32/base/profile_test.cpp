/*
 * Tests the emulated `GetPrivateProfileStringA` and `WritePrivateProfileStringA` on INI files.
 * Reads are checked against a table of parsing rules. Writes are checked byte for byte and also
 * through Python's `configparser`, reached via an oracle script. Further tests cover how a write
 * replaces the file by rename and what input it refuses. Locking is checked against an OFD lock
 * and a parallel writer process. The last tests check that a kept copy of a file is dropped after
 * any change, and that an over-long line is reported once. `read_value` and `write_busy` come from
 * the shared `profile_writes.h` helpers.
 */
#include "platform/win32/base/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/win32/base/errors.h"
#include "tests/platform/win32/base/profile_writes.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace profile_test_cases {
namespace {

using test_support::TempDir;
using test_support::to_hex;
using profile_test::read_value;
using profile_test::write_busy;

/// What Python's configparser finds in a file: "section key value" lines, each part in hex.
std::string configparser_entries(const std::string& path)
{
    // The oracle prints one line per entry in the order `configparser` finds them. `entry` below
    // builds the same format for the expected text.
    return test_support::oracle_output("ini_entries.py", {path});
}

std::string entry(std::string_view section, std::string_view key, std::string_view value)
{
    // Hex keeps cp1252 bytes, blanks and empty values comparable byte for byte.
    return to_hex(section) + " " + to_hex(key) + " " + to_hex(value) + "\n";
}

/// Longer than the file system's clock tick: a file older than this at its first read is kept for
/// the reads after it, so that the next read meets the kept copy.
constexpr auto kPastTheClockTick = std::chrono::milliseconds(50);

ino_t inode_of(const std::string& path)
{
    struct stat status {};
    // Gives 0 when the file cannot be stat'ed. Comparing inodes tells a rename over the file from
    // a write in place.
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(ProfileTest, ReadsByTheReadingRules)
{
    struct Case {
        const char* what;
        const char* file; ///< nullptr: no file at all
        const char* section;
        const char* key;
        const char* default_value;
        DWORD size;
        const char* expected;
        bool found;
    };
    // `found` false means an `ERROR_FILE_NOT_FOUND` error even when the file exists but the
    // section or key does not. With size 4, "abcdef" comes back as "abc" plus its terminator, and
    // the call returns 3.
    const Case cases[] = {
        {"missing file gives the default without trailing blanks", nullptr, "Sec", "Key", "fallback \t ", 64, "fallback", false},
        {"missing section", "[Other]\r\nKey=v\r\n", "Sec", "Key", "fallback", 64, "fallback", false},
        {"missing key", "[Sec]\r\nOther=v\r\n", "Sec", "Key", "fallback", 64, "fallback", false},
        {"NULL default", "[Sec]\r\n", "Sec", "Key", nullptr, 64, "", false},
        {"existing empty value", "[Sec]\r\nKey=\r\n", "Sec", "Key", "fallback", 64, "", true},
        {"value of blanks", "[Sec]\r\nKey= \t \r\n", "Sec", "Key", "fallback", 64, "", true},
        {"names trimmed and case-blind", "  [ sEC ] \r\n\t kEY  =  two  words \t\r\n", " Sec ", "Key ", "", 64, "two  words", true},
        {"cp1252 letters fold", "[\xC4rger]\r\n\xDC" "ber=x\r\n", "\xE4RGER", "\xFC" "BER", "", 64, "x", true},
        {"double quotes removed", "[Sec]\r\nKey= \"  quoted  \" \r\n", "Sec", "Key", "", 64, "  quoted  ", true},
        {"single quotes removed", "[Sec]\r\nKey='x'\r\n", "Sec", "Key", "", 64, "x", true},
        {"only one pair removed", "[Sec]\r\nKey=\"\"x\"\"\r\n", "Sec", "Key", "", 64, "\"x\"", true},
        {"unlike quotes kept", "[Sec]\r\nKey=\"x'\r\n", "Sec", "Key", "", 64, "\"x'", true},
        {"a lone quote kept", "[Sec]\r\nKey=\"\r\n", "Sec", "Key", "", 64, "\"", true},
        {"comment lines skipped", "[Sec]\r\n;Key=comment\r\n  ; Key=indented\r\nKey=v\r\n", "Sec", "Key", "", 64, "v", true},
        {"first section wins", "[Sec]\r\nA=1\r\n[sec]\r\nKey=second\r\n", "Sec", "Key", "fallback", 64, "fallback", false},
        {"first key wins", "[Sec]\r\nKey=first\r\nKEY=second\r\n", "Sec", "Key", "", 64, "first", true},
        {"LF line ends", "[Sec]\nA=1\nKey=lf\n", "Sec", "Key", "", 64, "lf", true},
        {"last line without line end", "[Sec]\r\nA=1\nKey=last", "Sec", "Key", "", 64, "last", true},
        {"keys before any section belong to none", "Key=x\r\n[Sec]\r\n", "Sec", "Key", "fallback", 64, "fallback", false},
        {"a line without = is no key", "[Sec]\r\nKey\r\n", "Sec", "Key", "fallback", 64, "fallback", false},
        {"text after the bracket ignored", "[Sec] ; note\r\nKey=v\r\n", "Sec", "Key", "", 64, "v", true},
        {"value keeps later =", "[Sec]\r\nKey=a=b\r\n", "Sec", "Key", "", 64, "a=b", true},
        {"value cut to the buffer", "[Sec]\r\nKey=abcdef\r\n", "Sec", "Key", "", 4, "abc", true},
        {"default cut to the buffer", nullptr, "Sec", "Key", "abcdef", 3, "ab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string path = c.file != nullptr ? dir.write("test.ini", c.file) : dir.file("test.ini");
        char value[64];
        // Unwritten bytes read as '#', so a missing terminator or a wrong copy shows up in the
        // comparison. `c.size` never exceeds the 64-byte buffer.
        std::memset(value, '#', sizeof value);
        DWORD copied = GetPrivateProfileStringA(c.section, c.key, c.default_value, value, c.size, path.c_str());
        EXPECT_STREQ(value, c.expected);
        // The count excludes the terminating NUL.
        EXPECT_EQ(copied, std::strlen(c.expected));
        EXPECT_EQ(GetLastError(), c.found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    }
}

TEST(ProfileTest, WrittenFilesReadBackThroughConfigparser)
{
    TempDir dir;
    std::string path = dir.file("settings.ini");
    struct Write {
        const char* section;
        const char* key;
        const char* value;
    };
    // Writes run in order and each sees the file the previous one left. "general" lands in the
    // existing "General", and "name" replaces "Name" in place, keeping its spelling and position.
    const Write writes[] = {
        {"General", "Name", "M\xFCller"},
        {"General", "Path", "C:\\Daten\\a=b.txt"},
        {"Window", "Left", "10"},
        {"general", "Count", "3"},       // the existing section, in another case
        {"General", "name", "M\xFCller & S\xF6hne"}, // replaces the value in place
        {"Window", "Top", "20"},
        {"Window", "Left", nullptr},     // deletes
        {"Window", "Absent", nullptr},   // deletes nothing
        {"Empty", "Value", ""},
        {"General", "Comment", "; not a comment"},
    };
    for (const Write& w : writes)
        ASSERT_TRUE(WritePrivateProfileStringA(w.section, w.key, w.value, path.c_str())) << w.key;

    // Sections appear in the order they were first made and keys in the order they were added. The
    // deleted "Left" is gone, and "Comment" keeps its leading ';' as part of the value.
    EXPECT_EQ(configparser_entries(path),
              entry("General", "Name", "M\xFCller & S\xF6hne") + entry("General", "Path", "C:\\Daten\\a=b.txt")
                  + entry("General", "Count", "3") + entry("General", "Comment", "; not a comment")
                  + entry("Window", "Top", "20") + entry("Empty", "Value", ""));
    EXPECT_EQ(read_value(path, "general", "PATH"), "C:\\Daten\\a=b.txt");

    std::string bytes = dir.read("settings.ini");
    // Every line the writer created must end in CR LF, and the file must end with a line end.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
    }
    EXPECT_EQ(bytes.back(), '\n');
}

TEST(ProfileTest, ChangesOnlyTheBytesOfTheChange)
{
    // The file mixes LF and CR LF line ends, holds comments and a blank line, has an empty
    // section, and leaves its last line unterminated. Each case starts again from this text.
    const std::string original =
        "; leading comment\r\n"
        "[Alpha]\n"
        "  Key = old value  \r\n"
        "Other=1\n"
        "\r\n"
        "; about Empty\r\n"
        "[Empty]\r\n"
        "; inside Empty\r\n"
        "[Beta]\r\n"
        "X=1";
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
        std::string expected;
    };
    // A replaced value keeps the blanks around it ("  Key = new  "). A new key goes right after
    // the section's last key, or right after a header with no keys, and before any comment that
    // follows. A new line always ends in CR LF. An unterminated last line gets CR LF before the
    // addition, and a new section is appended after a blank line. A deleted key loses its whole
    // line, including its LF.
    const Case cases[] = {
        {"value replaced in place", "alpha", "KEY", "new",
         "; leading comment\r\n[Alpha]\n  Key = new  \r\nOther=1\n\r\n; about Empty\r\n[Empty]\r\n; inside Empty\r\n"
         "[Beta]\r\nX=1"},
        {"key added after the section's last key", "Alpha", "Added", "a",
         "; leading comment\r\n[Alpha]\n  Key = old value  \r\nOther=1\nAdded=a\r\n\r\n; about Empty\r\n[Empty]\r\n"
         "; inside Empty\r\n[Beta]\r\nX=1"},
        {"key added below a header without keys", "Empty", "K", "v",
         "; leading comment\r\n[Alpha]\n  Key = old value  \r\nOther=1\n\r\n; about Empty\r\n[Empty]\r\nK=v\r\n"
         "; inside Empty\r\n[Beta]\r\nX=1"},
        {"unterminated last line completed", "Beta", "Y", "2",
         "; leading comment\r\n[Alpha]\n  Key = old value  \r\nOther=1\n\r\n; about Empty\r\n[Empty]\r\n"
         "; inside Empty\r\n[Beta]\r\nX=1\r\nY=2\r\n"},
        {"section appended at the end", "Gamma", "K", "v", original + "\r\n[Gamma]\r\nK=v\r\n"},
        {"key deleted", "ALPHA", "other", nullptr,
         "; leading comment\r\n[Alpha]\n  Key = old value  \r\n\r\n; about Empty\r\n[Empty]\r\n; inside Empty\r\n"
         "[Beta]\r\nX=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string path = dir.write("test.ini", original);
        EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, path.c_str()));
        EXPECT_EQ(dir.read("test.ini"), c.expected);
    }
}

TEST(ProfileTest, DeletingWhatIsNotThereTouchesNothing)
{
    TempDir dir;
    std::string missing = dir.file("missing.ini");
    // Deleting from a missing file reports success without creating the file.
    EXPECT_TRUE(WritePrivateProfileStringA("Sec", "Key", nullptr, missing.c_str()));
    EXPECT_FALSE(std::filesystem::exists(missing));

    std::string path = dir.write("test.ini", "[Sec]\r\nKey=v\r\n");
    ino_t before = inode_of(path);
    EXPECT_TRUE(WritePrivateProfileStringA("Sec", "Other", nullptr, path.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("Nowhere", "Key", nullptr, path.c_str()));
    // A delete that matches nothing must not rewrite the file, so the inode stays the same.
    EXPECT_EQ(inode_of(path), before) << "the file was rewritten";
    EXPECT_EQ(dir.read("test.ini"), "[Sec]\r\nKey=v\r\n");
}

TEST(ProfileTest, WritesReplaceTheFileKeepingItsModeAndName)
{
    TempDir dir;
    std::string path = dir.write("Data.INI", "[Sec]\r\nKey=v\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ino_t before = inode_of(path);

    // The lowercase name resolves to the existing "Data.INI" and writes it, rather than creating a
    // second file.
    EXPECT_TRUE(WritePrivateProfileStringA("Sec", "Key", "w", dir.file("data.ini").c_str()));
    EXPECT_EQ(dir.read("Data.INI"), "[Sec]\r\nKey=w\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("data.ini")));
    // A new inode shows the new text was renamed over the old file. The mode 0640 is carried over,
    // and the single directory entry shows no temporary file was left behind.
    EXPECT_NE(inode_of(path), before) << "written in place instead of renamed over";
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(dir.path()), {}).size(), 1u)
        << "a temporary file was left behind";

    SetLastError(0);
    // A missing folder gives `ERROR_PATH_NOT_FOUND` and is not created.
    EXPECT_FALSE(WritePrivateProfileStringA("Sec", "Key", "v", dir.file("no folder/test.ini").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(dir.file("no folder")));
}

TEST(ProfileTest, RefusesTextThatWouldChangeTheStructure)
{
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
    };
    // Each case could add or break a line, section or key if written. All are refused with
    // `ERROR_INVALID_PARAMETER` before the file changes, including a delete with a bad key.
    const Case cases[] = {
        {"CR LF in the section", "Sec\r\nKey=x", "Other", "v"},
        {"LF in the key", "Sec", "Ke\ny", "v"},
        {"line break in the value", "Sec", "Key", "v\r\n[Admin]"},
        {"lone CR in the value", "Sec", "Key", "v\rw"},
        {"= in the key", "Sec", "Ke=y", "v"},
        {"key starting with [", "Sec", "[Key", "v"},
        {"key starting with ; after blanks", "Sec", "  ;Key", "v"},
        {"] in the section", "Se]c", "Key", "v"},
        {"= in the key of a delete", "Sec", "Ke=y", nullptr},
        {"NULL section", nullptr, "Key", "v"},
        {"NULL key", "Sec", nullptr, "v"},
    };
    TempDir dir;
    const std::string original = "[Sec]\r\nKey=old\r\n";
    std::string path = dir.write("test.ini", original);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, path.c_str()));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(dir.read("test.ini"), original);
    }
}

TEST(ProfileTest, GivesUpWhenAnotherWriterKeepsTheLock)
{
    TempDir dir;
    const std::string original = "[Sec]\r\nKey=old\r\n";
    std::string path = dir.write("test.ini", original);
    // A second open file description conflicts like another process would.
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // `l_start` 0 and `l_len` 0 lock the whole file, however long it grows.
    ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);

    SetLastError(0);
    // The writer fails at once with `ERROR_LOCK_VIOLATION` instead of waiting for the lock.
    EXPECT_FALSE(WritePrivateProfileStringA("Sec", "Key", "new", path.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    EXPECT_EQ(dir.read("test.ini"), original);
    EXPECT_EQ(read_value(path, "Sec", "Key"), "old") << "readers take no lock";
    close(fd);
}

TEST(ProfileTest, ParallelWritersLoseNothing)
{
    TempDir dir;
    std::string path = dir.file("shared.ini");
    std::atomic<bool> child_done = false;
    test_support::ToolResult child;
    std::thread runner([&] {
        child = test_support::run_tool({PROFILE_WRITER, path});
        child_done = true;
    });
    // Waits until the child's first key shows up, or the child has finished, so that the parent's
    // 200 writes overlap the child's.
    while (!child_done && read_value(path, "Shared", "child_0") == "<missing>")
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int failures = 0;
    for (int i = 0; i < 200; ++i) {
        if (!write_busy("Shared", "parent_" + std::to_string(i), "p", path))
            ++failures;
    }
    runner.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(child.exit_status, 0) << child.out << child.err;

    // Every parent and child key must appear, and 400 entry lines mean no extra or duplicated
    // ones.
    std::string entries = configparser_entries(path);
    for (const char* writer : {"parent_", "child_"}) {
        for (int i = 0; i < 200; ++i) {
            std::string key = writer + std::to_string(i);
            EXPECT_NE(entries.find(" " + to_hex(key) + " "), std::string::npos) << key << " is lost";
        }
    }
    EXPECT_EQ(std::count(entries.begin(), entries.end(), '\n'), 400);
}

TEST(ProfileTest, EveryChangeIsSeenByTheNextRead)
{
    // The new text has the old one's size, so that only the inode or the file's times can tell.
    constexpr char kNewText[] = "[Sec]\r\nKey=new\r\n";
    struct Case {
        const char* what;
        std::vector<std::string> shell_command; ///< run by sh with the file as $1; empty: this process writes
    };
    const Case cases[] = {
        {"this process's write", {}},
        {"another process writes in place", {"printf '%s' \"$2\" > \"$1\""}},
        {"another process renames a new file over it", {"printf '%s' \"$2\" > \"$1.new\" && mv \"$1.new\" \"$1\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string path = dir.write("test.ini", "[Sec]\r\nKey=old\r\n");
        // The file is aged past the clock tick, so the first read keeps a copy and the second read
        // uses it.
        std::this_thread::sleep_for(kPastTheClockTick);
        EXPECT_EQ(read_value(path, "Sec", "Key"), "old");
        EXPECT_EQ(read_value(path, "Sec", "Key"), "old");
        if (c.shell_command.empty()) {
            EXPECT_TRUE(WritePrivateProfileStringA("Sec", "Key", "new", path.c_str()));
        } else {
            // `sh -c` takes the word after the script as `$0`, so the path becomes `$1` and the
            // new text `$2`.
            test_support::ToolResult writer = test_support::run_tool({"sh", "-c", c.shell_command[0], "sh", path, kNewText});
            ASSERT_EQ(writer.exit_status, 0) << writer.err;
        }
        ASSERT_EQ(dir.read("test.ini"), kNewText);
        // The next read must see "new" in all three cases: this process's own write, a rewrite in
        // place by another process, and a rename over the file.
        EXPECT_EQ(read_value(path, "Sec", "Key"), "new");
    }
}

TEST(ProfileTest, ALineOverTheLimitIsReportedOnceNotPerRead)
{
    TempDir dir;
    const std::string long_line = "Long=" + std::string(platform::base::profile_line_limit, 'x');
    std::string path = dir.write("test.ini", "[Sec]\r\n" + long_line + "\r\nKey=v\r\n");
    // Aging the file lets the first read's copy be kept for the two reads after it.
    std::this_thread::sleep_for(kPastTheClockTick);
    const std::string report = path + ": line 2 has " + std::to_string(long_line.size()) + " bytes";

    testing::internal::CaptureStderr();
    std::vector<std::string> values;
    for (int read = 0; read < 3; ++read)
        values.push_back(read_value(path, "Sec", "Key"));
    const std::string written = testing::internal::GetCapturedStderr();

    EXPECT_EQ(values, (std::vector<std::string> {"v", "v", "v"}));
    const size_t first = written.find(report);
    EXPECT_NE(first, std::string::npos) << written;
    // The report appears once in all three reads, and the key after the long line still reads "v"
    // each time.
    EXPECT_EQ(written.find(report, first + 1), std::string::npos) << written;
}

} // namespace

} // namespace profile_test_cases
} // namespace
