#pragma once

// The folder in which a target puts the files its readers open: one per fuzzing process, removed
// with everything in it when the process ends.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/temp_dir.h"

namespace fuzz_support {

inline const test_support::TempDir& fuzz_folder()
{
    static const test_support::TempDir folder;
    return folder;
}

/// Writes the input as the file `name` of the folder (replacing it) and returns its path.
inline std::string write_input(std::string_view name, const std::uint8_t* data, std::size_t size)
{
    return fuzz_folder().write(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

/// Makes the folder the program's base folder, with its data folder "daten": the program takes
/// its base folder from the current directory at its first request, so this comes first.
inline void enter_as_base_folder()
{
    std::filesystem::create_directories(fuzz_folder().file("daten"));
    std::filesystem::current_path(fuzz_folder().path());
}

} // namespace fuzz_support
