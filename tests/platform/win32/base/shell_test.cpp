#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/shell.h"
#include "platform/win32/base/system.h"
#include "tests/support/environment.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {
namespace shell_test {
namespace {

using test_support::TempDir;

TEST(SplitCommandLine, WindowsRules)
{
    const struct {
        const char* line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a \"\" b", {"a", "", "b"}},
        {"\"ab\\\"c\" \"\\\\\" d", {"ab\"c", "\\", "d"}},
        {"a\\\\\\b d\"e f\"g h", {"a\\\\\\b", "de fg", "h"}},
        {"a\\\\\\\"b c d", {"a\\\"b", "c", "d"}},
        {"a\\\\\\\\\"b c\" d e", {"a\\\\b c", "d", "e"}},
        {"a\"b\"\" c d", {"ab\" c d"}},
        {"C:\\Program Files\\x.txt", {"C:\\Program", "Files\\x.txt"}},
        {"\"C:\\dir\\\\\" next", {"C:\\dir\\", "next"}},
        {"\"open quote", {"open quote"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::base::split_command_line(c.line), c.arguments) << c.line;
}

// Python joins random argument lists the way Windows programs split them; splitting must give
// the lists back.
TEST(SplitCommandLine, UndoesPythonsList2cmdline)
{
    const std::vector<std::string> lines = test_support::oracle_lines("command_lines.py", {"500"});
    for (const std::string& line : lines) {
        std::vector<std::string> fields;
        for (const std::string& field : test_support::split_fields(line, ','))
            fields.push_back(test_support::from_hex(field));
        const std::vector<std::string> expected(fields.begin() + 1, fields.end());
        EXPECT_EQ(platform::base::split_command_line(fields[0]), expected) << fields[0];
    }
    EXPECT_EQ(lines.size(), 500u);
}

/// Polls until the condition holds or 30 seconds pass; started programs run on their own time.
bool eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string real_path(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

// Each started program writes one record file (under a temporary name first, so that a record
// is complete once it is there): a fake xdg-open placed first on the PATH of the layer's
// environment, and scripts of the tests.
class ShellExecuteTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_records = m_dir.path() + "/records";
        ASSERT_EQ(mkdir(m_records.c_str(), 0700), 0);
        install_program("bin/xdg-open", "xdg-open", "printf '%s\\n' \"$@\"");
        const std::string path = platform::base::environment_value("PATH");
        m_environment.set("PATH", (m_dir.path() + "/bin:" + (path.empty() ? "/usr/bin:/bin" : path)).c_str());
        m_environment.set("SCRIVLO_TEST_RECORDS", m_records.c_str());
    }

    /// A "#!" script that records what `body` prints into a file named after `tag`.
    std::string install_program(const std::string& relative, const std::string& tag, const std::string& body)
    {
        const std::string path =
            m_dir.write(relative, "#!/bin/sh\nout=\"$SCRIVLO_TEST_RECORDS/" + tag + ".$$\"\n{ " + body
                                      + "; } > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
        chmod(path.c_str(), 0755);
        return path;
    }

    /// The record files whose names start with the tag, once there are `count` of them.
    std::vector<std::vector<std::string>> records(const std::string& tag, size_t count)
    {
        std::vector<std::vector<std::string>> found;
        const bool complete = eventually([&] {
            found.clear();
            DIR* dir = opendir(m_records.c_str());
            while (dirent* entry = dir != nullptr ? readdir(dir) : nullptr) {
                const std::string name = entry->d_name;
                if (name.rfind(tag + ".", 0) == 0 && name.find(".tmp") == std::string::npos)
                    found.push_back(test_support::split_lines(test_support::read_file(m_records + "/" + name)));
            }
            if (dir != nullptr)
                closedir(dir);
            return found.size() >= count;
        });
        EXPECT_TRUE(complete) << "only " << found.size() << " of " << count << " " << tag << " records";
        return found;
    }

    TempDir m_dir;
    std::string m_records;
    test_support::ScopedEnvironment m_environment;
};

INT_PTR shell_open(const std::string& file, const char* parameters = nullptr, const char* folder = nullptr,
                   const char* verb = "open")
{
    HINSTANCE result = ShellExecuteA(nullptr, verb, file.c_str(), parameters, folder, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result);
}

// Whatever a name holds, bits and first bytes included, "open" hands it to the opener and never
// runs it: an executable script named like a letter, a binary named like a PDF, a folder, a web
// address. Addresses of other schemes go nowhere; a name starting with "-" arrives as an absolute
// path, never as an option. Every call passes parameters that would leave a file behind if anything
// ran.
TEST_F(ShellExecuteTest, DocumentsGoToTheOpenerAndNeverRun)
{
    const std::string ran = m_dir.file("ran");
    const std::string marker = "\"" + ran + "\"";
    const std::string letter = m_dir.write("letter.rtf", "#!/bin/sh\ntouch \"$1\"\n");
    chmod(letter.c_str(), 0755);
    const std::string touch = access("/usr/bin/touch", X_OK) == 0 ? "/usr/bin/touch" : "/bin/touch";
    const std::string brief = m_dir.file("brief.pdf");
    ASSERT_TRUE(std::filesystem::copy_file(touch, brief));
    chmod(brief.c_str(), 0755);
    const std::string data = m_dir.write("data.bin", "touch ran\n");
    chmod(data.c_str(), 0755);
    const std::string report = m_dir.write("Docs/report.txt", "text");
    const std::string dash = m_dir.write("-n.txt", "text");

    const struct {
        const char* what;
        std::string file;
        const char* folder;
        std::optional<std::string> handed; ///< what the opener gets; nothing: SE_ERR_NOASSOC
    } cases[] = {
        {"executable script", letter, nullptr, letter},
        {"executable binary", brief, nullptr, brief},
        {"executable data", data, nullptr, data},
        {"folder", m_dir.path() + "/Docs", nullptr, m_dir.path() + "/Docs"},
        {"relative Windows path", "docs\\REPORT.TXT", m_dir.path().c_str(), report},
        {"web address", "https://example.org/a?b=c&d=\"e f\"", nullptr, "https://example.org/a?b=c&d=\"e f\""},
        {"upper-case scheme", "HTTP://example.org/", nullptr, "HTTP://example.org/"},
        {"name like an option", "-n.txt", m_dir.path().c_str(), dash},
        {"other scheme", "file:///etc/passwd", nullptr, std::nullopt},
    };
    std::multiset<std::vector<std::string>> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        const INT_PTR outcome = shell_open(c.file, marker.c_str(), c.folder);
        if (c.handed) {
            EXPECT_GT(outcome, 32);
            expected.insert({*c.handed});
        } else {
            EXPECT_EQ(outcome, SE_ERR_NOASSOC);
            EXPECT_EQ(GetLastError(), ERROR_NO_ASSOCIATION);
        }
    }
    {
        // A relative name without a folder is made absolute too.
        test_support::ScopedCurrentDirectory here(m_dir.path());
        EXPECT_GT(shell_open("-n.txt", marker.c_str()), 32);
        expected.insert({real_path(dash)});
    }

    std::multiset<std::vector<std::string>> seen;
    for (const auto& record : records("xdg-open", expected.size()))
        seen.insert(record);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(access(ran.c_str(), F_OK), -1);
}

TEST_F(ShellExecuteTest, OtherSchemesAndVerbsHaveNoAssociation)
{
    const char* refused[] = {"file:///etc/passwd", "ftp://example.org/",
                             "javascript:alert(1)", "ms-settings:display", "smb://server/share"};
    for (const char* address : refused) {
        SetLastError(0);
        EXPECT_EQ(shell_open(address), SE_ERR_NOASSOC) << address;
        EXPECT_EQ(GetLastError(), ERROR_NO_ASSOCIATION);
    }
    EXPECT_EQ(shell_open("https://example.org/", nullptr, nullptr, "print"), SE_ERR_NOASSOC);
    EXPECT_EQ(shell_open(m_dir.path(), nullptr, nullptr, "runas"), SE_ERR_NOASSOC);
    // Nothing was started, so nothing can have recorded.
    EXPECT_EQ(rmdir(m_records.c_str()), 0);
}

// A mail address reaches the mail composer whole, as its one argument, whatever it holds; the
// parameters are not passed on, and the opener never sees it.
TEST_F(ShellExecuteTest, MailAddressesGoToTheMailComposerAsOneArgument)
{
    install_program("bin/xdg-email", "xdg-email", "printf '%s\\n' \"$@\"");
    const std::string ran = m_dir.file("ran");
    const std::string marker = "\"" + ran + "\"";
    const std::vector<std::string> addresses = {
        "mailto:a@b.de",
        "MAILTO:a@b.de",
        "mailto:a b@c.de?subject=x y&attach=/etc/passwd",
        "mailto:-oX@y.de",
    };
    std::multiset<std::vector<std::string>> expected;
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        EXPECT_GT(shell_open(address, marker.c_str()), 32);
        expected.insert({address});
    }
    std::multiset<std::vector<std::string>> seen;
    for (const auto& record : records("xdg-email", expected.size()))
        seen.insert(record);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(records("xdg-open", 0).empty());
    EXPECT_EQ(access(ran.c_str(), F_OK), -1);
}

// Without a mail composer the file is missing, as Windows answers without a mail program; the
// address still never goes to the opener, which is on PATH.
TEST_F(ShellExecuteTest, MailWithoutComposerIsFileNotFound)
{
    m_environment.set("PATH", (m_dir.path() + "/bin").c_str());
    SetLastError(0);
    EXPECT_EQ(shell_open("mailto:a@b.de"), SE_ERR_FNF);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(rmdir(m_records.c_str()), 0);
}

TEST_F(ShellExecuteTest, StartedScriptGetsSplitParametersAndTheFolder)
{
    const std::string script = install_program(
        "tools/report.sh", "program",
        "pwd -P; printf '%s\\n' \"$@\"; printf '%s\\n' \"$SCRIVLO_TEST_VALUE\"");
    const std::string folder = m_dir.path() + "/work";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    m_environment.set("SCRIVLO_TEST_VALUE", "Gr\xFC\xDF" "e"); // cp1252

    EXPECT_TRUE(AfxStartProgram(script.c_str(), "one \"two three\" a\\\"b \"\" \xE9t\xE9", folder.c_str()));

    const auto found = records("program", 1);
    ASSERT_EQ(found.size(), 1u);
    const std::vector<std::string> expected = {real_path(folder), "one", "two three", "a\"b", "",
                                               "\xC3\xA9t\xC3\xA9", "Gr\xC3\xBC\xC3\x9F" "e"};
    EXPECT_EQ(found[0], expected);
}

/// Whether a child of this process is left as a zombie.
bool has_zombie_child()
{
    const std::string self = std::to_string(getpid());
    DIR* proc = opendir("/proc");
    bool zombie = false;
    while (dirent* entry = proc != nullptr ? readdir(proc) : nullptr) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        const std::string stat = test_support::read_file(std::string("/proc/") + entry->d_name + "/stat");
        const size_t end_of_name = stat.rfind(')');
        if (end_of_name == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(end_of_name + 1));
        std::string state, parent;
        fields >> state >> parent;
        zombie = zombie || (parent == self && state == "Z");
    }
    if (proc != nullptr)
        closedir(proc);
    return zombie;
}

TEST_F(ShellExecuteTest, StartedBinaryRunsAndIsReaped)
{
    const std::string touch = access("/usr/bin/touch", X_OK) == 0 ? "/usr/bin/touch" : "/bin/touch";
    const std::string created = m_dir.path() + "/made by touch";
    EXPECT_TRUE(AfxStartProgram(touch.c_str(), ("\"" + created + "\"").c_str(), nullptr));

    struct stat info;
    EXPECT_TRUE(eventually([&] { return stat(created.c_str(), &info) == 0; }));
    EXPECT_TRUE(eventually([] { return !has_zombie_child(); }));
}

TEST_F(ShellExecuteTest, StartFailures)
{
    const std::string text = m_dir.write("notes.txt", "text");
    const std::string script = install_program("tools/run.sh", "program", "echo started");
    const struct {
        const char* what;
        std::string program;
        const char* folder;
        DWORD error;
    } cases[] = {
        {"missing program", m_dir.file("missing"), nullptr, ERROR_FILE_NOT_FOUND},
        {"missing folder on the way", m_dir.file("none/missing"), nullptr, ERROR_PATH_NOT_FOUND},
        {"no execute bit", text, nullptr, ERROR_ACCESS_DENIED},
        {"missing folder to run in", script, "/no/such/folder", ERROR_PATH_NOT_FOUND},
        {"folder that is a file", script, text.c_str(), ERROR_DIRECTORY},
        {"no name", "", nullptr, ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_FALSE(AfxStartProgram(c.program.c_str(), nullptr, c.folder));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_TRUE(records("program", 0).empty());
}

TEST_F(ShellExecuteTest, MissingFilesAndFolders)
{
    const struct {
        std::string file;
        const char* folder;
        INT_PTR result;
        DWORD error;
    } cases[] = {
        {m_dir.file("missing.txt"), nullptr, SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
        {m_dir.file("no folder\\missing.txt"), nullptr, SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
        {"missing.txt", m_dir.path().c_str(), SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
        {"https://example.org/", "/no/such/folder", SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
        {"", nullptr, SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(shell_open(c.file, nullptr, c.folder), c.result) << c.file;
        EXPECT_EQ(GetLastError(), c.error) << c.file;
    }
}

// An empty element of PATH is not the current folder, even when an opener lies there.
TEST_F(ShellExecuteTest, NoOpenerOnThePath)
{
    const std::string empty = m_dir.path() + "/empty";
    ASSERT_EQ(mkdir(empty.c_str(), 0700), 0);
    test_support::ScopedCurrentDirectory here(m_dir.path() + "/bin");
    for (const std::string& path : {empty, ":" + empty, empty + "::", std::string()}) {
        SCOPED_TRACE("PATH=" + path);
        m_environment.set("PATH", path.c_str());
        SetLastError(0);
        EXPECT_EQ(shell_open(m_dir.path()), SE_ERR_NOASSOC);
        EXPECT_EQ(GetLastError(), ERROR_NO_ASSOCIATION);
    }
    EXPECT_EQ(rmdir(m_records.c_str()), 0);
}

} // namespace

} // namespace shell_test
} // namespace
