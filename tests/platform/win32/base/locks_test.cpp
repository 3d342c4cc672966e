/*
 * Tests the emulated Win32 byte-range locks: one table-driven test runs lock, unlock and close
 * steps across four handles on one file, and a second test checks locks held by another process.
 * Both check the result against Python's `fcntl` open-file-description locks, so the emulated
 * locks must be real kernel locks that other processes see. Handles opened with `GENERIC_READ`
 * only take locks that coexist with each other. Read-write handles take locks that exclude every
 * other lock. An unlock must name exactly a range that the same handle locked.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/files.h"
#include "platform/win32/base/locks.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

// `posix_spawn` needs the environment block to pass to the child. This declares the global that
// POSIX supplies.
extern char** environ;

namespace {
namespace locks_test {
using test_support::TempDir;

namespace {

// `OPEN_EXISTING` makes the call fail on a missing file instead of creating one. Sharing both read
// and write lets several handles stay open on the same file at once.
HANDLE open_file(const std::string& path, DWORD access)
{
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL lock(HANDLE file, ULONGLONG offset, ULONGLONG length)
{
    // Splits the 64-bit offset and length into low and high DWORDs. For example, offset `1ull <<
    // 40` becomes low 0 and high 256.
    return LockFile(file, DWORD(offset), DWORD(offset >> 32), DWORD(length), DWORD(length >> 32));
}

BOOL unlock(HANDLE file, ULONGLONG offset, ULONGLONG length)
{
    return UnlockFile(file, DWORD(offset), DWORD(offset >> 32), DWORD(length), DWORD(length >> 32));
}

/// Asks another process whether it could take an exclusive lock on a range: "free" or "taken".
std::string probe_from_python(const std::string& path, ULONGLONG offset, ULONGLONG length)
{
    // `F_OFD_SETLK` fails at once on a conflict instead of waiting. The pid field in the packed
    // flock must be 0 for open-file-description locks. A lock the probe gets is dropped when its
    // descriptor closes at exit, so probing never leaves a lock behind.
    const char* script = R"(
import fcntl, os, struct, sys
fd = os.open(sys.argv[1], os.O_RDWR)
try:
    fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack('hhqqi4x', fcntl.F_WRLCK, 0, int(sys.argv[2]), int(sys.argv[3]), 0))
    print('free', end='')
except OSError:
    print('taken', end='')
)";
    test_support::ToolResult result = test_support::run_tool(
        {"/usr/bin/python3", "-c", script, path, std::to_string(offset), std::to_string(length)});
    // A failed script returns its stderr. Any comparison with "free" or "taken" then fails and
    // shows the Python error.
    return result.exit_status == 0 ? result.out : "error: " + result.err;
}

} // namespace

TEST(LocksTest, HandlesExcludeEachOtherAndThemselves)
{
    TempDir dir;
    const std::string path = dir.write("Records.dat", "0123456789");
    HANDLE first = open_file(path, GENERIC_READ | GENERIC_WRITE);
    // The name differs from "Records.dat" only in case. The lookup is case-blind, so `second` is a
    // second handle on the same file.
    HANDLE second = open_file(dir.file("records.DAT"), GENERIC_READ | GENERIC_WRITE);
    HANDLE reader = open_file(path, GENERIC_READ);
    HANDLE other_reader = open_file(path, GENERIC_READ);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    ASSERT_NE(other_reader, INVALID_HANDLE_VALUE);

    enum class Op { Lock, Unlock, Close };
    struct Step {
        const char* what;
        HANDLE file;
        Op op;
        ULONGLONG offset;
        ULONGLONG length;
        DWORD error; // 0 when the step succeeds
    };
    // 2^40 lies beyond 32 bits, so these steps go through the high DWORD of the offset.
    constexpr ULONGLONG far = 1ull << 40;
    // The steps run in order, and each one depends on the locks left by those before it. "first
    // unlocks part of a range" fails because 0..4 is only a part of the locked range 0..9, and an
    // unlock must match a locked range exactly.
    const Step steps[] = {
        {"first locks a range", first, Op::Lock, 0, 10, 0},
        {"second overlaps it", second, Op::Lock, 5, 10, ERROR_LOCK_VIOLATION},
        {"first overlaps itself", first, Op::Lock, 9, 5, ERROR_LOCK_VIOLATION},
        {"first locks the range touching its own", first, Op::Lock, 10, 5, 0},
        {"first unlocks part of a range", first, Op::Unlock, 0, 5, ERROR_NOT_LOCKED},
        {"first unlocks two ranges as one", first, Op::Unlock, 0, 15, ERROR_NOT_LOCKED},
        {"second unlocks what first holds", second, Op::Unlock, 10, 5, ERROR_NOT_LOCKED},
        {"first unlocks the second range exactly", first, Op::Unlock, 10, 5, 0},
        {"the first range is still held", second, Op::Lock, 9, 1, ERROR_LOCK_VIOLATION},
        {"second takes the freed range", second, Op::Lock, 10, 5, 0},
        {"second locks far beyond the end", second, Op::Lock, far, 100, 0},
        {"first overlaps that", first, Op::Lock, far + 99, 1, ERROR_LOCK_VIOLATION},
        {"a reader shares with a reader", reader, Op::Lock, 20, 5, 0},
        {"the other reader too", other_reader, Op::Lock, 22, 5, 0},
        {"a shared lock excludes an exclusive one", first, Op::Lock, 24, 1, ERROR_LOCK_VIOLATION},
        {"an exclusive lock excludes a shared one", reader, Op::Lock, 12, 1, ERROR_LOCK_VIOLATION},
        {"a reader overlaps itself", reader, Op::Lock, 24, 1, ERROR_LOCK_VIOLATION},
        {"an empty range", first, Op::Lock, 30, 0, ERROR_INVALID_PARAMETER},
        {"closing second", second, Op::Close, 0, 0, 0},
        {"its ranges are free", first, Op::Lock, 10, 5, 0},
        {"its far range too", first, Op::Lock, far, 100, 0},
        {"a closed handle", second, Op::Lock, 40, 1, ERROR_INVALID_HANDLE},
        {"first unlocks its first range", first, Op::Unlock, 0, 10, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Clearing the error first means a call that succeeds without touching the last error
        // still reads 0, as the table expects.
        SetLastError(0);
        BOOL done = FALSE;
        switch (step.op) {
        case Op::Lock:
            done = lock(step.file, step.offset, step.length);
            break;
        case Op::Unlock:
            done = unlock(step.file, step.offset, step.length);
            break;
        case Op::Close:
            done = CloseHandle(step.file);
            break;
        }
        // A step succeeds exactly when no error is expected.
        EXPECT_EQ(done, step.error == 0 ? TRUE : FALSE);
        EXPECT_EQ(GetLastError(), step.error);
    }

    // Another process sees what the handles hold, and only that.
    EXPECT_EQ(probe_from_python(path, 0, 1), "free");
    // After "its ranges are free", `first` holds 10..14, so byte 14 is taken.
    EXPECT_EQ(probe_from_python(path, 14, 1), "taken");
    // `first` took second's freed far range 2^40..2^40+99, which covers `far + 50`.
    EXPECT_EQ(probe_from_python(path, far + 50, 1), "taken");
    // The two readers hold 20..24 and 22..26 as shared locks, and the probe asks for an exclusive
    // one.
    EXPECT_EQ(probe_from_python(path, 21, 1), "taken");

    CloseHandle(first);
    CloseHandle(reader);
    CloseHandle(other_reader);
    // `second` was closed in the table. Closing the other three releases every remaining range, so
    // nothing up to 2^41 is held.
    EXPECT_EQ(probe_from_python(path, 0, far * 2), "free");
}

TEST(LocksTest, ALockHeldByAnotherProcessRefusesUntilItEnds)
{
    TempDir dir;
    // The file is empty because a lock may cover bytes past the end.
    const std::string path = dir.write("shared.dat", "");
    // The holder locks bytes 100..109, says so, and keeps the lock until its input ends.
    const char* script = R"(
import fcntl, os, struct, sys
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack('hhqqi4x', fcntl.F_WRLCK, 0, 100, 10, 0))
print('locked', flush=True)
sys.stdin.read()
)";
    int to_child[2];
    int from_child[2];
    // `O_CLOEXEC` keeps extra copies of the pipe ends out of the child. Only its stdin and stdout
    // refer to them, so closing `to_child[1]` later really gives the child end-of-file.
    ASSERT_EQ(pipe2(to_child, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(from_child, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // `dup2` clears close-on-exec on the new descriptor, so fds 0 and 1 survive the exec.
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    const char* argv[] = {"/usr/bin/python3", "-c", script, path.c_str(), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends. If the child dies early, the read below then sees
    // end-of-file instead of blocking.
    close(to_child[0]);
    close(from_child[1]);
    ASSERT_EQ(spawned, 0);

    std::string said;
    char buffer[64];
    // Waits for the full "locked" line so the lock is certainly in place before the handle tests
    // run. An interrupted read is retried. End-of-file or an error stops the loop with a partial
    // line, which the assert then rejects.
    while (said.find('\n') == std::string::npos) {
        const ssize_t n = read(from_child[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        said.append(buffer, size_t(n));
    }
    close(from_child[0]);
    ASSERT_EQ(said, "locked\n");

    HANDLE file = open_file(path, GENERIC_READ | GENERIC_WRITE);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Byte 105 lies inside the child's 100..109.
    EXPECT_FALSE(lock(file, 105, 1));
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    EXPECT_FALSE(lock(file, 0, 1000));
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    EXPECT_TRUE(lock(file, 110, 5)); // just after the holder's range
    // The refused lock on 105 was never recorded for this handle, so there is nothing to unlock.
    EXPECT_FALSE(unlock(file, 105, 1)); // a refused lock was never taken
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);

    // End-of-file on stdin ends `sys.stdin.read()`, so the child exits and its lock goes with it.
    // `waitpid` is retried on `EINTR`.
    close(to_child[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // With the holder gone, 100..109 is free. This handle's own lock on 110..114 touches that
    // range but does not overlap it.
    EXPECT_TRUE(lock(file, 100, 10));
    CloseHandle(file);
}

} // namespace locks_test
} // namespace
