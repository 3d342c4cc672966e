#pragma once

// The computer name, process and thread ids, and the process environment. The layer keeps its own
// copy of the environment, taken from the C library's at first use: the C library's setenv is not
// safe while other threads read the environment, and this copy is what started programs receive.

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/base/types.h"

inline constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;
/// The longest user name GetUserNameA gives, without the NUL.
inline constexpr DWORD UNLEN = 256;

/// The name of this workstation: the variable COMPUTERNAME of the layer's environment when it is
/// set and not empty, as Windows gives every process its computer's name there, so that desktops
/// sharing one host (a terminal server, containers) can be told apart; otherwise the host name.
/// Either is cut before its first ".", put in upper case and cut to 15 characters; "LOCALHOST"
/// when nothing is left or the host name cannot be read. *nSize is the buffer size in; on
/// success the length without the NUL, on ERROR_BUFFER_OVERFLOW the size needed with the NUL.
BOOL GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize);
inline BOOL GetComputerName(LPSTR lpBuffer, LPDWORD nSize) { return GetComputerNameA(lpBuffer, nSize); }

/// The login name of the process's effective user from its password entry (Windows-1252, at most
/// UNLEN bytes), or the user id in decimal for a user without one. *pcbBuffer is the buffer size
/// in; on success the length with the NUL, on ERROR_INSUFFICIENT_BUFFER the size needed with the
/// NUL.
BOOL GetUserNameA(LPSTR lpBuffer, LPDWORD pcbBuffer);
inline BOOL GetUserName(LPSTR lpBuffer, LPDWORD pcbBuffer) { return GetUserNameA(lpBuffer, pcbBuffer); }

DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

/// The value of a variable of the layer's environment in Windows-1252. Returns its length when it
/// fits into nSize with the NUL, else the size needed with the NUL (the buffer is then untouched);
/// 0 with ERROR_ENVVAR_NOT_FOUND when the variable is not set. Names are case-sensitive, as the
/// programs that read the same environment here see them.
DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
inline DWORD GetEnvironmentVariable(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize)
{
    return GetEnvironmentVariableA(lpName, lpBuffer, nSize);
}
/// Sets a variable of the layer's environment (Windows-1252, kept as UTF-8); a null value removes
/// it. An empty name or one with "=" fails with ERROR_INVALID_PARAMETER.
BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue);
inline BOOL SetEnvironmentVariable(LPCSTR lpName, LPCSTR lpValue)
{
    return SetEnvironmentVariableA(lpName, lpValue);
}

namespace platform::base {

/// The computer name for a host name, by the rules of GetComputerNameA.
std::string computer_name_from_host(std::string_view host_name);

/// A snapshot of the layer's environment as "NAME=value" entries (UTF-8), with the null-terminated
/// pointer array that posix_spawn takes as envp.
class EnvironmentBlock {
public:
    EnvironmentBlock();
    EnvironmentBlock(const EnvironmentBlock&) = delete;
    EnvironmentBlock& operator=(const EnvironmentBlock&) = delete;

    char* const* envp() const { return m_pointers.data(); }
    /// The value of a variable of the snapshot, or nullptr when it is not set.
    const char* find(std::string_view name) const;

private:
    std::vector<std::string> m_entries;
    std::vector<char*> m_pointers;
};

/// The value (UTF-8) of a variable of the layer's environment; empty when it is not set.
std::string environment_value(std::string_view name);

} // namespace platform::base
