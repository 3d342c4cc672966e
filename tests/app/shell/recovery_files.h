#pragma once

// The recovery copy a frame leaves in the tmp folder is named for the workstation; tests find it by
// its form "recovery.<computer>.<user>.<extension>", so that they need not know the names.

#include <filesystem>
#include <string>
#include <vector>

#include "framework/base/program_folders.h"

namespace app_test {

/// The paths of the recovery files in the tmp folder that end in the extension (".rtf").
inline std::vector<std::string> RecoveryFiles(const std::string& extension)
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(static_cast<const char*>(TmpFolderFile("")))) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("recovery.") && name.ends_with(extension))
            paths.push_back(entry.path().string());
    }
    return paths;
}

/// Removes the recovery copy's files from the tmp folder.
inline void RemoveRecoveryFiles()
{
    for (const std::string& path : RecoveryFiles(""))
        std::filesystem::remove(path);
}

} // namespace app_test
