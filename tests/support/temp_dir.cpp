/*
 * TempDir owns a folder made by mkdtemp and removes it whole. RemovedAtScopeEnd removes the given
 * paths on destruction. RestoredAtScopeEnd records a path's tree into a path-ordered map; restore
 * first removes what is new, then recreates missing folders and rewrites files whose bytes differ.
 * read_file is the shared reader.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace test_support {

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X in place, so the string's own
    // buffer is passed.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/scrivlo-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::file(std::string_view relative) const
{
    // An absolute path passes through unchanged, which is how read() takes any absolute path.
    if (!relative.empty() && relative.front() == '/')
        return std::string(relative);
    return m_path + "/" + std::string(relative);
}

std::string TempDir::write(std::string_view relative, std::string_view bytes) const
{
    std::string target = file(relative);
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    std::ofstream stream(target, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), std::streamsize(bytes.size()));
    return target;
}

std::string TempDir::read(std::string_view relative) const
{
    return read_file(file(relative));
}

RemovedAtScopeEnd::~RemovedAtScopeEnd()
{
    for (const std::string& path : m_paths) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}

RestoredAtScopeEnd::RestoredAtScopeEnd(std::string path) : m_path(std::move(path))
{
    std::error_code error;
    // A missing path, or one that is neither file nor folder, records nothing, so restore()
    // removes whatever is found there.
    if (std::filesystem::is_regular_file(m_path, error)) {
        m_entries.emplace(m_path, read_file(m_path));
        return;
    }
    if (!std::filesystem::is_directory(m_path, error))
        return;
    m_entries.emplace(m_path, std::nullopt);
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file())
            m_entries.emplace(it->path().string(), read_file(it->path().string()));
        else
            m_entries.emplace(it->path().string(), std::nullopt);
    }
}

void RestoredAtScopeEnd::restore() const
{
    std::error_code error;
    // What was not there goes first, a folder with what it holds.
    std::vector<std::filesystem::path> added;
    if (std::filesystem::is_directory(m_path, error)) {
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (!m_entries.count(it->path().string())) {
                added.push_back(it->path());
                // A new folder is removed whole, so its contents are not walked and listed one by
                // one.
                it.disable_recursion_pending();
            }
        }
    }
    // A path that had no entry at construction is removed entirely.
    if (!m_entries.count(m_path))
        added.push_back(m_path);
    for (const std::filesystem::path& path : added)
        std::filesystem::remove_all(path, error);
    // Then what was there: a folder before what it holds, as the map's order has it.
    for (const auto& [path, bytes] : m_entries) {
        if (!bytes) {
            std::filesystem::create_directories(path, error);
        } else if (!std::filesystem::is_regular_file(path, error) || read_file(path) != *bytes) {
            std::filesystem::remove_all(path, error);
            std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes->data(), std::streamsize(bytes->size()));
        }
    }
}

std::string read_file(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    // Copying the buffer catches a failing read (a /proc file whose process has just ended) and
    // stops there, where an istreambuf_iterator would throw.
    std::ostringstream bytes;
    // A file that cannot be opened yields nothing, so the result is empty.
    bytes << stream.rdbuf();
    return bytes.str();
}

} // namespace test_support
