#pragma once

// Opening documents, folders and web addresses, and starting programs. Outside programs are
// started from an argument vector, never through a shell: only real programs run, and web
// addresses (http and https only), documents and folders go to the desktop's opener, xdg-open.

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/base/types.h"

inline constexpr INT SW_HIDE = 0;
inline constexpr INT SW_SHOWNORMAL = 1;
inline constexpr INT SW_NORMAL = 1;
inline constexpr INT SW_SHOWMINIMIZED = 2;
inline constexpr INT SW_SHOWMAXIMIZED = 3;
inline constexpr INT SW_MAXIMIZE = 3;
inline constexpr INT SW_SHOWNOACTIVATE = 4;
inline constexpr INT SW_SHOW = 5;
inline constexpr INT SW_MINIMIZE = 6;
inline constexpr INT SW_SHOWMINNOACTIVE = 7;
inline constexpr INT SW_SHOWNA = 8;
inline constexpr INT SW_RESTORE = 9;
inline constexpr INT SW_SHOWDEFAULT = 10;
inline constexpr INT SW_FORCEMINIMIZE = 11;

inline constexpr INT_PTR SE_ERR_FNF = 2;
inline constexpr INT_PTR SE_ERR_PNF = 3;
inline constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
inline constexpr INT_PTR SE_ERR_OOM = 8;
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;

/// Opens lpFile with the verb "open" (or null, the default verb; any other verb has no
/// association here). hwnd and nShowCmd are not used.
/// - An http or https address goes to xdg-open; any other scheme gives SE_ERR_NOASSOC.
/// - Otherwise lpFile is a path (taken from lpDirectory when relative and lpDirectory is given);
///   a missing one gives SE_ERR_FNF or SE_ERR_PNF.
/// - A regular file with the owner's execute bit that starts with "\x7fELF" or "#!" is started
///   itself, with lpParameters split by the Windows command-line rules, in the folder lpDirectory.
/// - Any other file or folder goes to xdg-open; lpParameters is not used then.
/// The result is above 32 when the program started (the call never waits for it), otherwise an
/// SE_ERR_* value with the last error set. Started programs get the layer's environment and their
/// own session, and are reaped when they end.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                        LPCSTR lpDirectory, INT nShowCmd);
inline HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                              LPCSTR lpDirectory, INT nShowCmd)
{
    return ShellExecuteA(hwnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd);
}

namespace platform::base {

/// Splits a command line into arguments as Windows programs do: blanks and tabs separate outside
/// quotes; 2n backslashes before a quote give n backslashes and the quote opens or closes a quoted
/// part; 2n+1 give n backslashes and a literal quote; other backslashes are literal; inside a
/// quoted part a doubled quote is a literal quote.
std::vector<std::string> split_command_line(std::string_view command_line);

/// Hands an existing file or folder, or an http or https address, to the desktop's opener and
/// never starts a program itself, whatever the file is. Results as ShellExecuteA.
HINSTANCE open_with_desktop(LPCSTR file);

} // namespace platform::base
