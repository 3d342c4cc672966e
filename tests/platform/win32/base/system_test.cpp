/*
 * Checks the layer's emulation of Windows system queries (computer name, user name, process and
 * thread ids, environment variables) against values found another way: the first output line of an
 * oracle script gives the expected names, and getpid and /proc give the ids. ScopedEnvironment
 * edits the layer's own copy of the environment, and the environment test shows that this copy is
 * separate from the C library's. Several tests follow the size protocol: a buffer that is too
 * small fails and gets the needed size written back, and the same call with that size then
 * succeeds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/system.h"
#include "tests/support/environment.h"
#include "tests/support/oracle.h"

namespace {
namespace system_test {
namespace {

// The name is the host name up to its first dot, upper-cased and cut to 15 characters, as
// "averyveryverylonghostname" becomes its first 15 letters. An empty first label, from the empty
// string or a leading dot, gives LOCALHOST.
TEST(ComputerName, FromHostName)
{
    const struct {
        const char* host;
        const char* name;
    } cases[] = {
        {"build-7.example.org", "BUILD-7"},
        {"averyveryverylonghostname", "AVERYVERYVERYLO"},
        {"fifteen-chars-x.lan", "FIFTEEN-CHARS-X"},
        {"", "LOCALHOST"},
        {".hidden", "LOCALHOST"},
        {"m\xC3\xBCller-pc", "M\xDCLLER-PC"}, // UTF-8 in, cp1252 out
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::base::computer_name_from_host(c.host), c.name) << c.host;
}

/// The first line of an oracle's output.
std::string OracleLine(const char* pszScript)
{
    const std::string oracle = test_support::oracle_output(pszScript);
    // When there is no newline, find returns npos and substr keeps the whole output.
    return oracle.substr(0, oracle.find('\n'));
}

TEST(ComputerName, ThisMachineWithSizeProtocol)
{
    test_support::ScopedEnvironment environment;
    // The unset variable makes the name come from the host, as the next test shows for an unset
    // COMPUTERNAME.
    environment.set("COMPUTERNAME", nullptr);
    const std::string expected = OracleLine("computer_name.py");
    const DWORD length = DWORD(expected.size());

    char buffer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = length;
    SetLastError(0);
    // A size equal to the name's length leaves no room for the terminator. For a 7-character name
    // given 7, the call fails and writes back 8.
    EXPECT_FALSE(GetComputerNameA(buffer, &size));
    EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(size, length + 1);

    // This call reuses the size the failed call wrote back. On success the size holds the length
    // without the terminator.
    EXPECT_TRUE(GetComputerNameA(buffer, &size));
    EXPECT_EQ(size, length);
    EXPECT_EQ(std::string(buffer), expected);
}

// A workstation named in the environment keeps that name, by the host name's rules; an empty
// one names nothing.
TEST(ComputerName, TheEnvironmentNamesTheWorkstation)
{
    // Read before any change to the environment: this host-derived name is what an empty or unset
    // COMPUTERNAME falls back to.
    const std::string host = OracleLine("computer_name.py");
    test_support::ScopedEnvironment environment;
    const struct {
        const char* value;
        std::string name;
    } cases[] = {
        {"ws-3.praxis.lan", "WS-3"},
        {"b\xFCro 2", "B\xDCRO 2"}, // cp1252
        {"", host},
        {nullptr, host},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        // A null value removes the variable from the layer's copy. A set value follows the host
        // name's rules, so "ws-3.praxis.lan" is cut at its dot.
        environment.set("COMPUTERNAME", c.value);
        char buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = sizeof buffer;
        EXPECT_TRUE(GetComputerNameA(buffer, &size));
        EXPECT_EQ(std::string(buffer), c.name);
        EXPECT_EQ(size, DWORD(c.name.size()));
    }
}

TEST(UserName, TheEffectiveUserWithSizeProtocol)
{
    const std::string expected = OracleLine("user_name.py");
    // Unlike the computer name, the user name's size counts the terminator, both when the call
    // fails and when it succeeds.
    const DWORD size = DWORD(expected.size()) + 1;

    char buffer[UNLEN + 1];
    DWORD given = size - 1;
    SetLastError(0);
    EXPECT_FALSE(GetUserNameA(buffer, &given));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(given, size);

    EXPECT_TRUE(GetUserNameA(buffer, &given));
    EXPECT_EQ(given, size);
    EXPECT_EQ(std::string(buffer), expected);
}

TEST(ProcessIds, ProcessAndThreads)
{
    EXPECT_EQ(GetCurrentProcessId(), DWORD(getpid()));
    // The first thread of a process has the process's id; every other thread its own task.
    EXPECT_EQ(GetCurrentThreadId(), GetCurrentProcessId());
    std::thread([] {
        const DWORD id = GetCurrentThreadId();
        EXPECT_NE(id, GetCurrentProcessId());
        struct stat info;
        // A thread id that is not the process id must still name a kernel task listed under
        // /proc/self/task.
        EXPECT_EQ(stat(("/proc/self/task/" + std::to_string(id)).c_str(), &info), 0);
    }).join();
}

TEST(Environment, LayerCopyWithSizeProtocol)
{
    // The copy starts from the C library's environment, which the test main filled.
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config_home, nullptr);
    char buffer[512];
    EXPECT_EQ(GetEnvironmentVariableA("XDG_CONFIG_HOME", buffer, sizeof buffer), std::strlen(config_home));
    EXPECT_STREQ(buffer, config_home);

    test_support::ScopedEnvironment environment;
    environment.set("SCRIVLO_TEST_NAME", "J\xFCrgen"); // cp1252
    // Setting through ScopedEnvironment touches only the layer's copy, never the C library's
    // environment.
    EXPECT_EQ(std::getenv("SCRIVLO_TEST_NAME"), nullptr) << "the C library's environment changed";
    EXPECT_EQ(platform::base::environment_value("SCRIVLO_TEST_NAME"), "J\xC3\xBCrgen");
    EXPECT_STREQ(platform::base::EnvironmentBlock().find("SCRIVLO_TEST_NAME"), "J\xC3\xBCrgen");

    std::memset(buffer, '#', sizeof buffer);
    // The 6-character value needs 7 bytes with its terminator. Given 6, the call returns 7 and
    // writes nothing, so buffer[0] keeps its '#'.
    EXPECT_EQ(GetEnvironmentVariableA("SCRIVLO_TEST_NAME", buffer, 6), 7u);
    EXPECT_EQ(buffer[0], '#');
    // Given 7 the value fits: the call returns its length of 6 without the terminator, and the
    // text comes back in cp1252.
    EXPECT_EQ(GetEnvironmentVariableA("SCRIVLO_TEST_NAME", buffer, 7), 6u);
    EXPECT_STREQ(buffer, "J\xFCrgen");
    // Names are matched case-sensitively, so the lower-case name is not found.
    EXPECT_EQ(GetEnvironmentVariableA("scrivlo_test_name", buffer, 7), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);

    environment.set("SCRIVLO_TEST_NAME", "");
    SetLastError(ERROR_ACCESS_DENIED);
    // An empty value exists, so the call returns 0 and overwrites the preset error with
    // ERROR_SUCCESS, which tells it apart from a missing variable.
    EXPECT_EQ(GetEnvironmentVariableA("SCRIVLO_TEST_NAME", buffer, 7), 0u);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    environment.set("SCRIVLO_TEST_NAME", nullptr);
    EXPECT_EQ(GetEnvironmentVariableA("SCRIVLO_TEST_NAME", buffer, 7), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
    EXPECT_EQ(platform::base::EnvironmentBlock().find("SCRIVLO_TEST_NAME"), nullptr);

    // Each name is refused: one is empty, one holds '=' inside, and one starts with '='.
    for (const char* name : {"", "A=B", "=C:"}) {
        SetLastError(0);
        EXPECT_FALSE(SetEnvironmentVariableA(name, "x")) << name;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

} // namespace

} // namespace system_test
} // namespace
