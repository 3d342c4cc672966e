#include "platform/win32/base/shell.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/path.h"
#include "platform/win32/base/system.h"

namespace platform::base {
namespace {

// Any value above 32 tells the caller that the start succeeded.
constexpr INT_PTR k_started = 33;
// The exit code handed on for a program that a signal ended: no program exits with it.
constexpr int k_ended_by_signal = -1;

HINSTANCE result(INT_PTR code)
{
    return reinterpret_cast<HINSTANCE>(code);
}

HINSTANCE fail(INT_PTR code, DWORD error)
{
    SetLastError(error);
    return result(code);
}

/// The scheme of an address ("http" of "http://..."), or empty for a path. A single letter before
/// ":" is a drive, not a scheme.
std::string_view address_scheme(std::string_view text)
{
    auto is_alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !is_alpha(text.front()))
        return {};
    size_t i = 1;
    while (i < text.size()
           && (is_alpha(text[i]) || (text[i] >= '0' && text[i] <= '9') || text[i] == '+'
               || text[i] == '-' || text[i] == '.'))
        ++i;
    if (i < 2 || i >= text.size() || text[i] != ':')
        return {};
    return text.substr(0, i);
}

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

/// The path as the opener must get it: absolute, or at least starting with "./" when the current
/// folder is unknown, so that a name starting with "-" is never taken for an option.
std::string absolute(std::string path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    char* folder = getcwd(nullptr, 0);
    if (folder == nullptr)
        return "./" + path;
    std::string joined = std::string(folder) + "/" + path;
    free(folder);
    return joined;
}

/// The program of that name on the PATH of the environment the child gets. An empty element of
/// PATH is skipped: reading it as the current folder would run whatever lies there.
std::optional<std::string> find_on_path(const std::string& name, const EnvironmentBlock& environment)
{
    std::string search;
    if (const char* path = environment.find("PATH")) {
        search = path;
    } else {
        char fallback[256] = {};
        confstr(_CS_PATH, fallback, sizeof fallback);
        search = fallback;
    }
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(search.find(':', start), search.size());
        const std::string folder = search.substr(start, end - start);
        const std::string candidate = folder + "/" + name;
        struct stat info;
        if (!folder.empty() && stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)
            && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == search.size())
            return std::nullopt;
        start = end + 1;
    }
}

struct Launch {
    std::string program;
    std::vector<std::string> arguments; ///< argv[0] first
    std::string folder;                 ///< empty: the current folder
    EnvironmentBlock environment;
};

/// Starts the program; 0 or the errno of the failure.
int spawn(const Launch& launch, pid_t* pid)
{
    std::vector<char*> argv;
    for (const std::string& argument : launch.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors that some part of the program left inheritable stay with the program.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!launch.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());

    // The child starts with no blocked and no ignored signals, in a session of its own, so that it
    // outlives the program and a terminal's signals to the program do not reach it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    const int error = posix_spawn(pid, launch.program.c_str(), &actions, &attributes, argv.data(),
                                  launch.environment.envp());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

/// Starts the program from a thread of its own, which then waits for it to end so that no zombie
/// remains, and hands `ended` its exit code; the caller only waits for the start. Returns 0 or the
/// errno of the failure.
int start_detached(std::unique_ptr<Launch> launch, std::function<void(int)> ended = {})
{
    std::promise<int> started;
    std::future<int> outcome = started.get_future();
    try {
        std::thread([launch = std::move(launch), started = std::move(started), ended = std::move(ended)]() mutable {
            pid_t pid = 0;
            const int error = spawn(*launch, &pid);
            started.set_value(error);
            if (error != 0)
                return;
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (ended)
                ended(WIFEXITED(status) ? WEXITSTATUS(status) : k_ended_by_signal);
        }).detach();
    } catch (const std::system_error&) {
        return ENOMEM;
    }
    return outcome.get();
}

HINSTANCE start(std::unique_ptr<Launch> launch)
{
    const int error = start_detached(std::move(launch));
    switch (error) {
    case 0: return result(k_started);
    case ENOENT: return fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
    case ENOMEM:
    case EAGAIN: return fail(SE_ERR_OOM, ERROR_NOT_ENOUGH_MEMORY);
    default: return fail(SE_ERR_ACCESSDENIED, win32_error_from_errno(error));
    }
}

/// Hands a document, folder or address to the desktop's opener.
HINSTANCE launch_opener(std::string target, std::string folder)
{
    auto launch = std::make_unique<Launch>();
    std::optional<std::string> opener = find_on_path("xdg-open", launch->environment);
    if (!opener)
        return fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
    launch->program = *opener;
    launch->arguments = {"xdg-open", std::move(target)};
    launch->folder = std::move(folder);
    return start(std::move(launch));
}

/// Hands a "mailto:" address to the desktop's mail composer, the whole text as its one argument.
/// The composer reads no options from it: the text starts with "mailto:", never with "-".
HINSTANCE launch_mail_composer(std::string address, std::string folder)
{
    auto launch = std::make_unique<Launch>();
    std::optional<std::string> composer = find_on_path("xdg-email", launch->environment);
    if (!composer)
        return fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
    launch->program = *composer;
    launch->arguments = {"xdg-email", std::move(address)};
    launch->folder = std::move(folder);
    return start(std::move(launch));
}

/// Opens a web address or starts a mail; any scheme but http, https and mailto has no
/// association.
HINSTANCE open_address(std::string_view address, std::string folder)
{
    const std::string_view scheme = address_scheme(address);
    if (equal_no_case(scheme, "mailto"))
        return launch_mail_composer(ansi_to_utf8(address), std::move(folder));
    if (!equal_no_case(scheme, "http") && !equal_no_case(scheme, "https"))
        return fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
    return launch_opener(ansi_to_utf8(address), std::move(folder));
}

/// The absolute path of an existing folder; std::nullopt with ERROR_PATH_NOT_FOUND, or
/// ERROR_DIRECTORY when it is no folder.
std::optional<std::string> existing_folder(LPCSTR directory)
{
    std::optional<std::string> resolved = resolve_path(directory, PathUse::Existing);
    if (!resolved) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    struct stat info;
    if (stat(resolved->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return std::nullopt;
    }
    return absolute(std::move(*resolved));
}

} // namespace

std::optional<std::string> find_program_on_path(const std::string& name)
{
    return find_on_path(name, EnvironmentBlock());
}

int start_watched_program(const std::string& program, std::vector<std::string> arguments,
                          std::function<void(int)> ended)
{
    auto launch = std::make_unique<Launch>();
    launch->program = program;
    launch->arguments = std::move(arguments);
    return start_detached(std::move(launch), std::move(ended));
}

std::vector<std::string> split_command_line(std::string_view command_line)
{
    std::vector<std::string> arguments;
    size_t i = 0;
    const size_t size = command_line.size();
    for (;;) {
        while (i < size && (command_line[i] == ' ' || command_line[i] == '\t'))
            ++i;
        if (i == size)
            return arguments;
        std::string argument;
        bool quoted = false;
        while (i < size && (quoted || (command_line[i] != ' ' && command_line[i] != '\t'))) {
            const char c = command_line[i];
            if (c == '\\') {
                size_t count = 0;
                while (i < size && command_line[i] == '\\') {
                    ++count;
                    ++i;
                }
                if (i < size && command_line[i] == '"') {
                    argument.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    argument.append(count, '\\');
                }
            } else if (c == '"') {
                if (quoted && i + 1 < size && command_line[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument += c;
                ++i;
            }
        }
        arguments.push_back(std::move(argument));
    }
}

} // namespace platform::base

HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR, LPCSTR lpDirectory, INT)
{
    using namespace platform::base;
    if (lpOperation != nullptr && *lpOperation != '\0' && !equal_no_case(lpOperation, "open"))
        return fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
    if (lpFile == nullptr || *lpFile == '\0')
        return fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
    const std::string_view file = lpFile;

    std::string folder;
    if (lpDirectory != nullptr && *lpDirectory != '\0') {
        std::optional<std::string> resolved = existing_folder(lpDirectory);
        if (!resolved)
            return result(SE_ERR_PNF);
        folder = std::move(*resolved);
    }

    if (!address_scheme(file).empty())
        return open_address(file, folder);

    std::string windows_path(file);
    if (!folder.empty() && !is_separator(file.front()))
        windows_path = std::string(lpDirectory) + "\\" + windows_path;
    std::optional<std::string> resolved = resolve_path(windows_path, PathUse::Existing);
    if (!resolved)
        return result(GetLastError() == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF : SE_ERR_FNF);
    // Whatever the file holds and whatever its mode, it is a document here: on shared and
    // Windows-formatted mounts every file carries execute bits.
    return launch_opener(absolute(std::move(*resolved)), folder);
}

BOOL AfxStartProgram(LPCSTR lpszProgram, LPCSTR lpszParameters, LPCSTR lpszDirectory)
{
    using namespace platform::base;
    if (lpszProgram == nullptr || *lpszProgram == '\0')
        return fail_with(ERROR_FILE_NOT_FOUND);
    std::optional<std::string> program = resolve_path(lpszProgram, PathUse::Existing);
    if (!program)
        return FALSE;
    auto launch = std::make_unique<Launch>();
    if (lpszDirectory != nullptr && *lpszDirectory != '\0') {
        std::optional<std::string> folder = existing_folder(lpszDirectory);
        if (!folder)
            return FALSE;
        launch->folder = std::move(*folder);
    }
    launch->program = absolute(std::move(*program));
    launch->arguments.push_back(launch->program);
    for (const std::string& argument : split_command_line(lpszParameters != nullptr ? lpszParameters : ""))
        launch->arguments.push_back(ansi_to_utf8(argument));
    if (int error = start_detached(std::move(launch)); error != 0)
        return fail_errno_value(error, lpszProgram);
    return TRUE;
}
