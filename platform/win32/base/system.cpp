/*
 * Keeps the layer's own copy of the environment and answers the Win32 calls for the computer name,
 * user name, process and thread ids and environment variables. The copy is a name-ordered UTF-8
 * map behind one mutex, loaded from environ by whichever reader or writer comes first; after that
 * SetEnvironmentVariableA changes only the map, never environ. The A calls convert names and
 * values between ANSI and UTF-8 at their edges, while EnvironmentBlock and environment_value read
 * the same map under the same lock.
 */
#include "platform/win32/base/system.h"

#include <cstring>
#include <map>
#include <mutex>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"

extern char** environ;

namespace {

// The layer's environment, by name (UTF-8). It is filled from the C library's environment the
// first time anything asks for it.
std::mutex g_environment_mutex;
std::map<std::string, std::string, std::less<>> g_environment;
bool g_environment_loaded = false;

/// The environment, loaded if needed; the caller holds g_environment_mutex.
std::map<std::string, std::string, std::less<>>& environment_locked()
{
    // The copy is taken once, by the first call that needs it; environ is not read again, so later
    // setenv calls are not seen here.
    if (!g_environment_loaded) {
        for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
            const char* equals = std::strchr(*entry, '=');
            // An entry without '=' or with an empty name, such as "=x", is skipped.
            if (equals == nullptr || equals == *entry)
                continue;
            // emplace keeps the first of duplicate names, the one getenv would give.
            g_environment.emplace(std::string(*entry, size_t(equals - *entry)), std::string(equals + 1));
        }
        g_environment_loaded = true;
    }
    return g_environment;
}

} // namespace

BOOL GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize)
{
    if (nSize == nullptr)
        return platform::base::fail_with(ERROR_INVALID_PARAMETER);
    std::string source = platform::base::environment_value("COMPUTERNAME");
    if (source.empty()) {
        // The buffer is zeroed and gethostname gets one byte less than its size, so the name stays
        // NUL-terminated even when it is cut.
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0)
            source = host;
    }
    const std::string name = platform::base::computer_name_from_host(source);
    const DWORD length = DWORD(name.size());
    // Example: a name "WS7" with *nSize 3 fails and asks for 4; with *nSize 4 it copies 4 bytes
    // and reports 3.
    if (lpBuffer == nullptr || *nSize <= length) {
        *nSize = length + 1;
        return platform::base::fail_with(ERROR_BUFFER_OVERFLOW);
    }
    std::memcpy(lpBuffer, name.c_str(), length + 1);
    *nSize = length;
    return TRUE;
}

BOOL GetUserNameA(LPSTR lpBuffer, LPDWORD pcbBuffer)
{
    if (pcbBuffer == nullptr)
        return platform::base::fail_with(ERROR_INVALID_PARAMETER);
    const uid_t user = geteuid();
    std::string name;
    passwd entry {};
    passwd* found = nullptr;
    // When the entry does not fit this buffer, or the user has none, the decimal user id is used
    // instead.
    std::vector<char> buffer(16384);
    if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_name != nullptr && found->pw_name[0] != '\0')
        name = platform::base::utf8_to_ansi(found->pw_name);
    else
        name = std::to_string(user);
    if (name.size() > UNLEN)
        name.resize(UNLEN);
    const DWORD size = DWORD(name.size()) + 1;
    if (lpBuffer == nullptr || *pcbBuffer < size) {
        *pcbBuffer = size;
        return platform::base::fail_with(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(lpBuffer, name.c_str(), size);
    *pcbBuffer = size;
    return TRUE;
}

DWORD GetCurrentProcessId()
{
    return DWORD(getpid());
}

DWORD GetCurrentThreadId()
{
    return DWORD(gettid());
}

DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize)
{
    if (lpName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string value;
    {
        std::lock_guard lock(g_environment_mutex);
        const auto& environment = environment_locked();
        const auto found = environment.find(platform::base::ansi_to_utf8(lpName));
        if (found == environment.end()) {
            SetLastError(ERROR_ENVVAR_NOT_FOUND);
            return 0;
        }
        value = platform::base::utf8_to_ansi(found->second);
    }
    const DWORD length = DWORD(value.size());
    // A null or too small buffer gets the size needed, with nothing written and no error set.
    // Example: value "abc" with nSize 3 returns 4; with nSize 4 it copies 4 bytes and returns 3.
    if (lpBuffer == nullptr || nSize <= length)
        return length + 1;
    std::memcpy(lpBuffer, value.c_str(), length + 1);
    // An empty value returns 0 like a failure; the cleared last error tells them apart.
    SetLastError(ERROR_SUCCESS);
    return length;
}

BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue)
{
    if (lpName == nullptr || *lpName == '\0' || std::strchr(lpName, '=') != nullptr)
        return platform::base::fail_with(ERROR_INVALID_PARAMETER);
    std::string name = platform::base::ansi_to_utf8(lpName);
    std::lock_guard lock(g_environment_mutex);
    auto& environment = environment_locked();
    // A null value removes the name, while an empty string keeps it set with an empty value.
    if (lpValue == nullptr)
        environment.erase(name);
    else
        environment.insert_or_assign(std::move(name), platform::base::ansi_to_utf8(lpValue));
    return TRUE;
}

namespace platform::base {

std::string computer_name_from_host(std::string_view host_name)
{
    // When there is no '.', find gives npos and substr keeps the whole name. Example:
    // "node-with-long-name.lan" becomes "node-with-long-name", is cut to "node-with-long-" and
    // then upper-cased; "" or ".lan" leaves nothing and gives "LOCALHOST".
    std::string name = utf8_to_ansi(host_name.substr(0, host_name.find('.')));
    if (name.size() > MAX_COMPUTERNAME_LENGTH)
        name.resize(MAX_COMPUTERNAME_LENGTH);
    for (char& c : name)
        c = char(fold_upper(static_cast<unsigned char>(c)));
    return name.empty() ? "LOCALHOST" : name;
}

EnvironmentBlock::EnvironmentBlock()
{
    {
        std::lock_guard lock(g_environment_mutex);
        for (const auto& [name, value] : environment_locked())
            m_entries.push_back(name + "=" + value);
    }
    // Pointers are taken only after m_entries stops growing, because a reallocation moves the
    // strings, and a short string's characters move with it.
    for (std::string& entry : m_entries)
        m_pointers.push_back(entry.data());
    m_pointers.push_back(nullptr);
}

const char* EnvironmentBlock::find(std::string_view name) const
{
    // A linear scan of this snapshot, which never sees later changes. Example: "PATH" matches
    // "PATH=/bin" and gives "/bin", but not "PATHEXT=x", whose fifth character is not '='.
    for (const std::string& entry : m_entries) {
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0
            && entry[name.size()] == '=')
            return entry.c_str() + name.size() + 1;
    }
    return nullptr;
}

std::string environment_value(std::string_view name)
{
    std::lock_guard lock(g_environment_mutex);
    const auto& environment = environment_locked();
    const auto found = environment.find(name);
    return found == environment.end() ? std::string() : found->second;
}

} // namespace platform::base
