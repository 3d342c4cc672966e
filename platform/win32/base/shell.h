#pragma once

// Opening documents, folders and web addresses, starting mails, and starting programs. Outside
// programs are started from an argument vector, never through a shell. Opening and starting are
// separate calls: ShellExecuteA hands everything it is given to the desktop's opener, xdg-open (a
// "mailto:" address to the mail composer, xdg-email), and never starts it, so a document name
// that comes from data (a letter, an attachment, a link) cannot run as a program, whatever its
// bits and first bytes; on shared and Windows-formatted mounts every file carries execute bits.
// Code that means to start a program calls AfxStartProgram.

#include <functional>
#include <optional>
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
/// association here). hwnd, lpParameters and nShowCmd are not used.
/// - An http or https address goes to xdg-open; a "mailto:" address goes to xdg-email, the
///   whole text as its one argument (SE_ERR_FNF when xdg-email is not on PATH); any other scheme
///   ("file:", "ftp:") gives SE_ERR_NOASSOC.
/// - Otherwise lpFile is a path (taken from lpDirectory when relative and lpDirectory is given);
///   a missing one gives SE_ERR_FNF or SE_ERR_PNF. An existing file or folder goes to xdg-open as
///   an absolute path, so that a name starting with "-" is never read as an option; it is never
///   started itself, even when it is an executable program.
/// The result is above 32 when the opener started (the call never waits for it), otherwise an
/// SE_ERR_* value with the last error set. The opener gets the layer's environment and its own
/// session, and is reaped when it ends. An empty element of PATH is not the current folder.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                        LPCSTR lpDirectory, INT nShowCmd);
inline HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                              LPCSTR lpDirectory, INT nShowCmd)
{
    return ShellExecuteA(hwnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd);
}

/// Starts the program at lpszProgram (a path, relative to the current folder when not absolute;
/// PATH is not searched) with lpszParameters split by the Windows command-line rules, in the
/// folder lpszDirectory (null or empty: the current one). This call is the layer's own: the one
/// way to start a program on purpose, for the program's helpers and its restart; a name taken
/// from a document never belongs here. TRUE when the program started (the call never waits for
/// it); FALSE with the last error set when the program or folder is missing
/// (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_DIRECTORY) or cannot be run. The program
/// gets the layer's environment and its own session, and is reaped when it ends.
BOOL AfxStartProgram(LPCSTR lpszProgram, LPCSTR lpszParameters, LPCSTR lpszDirectory);

namespace platform::base {

/// The program of that name in a folder of the layer's PATH, as a path; an empty element of PATH
/// is not the current folder. nullopt when no folder holds an executable file of that name.
std::optional<std::string> find_program_on_path(const std::string& name);

/// Starts the program at the path with the arguments (argv[0] first, UTF-8), as the openers are
/// started: with the layer's environment, in a session of its own, never through a shell. A
/// thread of the layer waits for it and then calls `ended` with its exit code, or -1 when a
/// signal ended it; the caller need not wait. 0, or the errno of a failed start.
int start_watched_program(const std::string& program, std::vector<std::string> arguments,
                          std::function<void(int)> ended);

/// Splits a command line into arguments as Windows programs do: blanks and tabs separate outside
/// quotes; 2n backslashes before a quote give n backslashes and the quote opens or closes a quoted
/// part; 2n+1 give n backslashes and a literal quote; other backslashes are literal; inside a
/// quoted part a doubled quote is a literal quote.
std::vector<std::string> split_command_line(std::string_view command_line);

} // namespace platform::base
