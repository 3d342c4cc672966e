#pragma once

// Whole-file rewrites that several processes may run on one file at once: profile files shared by
// workstations and the registry store. A writer locks the file, reads it, writes an edited copy
// beside it and renames the copy over it, so that no writer loses another's change and a reader,
// which takes no lock, sees either the old file or the new one, never a torn mix.

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

#include "platform/win32/base/types.h"

namespace platform::base {

/// Turns a file's current bytes (std::nullopt when the file does not exist) into its new bytes,
/// or gives std::nullopt to leave the file as it is.
using RewriteEdit = std::function<std::optional<std::string>(const std::optional<std::string>& current)>;

/// How long a writer waits for another process's lock before giving up.
inline constexpr unsigned rewrite_lock_timeout_ms = 5000;

/// Applies `edit` to the file at `fs_path` under an exclusive OFD lock on the file. A missing file
/// is created with `create_mode` (less the umask) only when the edit has something to write; its
/// folder must exist. The new bytes go to a temporary file in the same folder, with a short name
/// of its own (so every name up to the file system's 255 bytes can be rewritten), that is synced,
/// given the old file's mode and renamed over it; then the folder is synced, so that a power cut
/// after the call keeps the new file. TRUE when the file holds the edit's result or the edit left
/// it alone; FALSE with the last error set otherwise (ERROR_LOCK_VIOLATION when the lock stayed
/// taken for rewrite_lock_timeout_ms). A failure before the rename, a full disk for one, leaves
/// the old bytes as they were, and a file that was missing still missing, not empty; only a failed
/// folder sync reports FALSE with the new bytes in place.
BOOL rewrite_locked(const std::string& fs_path, mode_t create_mode, const RewriteEdit& edit);

/// The whole file as it is now, without a lock; std::nullopt with errno set when it cannot be read.
std::optional<std::string> read_whole_file(const std::string& fs_path);

/// What is left to read of an open file, without a lock; std::nullopt with errno set on a failed
/// read.
std::optional<std::string> read_rest_of_file(int fd);

/// The path a rename over `fs_path` should replace. A symbolic link is followed, so that the file
/// it points to is replaced and the link itself stays; a dangling link is replaced itself.
std::string replacement_target(const std::string& fs_path);

} // namespace platform::base
