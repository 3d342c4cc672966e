#include "platform/win32/base/locked_rewrite.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32/base/errors.h"

namespace platform::base {
namespace {

/// Owns a file descriptor.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    /// Closes now and reports whether the close succeeded (it may report a failed write-back).
    bool close()
    {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd = -1;
};

// The lock belongs to another process, so its waits run on real time even when the program's
// clock is a virtual one.
std::uint64_t monotonic_ms()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000 + std::uint64_t(now.tv_nsec) / 1000000;
}

void sleep_ms(long ms)
{
    timespec rest {0, ms * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

constexpr long lock_retry_ms = 50;

std::optional<std::string> read_fd(int fd)
{
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            bytes.append(buffer, size_t(n));
        else if (n == 0)
            return bytes;
        else if (errno != EINTR)
            return std::nullopt;
    }
}

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

enum class LockAttempt { Locked, Busy, Failed };

LockAttempt try_lock_whole_file(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return LockAttempt::Locked;
    return errno == EAGAIN || errno == EACCES || errno == EINTR ? LockAttempt::Busy : LockAttempt::Failed;
}

/// Makes a rename in `folder` survive a power cut. A file system that cannot sync a folder
/// (EINVAL) keeps its names by its own means.
bool sync_folder(const std::string& folder)
{
    Fd directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0)
        return false;
    return fsync(directory.get()) == 0 || errno == EINVAL;
}

// The temporary copy's name: a short fixed prefix and mkstemp's six random characters, whatever
// the name it replaces, so that every name the file system takes (up to 255 bytes) can be
// replaced. The leading dot keeps it out of ordinary listings while it exists.
constexpr std::string_view temporary_name = ".rewrite-XXXXXX";

/// Writes `bytes` to a new file beside `path` with `mode`, syncs it, renames it over `path` and
/// syncs the folder. The old file stays whole until the rename, so any failure before it leaves
/// the old content as it was.
BOOL replace_file(const std::string& path, mode_t mode, std::string_view bytes)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string temp = folder + "/" + std::string(temporary_name);

    Fd file(mkostemp(temp.data(), O_CLOEXEC));
    if (file.get() < 0)
        return fail_errno(temp.c_str());
    bool written = fchmod(file.get(), mode & 07777) == 0 && write_all(file.get(), bytes) && fsync(file.get()) == 0;
    written = file.close() && written;
    if (!written || rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        unlink(temp.c_str());
        return fail_errno_value(error, path.c_str());
    }
    if (!sync_folder(folder))
        return fail_errno(folder.c_str());
    return TRUE;
}

/// Removes the file at `path` when it is still the empty file open as `fd`: the one a writer
/// created to hold its lock, which another writer has not replaced meanwhile.
void remove_created_file(const std::string& path, int fd)
{
    struct stat created {};
    struct stat current {};
    if (fstat(fd, &created) == 0 && stat(path.c_str(), &current) == 0 && current.st_dev == created.st_dev
        && current.st_ino == created.st_ino && current.st_size == 0)
        unlink(path.c_str());
}

} // namespace

std::string replacement_target(const std::string& fs_path)
{
    struct stat link {};
    if (lstat(fs_path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return fs_path;
    char* resolved = realpath(fs_path.c_str(), nullptr);
    if (resolved == nullptr)
        return fs_path;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

BOOL rewrite_locked(const std::string& fs_path, mode_t create_mode, const RewriteEdit& edit)
{
    const std::string path = replacement_target(fs_path);
    const std::uint64_t deadline = monotonic_ms() + rewrite_lock_timeout_ms;
    for (;;) {
        bool created = false;
        Fd file(open(path.c_str(), O_RDWR | O_CLOEXEC));
        if (file.get() < 0 && errno == ENOENT) {
            // Only an edit with something to write creates the file: deleting what is not there
            // must not leave an empty file behind.
            if (!edit(std::nullopt))
                return TRUE;
            file.reset(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, create_mode));
            if (file.get() < 0 && errno == EEXIST)
                continue; // another writer created it first: take its lock like any file's
            created = file.get() >= 0;
        }
        if (file.get() < 0)
            return fail_errno(path.c_str());
        // The file this writer created only holds the lock until the rename: when the rewrite
        // fails, a file that did not exist must not stay behind as an empty one.
        const auto finish = [&](BOOL result) {
            if (!result && created)
                remove_created_file(path, file.get());
            return result;
        };

        for (;;) {
            LockAttempt attempt = try_lock_whole_file(file.get());
            if (attempt == LockAttempt::Locked)
                break;
            if (attempt == LockAttempt::Failed)
                return finish(fail_with(errno == EINVAL ? ERROR_NOT_SUPPORTED : win32_error_from_errno(errno)));
            // The file stays: the writer that holds its lock is about to fill it.
            if (monotonic_ms() >= deadline)
                return fail_with(ERROR_LOCK_VIOLATION);
            sleep_ms(lock_retry_ms);
        }

        // While this writer waited, another may have renamed its copy over the path: the lock
        // then guards a file that nobody reads any more, so start again on the new one.
        struct stat locked {};
        struct stat current {};
        if (fstat(file.get(), &locked) != 0)
            return finish(fail_errno(path.c_str()));
        if (stat(path.c_str(), &current) != 0 || current.st_dev != locked.st_dev || current.st_ino != locked.st_ino)
            continue;

        std::optional<std::string> bytes = read_fd(file.get());
        if (!bytes)
            return finish(fail_errno(path.c_str()));
        std::optional<std::string> edited = edit(bytes);
        if (!edited || *edited == *bytes)
            return TRUE;
        // The lock is held until `file` closes, after the rename.
        return finish(replace_file(path, locked.st_mode, *edited));
    }
}

std::optional<std::string> read_whole_file(const std::string& fs_path)
{
    Fd file(open(fs_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return std::nullopt;
    return read_fd(file.get());
}

std::optional<std::string> read_rest_of_file(int fd)
{
    return read_fd(fd);
}

} // namespace platform::base
