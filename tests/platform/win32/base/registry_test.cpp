/*
 * Tests the registry layer, which keeps HKEY_CURRENT_USER in the text file Ostrevi/registry.txt
 * under XDG_CONFIG_HOME and reads HKEY_LOCAL_MACHINE from the same file name under the first
 * folder of XDG_CONFIG_DIRS. The fixture points both variables into a fresh temporary folder
 * before each test and restores them afterwards, so no test sees another's keys. The helpers
 * create_key, set_string and query wrap the Win32 calls, and the tests then check the values
 * through the API as well as the exact text of the file: escaping, case folding, tolerance of bad
 * lines and reading after a second process has written.
 */
#include "platform/win32/base/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/system.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace registry_test {
namespace {

using test_support::TempDir;

/// Points both configuration variables into a fresh folder for one test and restores them after.
class RegistryTest : public testing::Test {
protected:
    // The old values are saved before they are overwritten so that TearDown can put them back; the
    // machine side gets two folders, and MachineHiveIsReadOnly shows that only the first one is
    // read.
    void SetUp() override
    {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            m_saved.emplace_back(name, platform::base::environment_value(name));
        SetEnvironmentVariableA("XDG_CONFIG_HOME", m_dir.file("home").c_str());
        SetEnvironmentVariableA("XDG_CONFIG_DIRS", (m_dir.file("system") + ":" + m_dir.file("second")).c_str());
    }

    // A saved empty value is restored as nullptr, which removes the variable instead of setting it
    // to an empty string.
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved)
            SetEnvironmentVariableA(name.c_str(), value.empty() ? nullptr : value.c_str());
    }

    std::string user_file() const { return m_dir.file("home/Ostrevi/registry.txt"); }

    TempDir m_dir;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

// Uses EXPECT rather than ASSERT because the function returns a value; on failure the test goes on
// with a null key.
HKEY create_key(HKEY root, const char* path, DWORD* disposition = nullptr)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                              disposition),
              ERROR_SUCCESS)
        << path;
    return key;
}

// The size is exactly bytes.size() with no terminator added, so embedded and trailing NULs are
// stored as given and query returns the same bytes.
LSTATUS set_string(HKEY key, const char* name, std::string_view bytes)
{
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()));
}

/// The value's bytes, or std::nullopt when the query fails.
std::optional<std::string> query(HKEY key, const char* name, DWORD expected_type = REG_SZ)
{
    // The first call passes no buffer and only learns the type and the size; the second reads into
    // a buffer of that size, and resize trims it to whatever size the second call reports.
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    EXPECT_EQ(type, expected_type);
    std::string data(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    data.resize(size);
    return data;
}

TEST_F(RegistryTest, CreatesKeysAndRoundTripsValues)
{
    DWORD disposition = 0;
    HKEY key = create_key(HKEY_CURRENT_USER, "Software\\Example\\Program", &disposition);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    struct stat status {};
    // Creating the first key also creates the Ostrevi folder, and that folder must be private to
    // the user.
    ASSERT_EQ(stat(m_dir.file("home/Ostrevi").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // These 11 bytes end in a NUL; the truncated query further down expects exactly this size.
    const std::string text("C:\\Daten\\x\0", 11);
    EXPECT_EQ(set_string(key, "Folder", text), ERROR_SUCCESS);
    const DWORD number = 0xDEADBEEF;
    EXPECT_EQ(RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
    // A null value name sets the key's default value, which is read back below under the name "".
    EXPECT_EQ(set_string(key, nullptr, "default value"), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // Once a handle is closed, closing it again is refused with ERROR_INVALID_HANDLE.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &software), ERROR_SUCCESS);
    HKEY program = nullptr;
    ASSERT_EQ(RegOpenKeyA(software, "Example\\Program", &program), ERROR_SUCCESS);
    EXPECT_EQ(query(program, "Folder"), text);
    EXPECT_EQ(query(program, "Count", REG_DWORD), std::string(reinterpret_cast<const char*>(&number), 4));
    EXPECT_EQ(query(program, ""), "default value");

    // A 4-byte buffer cannot hold the 11 stored bytes, so the call fails with ERROR_MORE_DATA and
    // sets size to the 11 bytes it needs.
    char buffer[4] = {};
    DWORD size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(program, "Folder", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 11u);
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(program, "Missing", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_FILE_NOT_FOUND);

    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Other", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyA(software, "Example\\Program\\Deeper", &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(program), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(software), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(program, "Folder", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ByteStringsAndOddNamesRoundTrip)
{
    std::string every_byte;
    // Every byte value from 1 to 255; the NUL case is covered separately by with_nul.
    for (int byte = 1; byte < 256; ++byte)
        every_byte += char(byte);
    const std::string odd_name = "a=b [c] /#\\ \x01\xE9\r\n";
    const std::string with_nul("x\0y\0", 4);

    // The reopen below spells the same path in other cases, with 0xC9 in place of 0xE9, so
    // bracket, equals and hash characters and a non-ASCII byte must all survive the
    // case-insensitive lookup.
    HKEY key = create_key(HKEY_CURRENT_USER, "Software\\[Odd]=#\\Caf\xE9 \x7F");
    EXPECT_EQ(set_string(key, "Every", every_byte), ERROR_SUCCESS);
    EXPECT_EQ(set_string(key, odd_name.c_str(), "odd"), ERROR_SUCCESS);
    EXPECT_EQ(set_string(key, "Nul", with_nul), ERROR_SUCCESS);
    EXPECT_EQ(set_string(key, "Empty", ""), ERROR_SUCCESS);
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\[odd]=#\\CAF\xC9 \x7F", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(query(key, "Every"), every_byte);
    EXPECT_EQ(query(key, odd_name.c_str()), "odd");
    EXPECT_EQ(query(key, "Nul"), with_nul);
    EXPECT_EQ(query(key, "Empty"), "");
    RegCloseKey(key);

    // Each key and value keeps to one line of printable ASCII.
    std::string file = test_support::read_file(user_file());
    // Every non-printable byte from every_byte and from odd_name must reach the file escaped,
    // never raw.
    for (char c : file)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "raw byte " << int(static_cast<unsigned char>(c));
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1 + 2 + 4) << "comment, blank line and key, four values";
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirSpelling)
{
    // The literal is split after \xDF so that the following 'e' is not read as another hex digit
    // of the escape.
    HKEY first = create_key(HKEY_CURRENT_USER, "Software\\Stra\xDF" "e\\\xC4pfel");
    DWORD disposition = 0;
    // The upper-case spelling, with 0xE4 in place of 0xC4, opens the key that the first call
    // created.
    HKEY second = create_key(HKEY_CURRENT_USER, "SOFTWARE\\STRA\xDF" "E\\\xE4PFEL", &disposition);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(set_string(first, "Name", "one"), ERROR_SUCCESS);
    EXPECT_EQ(set_string(second, "NAME", "two"), ERROR_SUCCESS);
    // "NAME" replaced the value written as "Name", and the mixed-case "nAmE" finds it.
    EXPECT_EQ(query(first, "nAmE"), "two");
    HKEY below = create_key(second, "Sub", &disposition);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    for (HKEY key : {first, second, below})
        RegCloseKey(key);

    std::string file = test_support::read_file(user_file());
    // The file keeps the spelling from the first creation and the first write, separates path
    // parts with "/" and writes the non-ASCII bytes as lower-case \x escapes.
    EXPECT_NE(file.find("[Software/Stra\\xdfe/\\xc4pfel]\nName=sz:two\n"), std::string::npos) << file;
    EXPECT_NE(file.find("[Software/Stra\\xdfe/\\xc4pfel/Sub]\n"), std::string::npos) << file;
    EXPECT_EQ(file.find("NAME"), std::string::npos) << file;

    // "ß" has no upper-case partner in the fold table, so "SS" names another key.
    HKEY other = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\STRASSE", 0, KEY_READ, &other), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, RefusesSlashInKeyNames)
{
    HKEY key = nullptr;
    // Since the file uses "/" between path parts, a slash inside a name is refused on create and
    // on open, and no file is left behind.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\a/b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software/a", 0, KEY_READ, &key), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(std::filesystem::exists(user_file()));
}

TEST_F(RegistryTest, MachineHiveIsReadOnly)
{
    // A machine value is written as type:data; the \x00 escape adds a trailing NUL, and a DWORD is
    // given as eight hex digits.
    const std::string machine =
        "[Software/Example]\n"
        "Path=sz:/opt/example\\x00\n"
        "Level=dword:00000007\n";
    std::string machine_file = m_dir.write("system/Ostrevi/registry.txt", machine);
    m_dir.write("second/Ostrevi/registry.txt", "[Software/Second]\n");

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\EXAMPLE", 0, KEY_READ, &key), ERROR_SUCCESS);
    // The lower-case "path" still finds "Path"; the escaped NUL makes 13 bytes, and the DWORD 7
    // comes back as the bytes 07 00 00 00.
    EXPECT_EQ(query(key, "path"), std::string("/opt/example\0", 13));
    EXPECT_EQ(query(key, "Level", REG_DWORD), std::string("\x07\0\0\0", 4));
    EXPECT_EQ(set_string(key, "Path", "/elsewhere"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(set_string(HKEY_LOCAL_MACHINE, "Path", "/elsewhere"), ERROR_ACCESS_DENIED);

    DWORD disposition = 0;
    // Creating an existing machine key succeeds by opening it, while creating a new subkey below
    // it is refused just as writes are.
    HKEY same = create_key(HKEY_LOCAL_MACHINE, "Software\\Example", &disposition);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    HKEY created = nullptr;
    EXPECT_EQ(RegCreateKeyExA(key, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Second", 0, KEY_READ, &created), ERROR_FILE_NOT_FOUND)
        << "only the first configuration folder counts";
    RegCloseKey(same);
    RegCloseKey(key);

    // Nothing written to the machine side, including the refused writes, may reach the machine
    // file or create a user file.
    EXPECT_EQ(test_support::read_file(machine_file), machine);
    EXPECT_FALSE(std::filesystem::exists(user_file()));
}

TEST_F(RegistryTest, SkipsLinesItCannotRead)
{
    // Each line below except the first Good is unreadable for its own reason: no section yet, a
    // bad escape, too few DWORD digits, no type prefix, an empty path part, or an unclosed header;
    // the second Good repeats a name that is already set.
    m_dir.write("home/Ostrevi/registry.txt",
                "stray line\n"
                "[Software/Example]\n"
                "Good=sz:yes\n"
                "BadEscape=sz:\\xZZ\n"
                "ShortNumber=dword:12\n"
                "NoType=value\n"
                "Good=sz:shadowed\n"
                "[Software//Broken]\n"
                "Lost=sz:x\n"
                "[Software/Example\n"
                "Also=sz:lost\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Example", 0, KEY_READ, &key), ERROR_SUCCESS);
    // The first "Good" is kept and the later "shadowed" line is ignored.
    EXPECT_EQ(query(key, "Good"), "yes");
    for (const char* name : {"BadEscape", "ShortNumber", "NoType", "Lost", "Also"})
        EXPECT_EQ(query(key, name), std::nullopt) << name;

    // After a write to a file that had bad lines, the values read before are still there.
    EXPECT_EQ(set_string(key, "Added", "z"), ERROR_SUCCESS);
    EXPECT_EQ(query(key, "Good"), "yes");
    EXPECT_EQ(query(key, "Added"), "z");
    RegCloseKey(key);
}

TEST_F(RegistryTest, SecondProcessSeesWrittenValues)
{
    // The key stays open while the peer runs, so the query below goes through a handle opened
    // before the peer's write.
    HKEY key = create_key(HKEY_CURRENT_USER, "Software\\Example");
    ASSERT_EQ(set_string(key, "FromFirst", "written by the first process"), ERROR_SUCCESS);

    // registry_peer reads FromFirst and writes FromPeer.
    test_support::ToolResult peer = test_support::run_tool({REGISTRY_PEER, m_dir.file("home")});
    EXPECT_EQ(peer.exit_status, 0) << peer.out << peer.err;

    // The handle was opened before the peer wrote: queries read the store as it is now.
    EXPECT_EQ(query(key, "FromPeer"), "written by the peer");
    RegCloseKey(key);
}

} // namespace

} // namespace registry_test
} // namespace
