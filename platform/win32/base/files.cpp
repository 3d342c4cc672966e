/*
 * Provides the Win32 file, folder and search calls on top of POSIX calls. Each call first turns
 * its Windows-style name into a file-system path with resolve_path; when that gives nothing, the
 * call returns at once with whatever last error was left. Every other failure sets the thread's
 * last error from errno through the errors helpers. Open files and searches are HandleObject
 * subclasses kept in the shared handle table, and each call looks its object up by type.
 * FindFirstFileA reads, filters and sorts a whole folder at once, and FindNextFileA only steps
 * through that list. CopyFileA writes into a temporary file beside the target and renames it into
 * place, so a partly written copy never carries the target's name.
 */
#include "platform/win32/base/files.h"
#include "platform/win32/base/file_time.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/handle_table.h"
#include "platform/win32/base/locked_rewrite.h"
#include "platform/win32/base/path.h"

namespace platform::base {
namespace {

/// Seconds from 1 January 1601 to 1 January 1970.
constexpr std::int64_t k_filetime_epoch_offset = 11644473600;
// FILETIME counts 100-nanosecond ticks, so a second holds ten million of them.
constexpr std::int64_t k_filetime_per_second = 10000000;

/// What FindFirstFileA collected: the matching entries of one folder, read at once and sorted,
/// so that the listing neither depends on the file system's order nor on changes made while the
/// caller walks it.
class FindObject final : public HandleObject {
public:
    // The entries arrive already filtered and sorted by collect_entries; the object only hands
    // them out in order.
    explicit FindObject(std::vector<WIN32_FIND_DATAA> entries) : m_entries(std::move(entries)) {}

    // Copies out the next entry and moves on; false once every entry has been handed out, which
    // FindNextFileA reports as ERROR_NO_MORE_FILES. The lock keeps two threads that walk one
    // handle from getting the same entry or reading past the end.
    bool next(WIN32_FIND_DATAA& data)
    {
        std::scoped_lock lock(m_mutex);
        if (m_next == m_entries.size())
            return false;
        data = m_entries[m_next++];
        return true;
    }

private:
    std::mutex m_mutex;
    std::vector<WIN32_FIND_DATAA> m_entries;
    // Index of the next entry to hand out; it equals the entry count once the list is used up.
    size_t m_next = 0;
};

// Windows paths may use either slash, so both count as separators.
bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

/// A null name names nothing, like an empty one.
std::string_view name_of(LPCSTR name)
{
    return name == nullptr ? std::string_view() : std::string_view(name);
}

DWORD attributes_from_stat(const struct stat& info)
{
    // Exactly one attribute comes back, so a folder reports DIRECTORY only, whatever its
    // permission bits are.
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    // Opening a FIFO waits for a writer that may never come; callers that list files to read
    // them must be able to tell these apart from regular files.
    if (!S_ISREG(info.st_mode))
        return FILE_ATTRIBUTE_DEVICE;
    // The owner's write bit, not access(): a process running as root may write anything, yet a
    // file its owner marked read-only should still say so.
    if ((info.st_mode & S_IWUSR) == 0)
        return FILE_ATTRIBUTE_READONLY;
    return FILE_ATTRIBUTE_NORMAL;
}

// The size stays at FileDetails' starting value for a folder. The times keep whole seconds only,
// unlike the FILETIME fields filled elsewhere in this file.
FileDetails details_from_stat(const struct stat& info)
{
    FileDetails details;
    details.attributes = attributes_from_stat(info);
    if (!S_ISDIR(info.st_mode))
        details.size = static_cast<std::uint64_t>(info.st_size);
    details.access_time = info.st_atim.tv_sec;
    details.write_time = info.st_mtim.tv_sec;
    return details;
}

/// Matches a cp1252 name against a pattern of "*" (any run of bytes) and "?" (one byte) without
/// regard to case.
bool matches_pattern(std::string_view pattern, std::string_view name)
{
    size_t p = 0;
    size_t n = 0;
    size_t star = std::string_view::npos;
    size_t star_name = 0;
    // Only the most recent '*' is remembered, together with how much of the name it has taken. On
    // a mismatch, the pattern goes back to just after that star, which then takes one more byte.
    // Example: "*.txt" against "a.txt": the star first takes nothing, '.' fails against 'a', the
    // star then takes "a", and the rest matches byte for byte.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_name = n;
        } else if (p < pattern.size()
                   && (pattern[p] == '?'
                       || fold_lower(static_cast<unsigned char>(pattern[p]))
                              == fold_lower(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match an empty rest, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

/// Writes all of `size` bytes; false with errno set (ENOSPC for a write that put down nothing).
bool write_all(int fd, const char* data, size_t size, size_t& written)
{
    // The count covers the bytes already written even when a later write fails, so WriteFile can
    // report a partial write.
    written = 0;
    while (written < size) {
        ssize_t n = write(fd, data + written, size - written);
        if (n < 0) {
            // A write cut short by a signal is tried again instead of counting as a failure.
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write that accepts nothing would otherwise loop forever, so it counts as a full disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        written += size_t(n);
    }
    return true;
}

// Examples: "/a/b" gives "/a", "/b" gives "/", and "b" gives ".".
std::string folder_of(const std::string& fs_path)
{
    size_t slash = fs_path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : fs_path.substr(0, slash);
}

// Gives 16 hex digits from a single generator, seeded once from the system's random device; the
// lock is there because every thread shares that generator.
std::string random_suffix()
{
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::scoped_lock lock(mutex);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

/// Copies the open file `source` into a new temporary file beside `target` and returns the
/// temporary's path; empty with the last error set on failure (nothing is left behind).
std::string copy_to_temporary(int source, const struct stat& source_info, const std::string& target)
{
    const std::string folder = folder_of(target);
    std::string temporary;
    int fd = -1;
    // O_EXCL makes open refuse a name that already exists, so an existing file is never written
    // over. Only a name clash (EEXIST) leads to another try, up to 100 names; any other error
    // stops the copy at once. The new file takes the source's permission bits, as reduced by the
    // umask.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + "/.copy-" + random_suffix() + ".tmp";
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, source_info.st_mode & 0777);
        if (fd < 0 && errno != EEXIST) {
            fail_errno(temporary.c_str());
            return {};
        }
    }
    // All 100 names were already taken.
    if (fd < 0) {
        fail_errno_value(EEXIST);
        return {};
    }

    // The error value is taken before close and unlink run, because either of them could change
    // errno before the last error is set.
    auto give_up = [&](int error) {
        close(fd);
        unlink(temporary.c_str());
        fail_errno_value(error);
        return std::string();
    };
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = read(source, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return give_up(errno);
        if (n == 0)
            break;
        size_t written = 0;
        if (!write_all(fd, buffer.data(), size_t(n), written))
            return give_up(errno);
    }
    // The copy keeps the source's access and modification times. The fsync makes the contents
    // reach the disk before the rename lets the new file appear under the target's name.
    const timespec times[2] = {source_info.st_atim, source_info.st_mtim};
    if (futimens(fd, times) != 0 || fsync(fd) != 0)
        return give_up(errno);
    // give_up is not used here because it would close the descriptor a second time; a failing
    // close still counts as a failed copy.
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        fail_errno_value(error);
        return {};
    }
    return temporary;
}

/// Puts the temporary file in place of `target`; with `keep_existing`, only when `target` does not
/// exist at that moment.
bool move_into_place(const std::string& temporary, const std::string& target, bool keep_existing)
{
    int result = 0;
    // rename replaces an existing target in one step, so readers see either the old file or the
    // whole copy.
    if (!keep_existing) {
        result = rename(temporary.c_str(), target.c_str());
    } else {
        // RENAME_NOREPLACE fails with EEXIST when the target exists; that errno leads to
        // ERROR_FILE_EXISTS.
        result = renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            // The file system cannot rename without replacing; a hard link refuses an existing
            // name just as well.
            result = link(temporary.c_str(), target.c_str());
            // Once the link exists, the target holds the copy and only the temporary name has to
            // go.
            if (result == 0)
                unlink(temporary.c_str());
        }
    }
    if (result == 0)
        return true;
    // errno is kept before unlink can change it; the temporary file is removed whichever way the
    // move failed.
    const int error = errno;
    unlink(temporary.c_str());
    fail_errno_value(error, target.c_str());
    return false;
}

/// The matching entries of a folder with their details, sorted by name.
bool collect_entries(const std::string& folder, std::string_view pattern, std::vector<WIN32_FIND_DATAA>& entries)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return fail_errno(folder.c_str());
    const int dir_fd = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        // Names are converted to Windows-1252 before matching, so the pattern is compared in the
        // caller's code page. A name longer than MAX_PATH - 1 bytes is skipped because it would
        // not fit cFileName with its NUL. "." and ".." also come from readdir and are kept when
        // the pattern matches them, as "*" does.
        const std::string name = utf8_to_ansi(entry->d_name);
        if (name.size() > MAX_PATH - 1 || !matches_pattern(pattern, name))
            continue;
        struct stat info;
        // The first fstatat follows symbolic links; a link whose target is missing falls back to
        // the link's own status. An entry that fails both is left out.
        if (fstatat(dir_fd, entry->d_name, &info, 0) != 0
            && fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since readdir
        const FileDetails details = details_from_stat(info);
        WIN32_FIND_DATAA data = {};
        data.dwFileAttributes = details.attributes;
        // Linux keeps no creation time that every file system offers; the last change stands in.
        data.ftCreationTime = filetime_from_unix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
        data.ftLastAccessTime = filetime_from_unix(info.st_atim.tv_sec, info.st_atim.tv_nsec);
        data.ftLastWriteTime = filetime_from_unix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
        data.nFileSizeHigh = DWORD(details.size >> 32);
        data.nFileSizeLow = DWORD(details.size);
        // data was zeroed, so the copied name ends with a NUL.
        std::memcpy(data.cFileName, name.data(), name.size());
        entries.push_back(data);
    }
    closedir(dir);
    // strcmp compares raw bytes, so the order is case-sensitive: "B" comes before "a".
    std::sort(entries.begin(), entries.end(), [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
        return std::strcmp(a.cFileName, b.cFileName) < 0;
    });
    return TRUE;
}

} // namespace

// Example: the Unix epoch (0 s, 0 ns) gives 11644473600 × 10,000,000 = 116444736000000000 ticks,
// split into the low and high 32 bits. Nanoseconds are cut down to whole 100 ns ticks.
FILETIME filetime_from_unix(std::int64_t seconds, long nanoseconds)
{
    const auto ticks = static_cast<std::uint64_t>((seconds + k_filetime_epoch_offset) * k_filetime_per_second
                                                  + nanoseconds / 100);
    return FILETIME{DWORD(ticks), DWORD(ticks >> 32)};
}

// The reverse drops any part of a second; for example, 116444736000000000 ticks give 0 and times
// before 1970 give negative seconds.
std::int64_t unix_seconds_from_filetime(const FILETIME& time)
{
    const std::uint64_t ticks = (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return std::int64_t(ticks / k_filetime_per_second) - k_filetime_epoch_offset;
}

std::optional<FileDetails> file_details(std::string_view windows_path)
{
    // stat follows symbolic links, so the details describe the file that a link points to.
    std::optional<std::string> path = resolve_path(windows_path, PathUse::Existing);
    if (!path)
        return std::nullopt;
    struct stat info;
    if (stat(path->c_str(), &info) != 0) {
        fail_errno(path->c_str());
        return std::nullopt;
    }
    return details_from_stat(info);
}

// Works on the text alone: a name that does not start with a separator is joined to the current
// folder, and "." and ".." are resolved without touching the disk. Example: with the current
// folder "/home/u", "a\..\b/./c" gives "/home/u/b/c". A ".." at the root is dropped, so "/.."
// gives "/".
std::string full_path(std::string_view windows_path)
{
    std::string joined;
    if (windows_path.empty() || !is_separator(windows_path.front())) {
        // Asking with a size of 0 gives the size needed, NUL included. A second answer that does
        // not fit means the current folder changed between the two calls, and the result is empty.
        const DWORD size = GetCurrentDirectoryA(0, nullptr);
        if (size == 0)
            return {};
        joined.resize(size);
        const DWORD length = GetCurrentDirectoryA(size, joined.data());
        if (length == 0 || length >= size)
            return {};
        joined.resize(length);
        joined += '/';
    }
    joined += windows_path;

    std::vector<std::string_view> parts;
    size_t start = 0;
    const std::string_view text = joined;
    // Using <= visits the empty part after a trailing separator. Empty parts from doubled
    // separators are skipped, so "a//b" becomes "/a/b" once joined.
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !is_separator(text[end]))
            ++end;
        const std::string_view part = text.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (std::string_view part : parts) {
        result += '/';
        result += part;
    }
    return result.empty() ? "/" : result;
}

} // namespace platform::base

using namespace platform::base;

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD, HANDLE)
{
    // The range check depends on the five dispositions being numbered one after another, from
    // CREATE_NEW to TRUNCATE_EXISTING. Share mode, security, flags and template are ignored.
    if (lpFileName == nullptr || dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING) {
        fail_with(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const bool can_read = (dwDesiredAccess & (GENERIC_READ | FILE_READ_DATA)) != 0;
    const bool overwrites = (dwDesiredAccess & (GENERIC_WRITE | FILE_WRITE_DATA)) != 0;
    // FILE_APPEND_DATA gives O_APPEND only when no overwriting access is asked for. With
    // GENERIC_WRITE as well, writes go to the file pointer.
    const bool appends = !overwrites && (dwDesiredAccess & FILE_APPEND_DATA) != 0;
    const bool can_write = overwrites || appends;
    if (dwCreationDisposition == TRUNCATE_EXISTING && !overwrites) {
        fail_with(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }

    const bool must_exist = dwCreationDisposition == OPEN_EXISTING || dwCreationDisposition == TRUNCATE_EXISTING;
    std::optional<std::string> path = resolve_path(lpFileName, must_exist ? PathUse::Existing : PathUse::Create);
    if (!path)
        return INVALID_HANDLE_VALUE;

    // With no read or write access asked for, the file still opens read-only, but can_read stays
    // false, so ReadFile refuses it.
    int flags = O_CLOEXEC | (can_write ? (can_read ? O_RDWR : O_WRONLY) : O_RDONLY);
    if (appends)
        flags |= O_APPEND;
    auto open_with = [&](int extra) { return open(path->c_str(), flags | extra, 0666); };

    int fd = -1;
    bool existed = false;
    switch (dwCreationDisposition) {
    case CREATE_NEW:
        fd = open_with(O_CREAT | O_EXCL);
        break;
    case OPEN_EXISTING:
        fd = open_with(0);
        break;
    case TRUNCATE_EXISTING:
        fd = open_with(O_TRUNC);
        break;
    // CREATE_ALWAYS and OPEN_ALWAYS land here. Only CREATE_ALWAYS truncates a file that already
    // existed.
    default: {
        // Create exclusively first, so that "it existed" is known without a race.
        fd = open_with(O_CREAT | O_EXCL);
        if (fd < 0 && errno == EEXIST) {
            existed = true;
            fd = open_with(O_CREAT | (dwCreationDisposition == CREATE_ALWAYS ? O_TRUNC : 0));
        }
        break;
    }
    }
    if (fd < 0) {
        fail_errno(path->c_str());
        return INVALID_HANDLE_VALUE;
    }
    struct stat info;
    // Linux lets a folder be opened read-only, so this check refuses it with ACCESS_DENIED. If
    // fstat itself fails, the handle is still made.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        fail_with(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }

    HANDLE handle = register_handle(std::make_shared<FileObject>(fd, can_read, can_write));
    // The last error is set even on success, because callers of CREATE_ALWAYS and OPEN_ALWAYS read
    // ERROR_ALREADY_EXISTS to learn whether the file was already there.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped)
{
    // The count is cleared first so that any failure below reports 0 bytes.
    if (lpNumberOfBytesRead != nullptr)
        *lpNumberOfBytesRead = 0;
    if (lpOverlapped != nullptr)
        return fail_with(ERROR_INVALID_PARAMETER);
    std::shared_ptr<FileObject> file = lookup_handle<FileObject>(hFile);
    if (!file)
        return FALSE;
    if (!file->can_read())
        return fail_with(ERROR_ACCESS_DENIED);
    auto buffer = static_cast<char*>(lpBuffer);
    DWORD total = 0;
    // Short reads are continued until the buffer is full or the end of the file is reached. At the
    // end of the file the call returns TRUE with fewer bytes, or with 0. The count is updated
    // after each chunk, so a later failure still reports what arrived.
    while (total < nNumberOfBytesToRead) {
        ssize_t n = read(file->fd(), buffer + total, nNumberOfBytesToRead - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail_errno();
        if (n == 0)
            break;
        total += DWORD(n);
        if (lpNumberOfBytesRead != nullptr)
            *lpNumberOfBytesRead = total;
    }
    return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesWritten != nullptr)
        *lpNumberOfBytesWritten = 0;
    if (lpOverlapped != nullptr)
        return fail_with(ERROR_INVALID_PARAMETER);
    std::shared_ptr<FileObject> file = lookup_handle<FileObject>(hFile);
    if (!file)
        return FALSE;
    if (!file->can_write())
        return fail_with(ERROR_ACCESS_DENIED);
    size_t written = 0;
    // The partial count is stored before the result is checked, so a failed write still reports
    // how many bytes reached the file.
    const bool whole = write_all(file->fd(), static_cast<const char*>(lpBuffer), nNumberOfBytesToWrite, written);
    if (lpNumberOfBytesWritten != nullptr)
        *lpNumberOfBytesWritten = DWORD(written);
    return whole ? TRUE : fail_errno();
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod)
{
    std::shared_ptr<FileObject> file = lookup_handle<FileObject>(hFile);
    if (!file)
        return FALSE;
    int whence = SEEK_SET;
    switch (dwMoveMethod) {
    case FILE_BEGIN:
        whence = SEEK_SET;
        break;
    case FILE_CURRENT:
        whence = SEEK_CUR;
        break;
    case FILE_END:
        whence = SEEK_END;
        break;
    default:
        return fail_with(ERROR_INVALID_PARAMETER);
    }
    const off_t position = lseek(file->fd(), liDistanceToMove.QuadPart, whence);
    if (position < 0)
        return errno == EINVAL ? fail_with(ERROR_NEGATIVE_SEEK) : fail_errno();
    if (lpNewFilePointer != nullptr)
        lpNewFilePointer->QuadPart = position;
    return TRUE;
}

namespace {

/// The status of the open file behind a handle; false, with the last error set, when it has none.
bool stat_of_handle(HANDLE hFile, struct stat& info)
{
    std::shared_ptr<FileObject> file = lookup_handle<FileObject>(hFile);
    if (!file)
        return false;
    if (fstat(file->fd(), &info) != 0) {
        fail_errno();
        return false;
    }
    return true;
}

} // namespace

BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize)
{
    struct stat info;
    if (!stat_of_handle(hFile, info))
        return FALSE;
    // lpFileSize is written without a check, so it must not be null.
    lpFileSize->QuadPart = info.st_size;
    return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation)
{
    struct stat info;
    if (!stat_of_handle(hFile, info))
        return FALSE;
    BY_HANDLE_FILE_INFORMATION& out = *lpFileInformation;
    out = {};
    out.dwFileAttributes = attributes_from_stat(info);
    out.ftLastWriteTime = filetime_from_unix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    out.ftCreationTime = out.ftLastWriteTime;
    out.ftLastAccessTime = filetime_from_unix(info.st_atim.tv_sec, info.st_atim.tv_nsec);
    // The volume serial number comes from st_dev and the file index from the inode number, so
    // together they tell whether two handles refer to the same file.
    out.dwVolumeSerialNumber = DWORD(info.st_dev);
    const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
    out.nFileSizeHigh = DWORD(size >> 32);
    out.nFileSizeLow = DWORD(size);
    out.nNumberOfLinks = DWORD(info.st_nlink);
    const std::uint64_t index = static_cast<std::uint64_t>(info.st_ino);
    out.nFileIndexHigh = DWORD(index >> 32);
    out.nFileIndexLow = DWORD(index);
    return TRUE;
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime)
{
    struct stat info;
    if (!stat_of_handle(hFile, info))
        return FALSE;
    const FILETIME written = filetime_from_unix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    if (lpCreationTime != nullptr)
        *lpCreationTime = written;
    if (lpLastAccessTime != nullptr)
        *lpLastAccessTime = filetime_from_unix(info.st_atim.tv_sec, info.st_atim.tv_nsec);
    if (lpLastWriteTime != nullptr)
        *lpLastWriteTime = written;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE hFile)
{
    std::shared_ptr<FileObject> file = lookup_handle<FileObject>(hFile);
    if (!file)
        return FALSE;
    if (!file->can_write())
        return fail_with(ERROR_ACCESS_DENIED);
    // Cuts or extends the file at the current pointer and leaves the pointer where it is. Example:
    // with the pointer at 10 in a 100-byte file, 10 bytes remain.
    const off_t position = lseek(file->fd(), 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->fd(), position) != 0)
        return fail_errno();
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile)
{
    std::shared_ptr<FileObject> file = lookup_handle<FileObject>(hFile);
    if (!file)
        return FALSE;
    // fsync runs on any open file, whether or not the handle was opened for writing.
    if (fsync(file->fd()) != 0)
        return fail_errno();
    return TRUE;
}

BOOL CloseHandle(HANDLE hObject)
{
    // Any kind of handle object is accepted here, so CloseHandle also ends a search; FindClose
    // accepts only search handles.
    return unregister_handle<HandleObject>(hObject) ? TRUE : FALSE;
}

BOOL DeleteFileA(LPCSTR lpFileName)
{
    std::optional<std::string> path = resolve_path(name_of(lpFileName), PathUse::Existing);
    if (!path)
        return FALSE;
    // Linux removes a file that is still open, and unlinking a folder fails with EISDIR, which the
    // errno table turns into ERROR_ACCESS_DENIED. The path lets ENOENT tell a missing file from a
    // missing folder.
    if (unlink(path->c_str()) != 0)
        return fail_errno(path->c_str());
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    std::optional<std::string> path = resolve_path(name_of(lpPathName), PathUse::Create);
    if (!path)
        return FALSE;
    if (mkdir(path->c_str(), 0777) != 0)
        return errno == EEXIST ? fail_with(ERROR_ALREADY_EXISTS) : fail_errno(path->c_str());
    return TRUE;
}

BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    std::optional<std::string> source_path = resolve_path(name_of(lpExistingFileName), PathUse::Existing);
    if (!source_path)
        return FALSE;
    std::optional<std::string> target_path = resolve_path(name_of(lpNewFileName), PathUse::Create);
    if (!target_path)
        return FALSE;
    struct stat target_info;
    // lstat makes even a link whose target is missing count as an existing target. A target that
    // appears after this check is still refused, when the copy is moved into place.
    if (bFailIfExists && lstat(target_path->c_str(), &target_info) == 0)
        return fail_with(ERROR_FILE_EXISTS);

    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; a regular file
    // reads the same either way. A socket cannot be opened at all (ENXIO).
    const int source = open(source_path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (source < 0)
        return errno == ENXIO ? fail_with(ERROR_ACCESS_DENIED) : fail_errno(source_path->c_str());
    struct stat source_info;
    if (fstat(source, &source_info) != 0) {
        const int error = errno;
        close(source);
        return fail_errno_value(error);
    }
    // Only a regular file has an end to copy up to: a folder, FIFO or device is refused alike.
    if (!S_ISREG(source_info.st_mode)) {
        close(source);
        return fail_with(ERROR_ACCESS_DENIED);
    }
    const std::string temporary = copy_to_temporary(source, source_info, *target_path);
    // The source is closed whether or not the copy succeeded.
    close(source);
    if (temporary.empty())
        return FALSE;
    return move_into_place(temporary, *target_path, bFailIfExists != FALSE) ? TRUE : FALSE;
}

BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    // MOVEFILE_REPLACE_EXISTING is the only flag accepted.
    if ((dwFlags & ~MOVEFILE_REPLACE_EXISTING) != 0)
        return fail_with(ERROR_INVALID_PARAMETER);
    std::optional<std::string> source = resolve_path(name_of(lpExistingFileName), PathUse::Existing);
    if (!source)
        return FALSE;
    std::optional<std::string> target = resolve_path(name_of(lpNewFileName), PathUse::Create);
    if (!target)
        return FALSE;
    const std::string destination = replacement_target(*target);
    struct stat info {};
    // A target that already exists is refused without the replace flag. A folder is refused even
    // with it.
    if (stat(destination.c_str(), &info) == 0) {
        if ((dwFlags & MOVEFILE_REPLACE_EXISTING) == 0)
            return fail_with(ERROR_ALREADY_EXISTS);
        if (S_ISDIR(info.st_mode))
            return fail_with(ERROR_ACCESS_DENIED);
    }
    int result = 0;
    if ((dwFlags & MOVEFILE_REPLACE_EXISTING) != 0) {
        result = rename(source->c_str(), destination.c_str());
    } else {
        // The link fallback does not work for folders, because Linux refuses hard links to them;
        // on such file systems a folder can then only be moved with MOVEFILE_REPLACE_EXISTING.
        result = renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            // The file system cannot rename without replacing; a hard link refuses an existing
            // name just as well.
            result = link(source->c_str(), destination.c_str());
            if (result == 0)
                unlink(source->c_str());
        }
        if (result != 0 && errno == EEXIST)
            return fail_with(ERROR_ALREADY_EXISTS);
    }
    if (result != 0)
        return fail_errno(destination.c_str());
    return TRUE;
}

BOOL CreateHardLinkA(LPCSTR lpFileName, LPCSTR lpExistingFileName, LPSECURITY_ATTRIBUTES)
{
    std::optional<std::string> existing = resolve_path(name_of(lpExistingFileName), PathUse::Existing);
    if (!existing)
        return FALSE;
    std::optional<std::string> path = resolve_path(name_of(lpFileName), PathUse::Create);
    if (!path)
        return FALSE;
    // AT_SYMLINK_FOLLOW links the file that a symbolic link points to, not the link itself.
    if (linkat(AT_FDCWD, existing->c_str(), AT_FDCWD, path->c_str(), AT_SYMLINK_FOLLOW) != 0)
        return errno == EEXIST ? fail_with(ERROR_ALREADY_EXISTS) : fail_errno(path->c_str());
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR lpFileName)
{
    std::optional<FileDetails> details = file_details(name_of(lpFileName));
    // On failure, the last error is whatever file_details left.
    return details ? details->attributes : INVALID_FILE_ATTRIBUTES;
}

BOOL GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation)
{
    if (fInfoLevelId != GetFileExInfoStandard || lpFileInformation == nullptr)
        return fail_with(ERROR_INVALID_PARAMETER);
    std::optional<std::string> path = resolve_path(name_of(lpFileName), PathUse::Existing);
    if (!path)
        return FALSE;
    struct stat info;
    if (stat(path->c_str(), &info) != 0)
        return fail_errno(path->c_str());
    auto& out = *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
    out = {};
    out.dwFileAttributes = attributes_from_stat(info);
    out.ftLastWriteTime = filetime_from_unix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    out.ftCreationTime = out.ftLastWriteTime;
    out.ftLastAccessTime = filetime_from_unix(info.st_atim.tv_sec, info.st_atim.tv_nsec);
    const std::uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::uint64_t>(info.st_size);
    out.nFileSizeHigh = DWORD(size >> 32);
    out.nFileSizeLow = DWORD(size);
    return TRUE;
}

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData)
{
    const std::string_view request = name_of(lpFileName);
    size_t split = request.size();
    // split ends just after the last separator, so the pattern is the last component. Example:
    // "logs\*.txt" gives the folder "logs" and the pattern "*.txt".
    while (split > 0 && !is_separator(request[split - 1]))
        --split;
    std::string_view pattern = request.substr(split);
    // Under this matcher, "*.*" would need a dot in the name, so it is widened to "*" to list
    // names without a dot as well.
    if (pattern == "*.*")
        pattern = "*";
    // A request that ends in a separator has no pattern to match.
    if (pattern.empty()) {
        fail_with(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    std::string_view folder_part = request.substr(0, split);
    if (folder_part.size() > 1)
        folder_part.remove_suffix(1); // the separator, unless it is the root
    // A request with no folder part searches the current folder; "\*" keeps its single separator
    // as the root.
    std::optional<std::string> folder = resolve_path(folder_part.empty() ? "." : folder_part, PathUse::Existing);
    if (!folder) {
        // The folder's own name is not the last component of the request.
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<WIN32_FIND_DATAA> entries;
    if (!collect_entries(*folder, pattern, entries))
        return INVALID_HANDLE_VALUE;
    // When nothing matches, no handle is made.
    if (entries.empty()) {
        fail_with(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<FindObject>(std::move(entries));
    // The first entry is handed out at once; the handle keeps the rest for FindNextFileA.
    search->next(*lpFindFileData);
    HANDLE handle = register_handle(std::move(search));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData)
{
    std::shared_ptr<FindObject> search = lookup_handle<FindObject>(hFindFile);
    if (!search)
        return FALSE;
    if (!search->next(*lpFindFileData))
        return fail_with(ERROR_NO_MORE_FILES);
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile)
{
    return unregister_handle<FindObject>(hFindFile) ? TRUE : FALSE;
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::vector<char> buffer(256);
    // The buffer doubles until getcwd fits the whole path.
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            fail_errno();
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::string current = utf8_to_ansi(buffer.data());
    const auto length = DWORD(current.size());
    // Example: with the current folder "/tmp", a buffer of size 0 gets 5 (the size needed, NUL
    // included); a buffer of size 5 gets the text and 4.
    if (nBufferLength < length + 1)
        return length + 1;
    std::memcpy(lpBuffer, current.c_str(), length + 1);
    return length;
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName)
{
    std::optional<std::string> path = resolve_path(name_of(lpPathName), PathUse::Existing);
    if (!path)
        return FALSE;
    if (chdir(path->c_str()) != 0)
        return errno == ENOTDIR ? fail_with(ERROR_DIRECTORY) : fail_errno(path->c_str());
    return TRUE;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    // Only a null module, meaning the program itself, is supported.
    if (hModule != nullptr) {
        fail_with(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            fail_errno();
            return 0;
        }
        // readlink neither adds a NUL nor reports that it cut the name short, so a result that
        // fills the buffer may be cut; the buffer doubles until there is room left over.
        if (size_t(length) < buffer.size()) {
            buffer.resize(size_t(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::string name = utf8_to_ansi(std::string_view(buffer.data(), buffer.size()));
    if (nSize == 0) {
        fail_with(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Example: a 10-byte name with nSize 4 copies 3 bytes and a NUL, then returns 4 with
    // ERROR_INSUFFICIENT_BUFFER set.
    if (name.size() + 1 > nSize) {
        // Cut to the buffer, NUL included, as the call does when the name does not fit.
        std::memcpy(lpFilename, name.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        fail_with(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, name.c_str(), name.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return DWORD(name.size());
}

BOOL AfxGetFileSystemPath(LPCSTR lpszPath, BOOL bCreate, std::string& strFileSystemPath)
{
    // bCreate chooses PathUse::Create, for a path that may not exist yet, over PathUse::Existing.
    const std::optional<std::string> path
        = resolve_path(lpszPath != nullptr ? lpszPath : "", bCreate ? PathUse::Create : PathUse::Existing);
    if (!path)
        return FALSE;
    strFileSystemPath = *path;
    return TRUE;
}

BOOL AfxSyncFileSystem(LPCSTR lpszFolder)
{
    const std::optional<std::string> path = resolve_path(name_of(lpszFolder), PathUse::Existing);
    if (!path)
        return FALSE;
    const int fd = open(path->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOTDIR ? fail_with(ERROR_DIRECTORY) : fail_errno(path->c_str());
    // syncfs flushes the whole file system that holds the folder, not only the folder. errno is
    // kept before close can change it.
    const int result = syncfs(fd);
    const int error = errno;
    close(fd);
    return result == 0 ? TRUE : fail_errno_value(error);
}
