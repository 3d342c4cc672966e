#pragma once

// Picture files come from outside: only a regular file of a bounded size is read, and it is opened
// without blocking, so that a FIFO put in its place after a check cannot hold the caller.

#include <string>

#include <sys/stat.h>

namespace platform::picture_file {

/// Picture files larger than this are not read.
inline constexpr off_t k_max_file_bytes = off_t{64} * 1024 * 1024;

/// The whole bytes of a regular file of at most k_max_file_bytes, and its status; false for
/// anything else.
bool read_picture_file(const std::string& path, struct stat& status, std::string& bytes);

} // namespace platform::picture_file
