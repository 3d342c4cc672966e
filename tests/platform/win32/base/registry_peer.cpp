// The second process of RegistryTest.SecondProcessSeesWrittenValues.
//
//   registry_peer HOME
//
// With XDG_CONFIG_HOME at HOME, reads "FromFirst" of HKEY_CURRENT_USER\Software\Example, which
// the test wrote, and writes "FromPeer" beside it. Exit status 0, or 1 with a line on standard
// error saying what went wrong.

#include <cstdio>
#include <string>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/registry.h"
#include "platform/win32/base/system.h"

namespace {

int fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return fail("usage: registry_peer HOME");
    SetEnvironmentVariableA("XDG_CONFIG_HOME", argv[1]);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "software\\example", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return fail("cannot open the key");
    char value[64] = {};
    DWORD size = sizeof value;
    DWORD type = 0;
    const std::string expected = "written by the first process";
    if (RegQueryValueExA(key, "FromFirst", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
        type != REG_SZ || std::string(value, size) != expected)
        return fail("FromFirst is not what the first process wrote");
    const std::string written = "written by the peer";
    const LSTATUS status = RegSetValueExA(key, "FromPeer", 0, REG_SZ, reinterpret_cast<const BYTE*>(written.data()),
                                          DWORD(written.size()));
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 0 : fail("cannot write FromPeer");
}
