#pragma once

// A temporary folder for what one benchmark writes: the files it converts to, the profiles of the
// peers it starts.

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bench {

/// A folder of its own for the files of one benchmark, removed afterwards.
class Folder {
public:
    Folder()
        : m_path(std::filesystem::temp_directory_path() / ("scrivlo-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace bench
