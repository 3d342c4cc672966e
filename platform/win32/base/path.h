#pragma once

// How a Windows-style path names a file here: "\" and "/" both separate, and a component that does
// not exist under its exact name falls back to a case-insensitive match (folders copied from
// Windows).

#include <optional>
#include <string>
#include <string_view>

namespace platform::base {

enum class PathUse {
    Existing, ///< every component must exist
    Create,   ///< the folders must exist; the last component may be new
};

/// The UTF-8 file-system path for a cp1252 Windows path. An exact match of a component wins;
/// among several case-insensitive matches the byte-wise smallest name wins; a relative path is
/// taken from the current folder. std::nullopt with the last error set (ERROR_FILE_NOT_FOUND or
/// ERROR_PATH_NOT_FOUND) when the path does not name what `use` asks for.
std::optional<std::string> resolve_path(std::string_view windows_path, PathUse use);

} // namespace platform::base
