#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_support {

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/scrivlo-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::file(std::string_view relative) const
{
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

std::string read_file(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    // Copying the buffer catches a failing read (a /proc file whose process has just ended) and
    // stops there, where an istreambuf_iterator would throw.
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

} // namespace test_support
