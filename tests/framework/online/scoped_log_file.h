#pragma once

// A log file of the online services for the length of a test: removed at the start, so that the
// test reads only its own lines, and given back as it was at the end.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

class ScopedLogFile {
public:
    explicit ScopedLogFile(std::string path) : m_path(std::move(path))
    {
        if (std::filesystem::exists(m_path))
            m_old = test_support::read_file(m_path);
        std::filesystem::remove(m_path);
    }
    ~ScopedLogFile()
    {
        std::filesystem::remove(m_path);
        if (m_old)
            std::ofstream(m_path, std::ios::binary) << *m_old;
    }
    ScopedLogFile(const ScopedLogFile&) = delete;
    ScopedLogFile& operator=(const ScopedLogFile&) = delete;

    const std::string& path() const { return m_path; }
    std::string text() const { return test_support::read_file(m_path); }
    /// The lines ended by "\n", without it.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        const std::string all = text();
        for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
            result.push_back(all.substr(start, end - start));
        return result;
    }

private:
    std::string m_path;
    std::optional<std::string> m_old;
};
