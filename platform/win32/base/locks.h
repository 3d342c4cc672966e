#pragma once

// Byte-range locks on open-file-description locks, so that two processes, or two handles of one
// process, exclude each other. A lock never waits. It is advisory: it stops other lockers, not
// readers and writers, so every accessor of a shared file locks before it touches a range.

#include "platform/win32/base/types.h"

/// Locks a range for this handle alone; ERROR_LOCK_VIOLATION when another handle, or this one,
/// already holds any byte of it. The range may lie beyond the end of the file. A handle opened
/// without write access takes a shared lock, which other read-only handles may share but which
/// still excludes every exclusive one. ERROR_NOT_SUPPORTED where the file system has no such locks.
BOOL LockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh, DWORD nNumberOfBytesToLockLow,
              DWORD nNumberOfBytesToLockHigh);
/// Unlocks exactly a range this handle locked; ERROR_NOT_LOCKED for anything else.
BOOL UnlockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh, DWORD nNumberOfBytesToUnlockLow,
                DWORD nNumberOfBytesToUnlockHigh);
