/*
 * Implements LockFile and UnlockFile on open-file-description locks taken with fcntl. Each
 * FileObject also keeps its own list of locked ranges, guarded by its lock_mutex. LockFile checks
 * that list before asking the kernel and appends to it only after fcntl succeeds. UnlockFile
 * accepts only a range that is already on the list.
 */
#include "platform/win32/base/locks.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/handle_table.h"

using namespace platform::base;

namespace {

// Joins the two DWORD halves, e.g. high 1 and low 0x10 give 0x100000010.
std::uint64_t combine(DWORD low, DWORD high)
{
    return (std::uint64_t(high) << 32) | low;
}

/// Whether fcntl can name the range: both ends must fit an off_t.
bool representable(std::uint64_t offset, std::uint64_t length)
{
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    // Tests the last byte, offset + length - 1, without overflowing: offset = max with length 1
    // passes (0 <= 0), but length 2 fails (1 <= 0 is false). A zero length is refused.
    return length != 0 && offset <= max && length - 1 <= max - offset;
}

// Half-open ranges. A stored range passed representable, so a.offset + a.length cannot wrap.
bool overlaps(const LockedRange& a, std::uint64_t offset, std::uint64_t length)
{
    return a.offset < offset + length && offset < a.offset + a.length;
}

/// F_OFD_SETLK on a range; 0 or the errno value.
int set_lock(int fd, short type, std::uint64_t offset, std::uint64_t length)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(offset);
    lock.l_len = off_t(length);
    lock.l_pid = 0; // required for open-file-description locks
    // A signal interrupting the call is retried; any other errno is returned to the caller.
    while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

BOOL fail_lock(int error)
{
    switch (error) {
    // The range is held by another open file description.
    case EAGAIN:
    case EACCES:
        return fail_with(ERROR_LOCK_VIOLATION);
    // A kernel or file system without open-file-description locks.
    case EINVAL:
    case ENOLCK:
    case ENOSYS:
    case EOPNOTSUPP:
        return fail_with(ERROR_NOT_SUPPORTED);
    default:
        // Any other errno goes through the general errno mapping.
        return fail_errno_value(error);
    }
}

} // namespace

BOOL LockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh, DWORD nNumberOfBytesToLockLow,
              DWORD nNumberOfBytesToLockHigh)
{
    std::shared_ptr<FileObject> file = lookup_handle<FileObject>(hFile);
    if (!file)
        return FALSE;
    const std::uint64_t offset = combine(dwFileOffsetLow, dwFileOffsetHigh);
    const std::uint64_t length = combine(nNumberOfBytesToLockLow, nNumberOfBytesToLockHigh);
    if (!representable(offset, length))
        return fail_with(ERROR_INVALID_PARAMETER);

    // The kernel does not make locks of one open file description conflict with each other, so a
    // second lock through the same description would be merged in silently. This list is what
    // makes this handle's own overlap fail.
    std::scoped_lock guard(file->lock_mutex);
    for (const LockedRange& range : file->locked_ranges) {
        if (overlaps(range, offset, length))
            return fail_with(ERROR_LOCK_VIOLATION);
    }
    // fcntl only grants a write lock through a descriptor opened for writing.
    const short type = file->can_write() ? F_WRLCK : F_RDLCK;
    if (int error = set_lock(file->fd(), type, offset, length); error != 0)
        return fail_lock(error);
    // Recorded only after the kernel granted the lock, so the list never names a range the kernel
    // does not hold.
    file->locked_ranges.push_back({offset, length});
    return TRUE;
}

BOOL UnlockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh, DWORD nNumberOfBytesToUnlockLow,
                DWORD nNumberOfBytesToUnlockHigh)
{
    std::shared_ptr<FileObject> file = lookup_handle<FileObject>(hFile);
    if (!file)
        return FALSE;
    const std::uint64_t offset = combine(dwFileOffsetLow, dwFileOffsetHigh);
    // No representable check is needed: only an exact match with a stored range, which already
    // passed it, goes on to fcntl.
    const std::uint64_t length = combine(nNumberOfBytesToUnlockLow, nNumberOfBytesToUnlockHigh);

    std::scoped_lock guard(file->lock_mutex);
    auto& ranges = file->locked_ranges;
    auto found = std::find_if(ranges.begin(), ranges.end(), [&](const LockedRange& range) {
        return range.offset == offset && range.length == length;
    });
    if (found == ranges.end())
        return fail_with(ERROR_NOT_LOCKED);
    // The handle's ranges never overlap, so unlocking this one leaves the others whole.
    if (int error = set_lock(file->fd(), F_UNLCK, offset, length); error != 0)
        return fail_errno_value(error);
    // If fcntl fails, the entry stays, matching the kernel lock that is still held.
    ranges.erase(found);
    return TRUE;
}
