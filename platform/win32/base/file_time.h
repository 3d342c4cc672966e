#pragma once

// The times of an open file. The last write time comes from the file system's modification time
// in its own steps (nanoseconds on Linux); a write that follows a reading of the times gets a time
// of its own on kernels that hand out fine-grained times once they were asked (6.13 and later on
// ext4, XFS, Btrfs and tmpfs), so that a caller can tell that the file changed after it looked.

#include "platform/win32/base/types.h"

/// Any of the three pointers may be null. Linux keeps no creation time that every file system
/// offers; the last write time stands in for it. FALSE with the last error set on failure.
BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime);
