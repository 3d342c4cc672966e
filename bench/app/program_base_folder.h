#pragma once

// The program keeps its files below the base folder, which it takes from the current directory at
// the first request. A benchmark of the program's windows makes a temporary one with the folders
// the program writes into and a per-user configuration of its own, current for the rest of the
// process.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace bench {

class ProgramBaseFolder {
public:
    /// Made as /tmp/<pszPrefix>_XXXXXX.
    explicit ProgramBaseFolder(const char* pszPrefix)
    {
        std::string name = std::string("/tmp/") + pszPrefix + "_XXXXXX";
        m_path = mkdtemp(name.data());
        for (const char* pszFolder : {"daten", "bilder", "tmp", "pdf", "lex", "config"})
            std::filesystem::create_directories(m_path + "/" + pszFolder);
        setenv("XDG_CONFIG_HOME", (m_path + "/config").c_str(), 1);
        std::filesystem::current_path(m_path);
    }
    ~ProgramBaseFolder() { std::filesystem::remove_all(m_path); }
    ProgramBaseFolder(const ProgramBaseFolder&) = delete;
    ProgramBaseFolder& operator=(const ProgramBaseFolder&) = delete;

    /// Without a trailing "/".
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace bench
