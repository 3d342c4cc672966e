#pragma once

#include <string>
#include <string_view>

namespace test_support {

/// A fresh folder under $TMPDIR that is removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder's path, without a trailing "/".
    const std::string& path() const { return m_path; }
    /// The path of a file below the folder.
    std::string file(std::string_view relative) const;
    /// Writes bytes to a file below the folder, creating missing folders; returns its path.
    std::string write(std::string_view relative, std::string_view bytes) const;
    /// Reads a whole file below the folder (or any absolute path); empty when missing.
    std::string read(std::string_view relative) const;

private:
    std::string m_path;
};

/// Reads a whole file; empty when it is missing, the bytes read so far when reading fails midway.
std::string read_file(const std::string& path);

} // namespace test_support
