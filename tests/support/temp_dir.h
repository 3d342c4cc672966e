#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// Removes files, and folders with everything in them, when the scope ends, on every way out of
/// a test: for what a test writes into a folder that the tests after it share. Declared before
/// the first ASSERT, so that a failing assertion cannot leave the files behind.
class RemovedAtScopeEnd {
public:
    RemovedAtScopeEnd(std::initializer_list<std::string> paths) : m_paths(paths) {}
    ~RemovedAtScopeEnd();
    RemovedAtScopeEnd(const RemovedAtScopeEnd&) = delete;
    RemovedAtScopeEnd& operator=(const RemovedAtScopeEnd&) = delete;

private:
    std::vector<std::string> m_paths;
};

/// Keeps what a path holds (a file's bytes, a folder with its files and folders, or nothing) and
/// gives it back when the scope ends, or at restore(): for a settings file or a folder that the
/// tests share and a test changes. What the scope added there goes; what it changed or removed
/// comes back.
class RestoredAtScopeEnd {
public:
    explicit RestoredAtScopeEnd(std::string path);
    ~RestoredAtScopeEnd() { restore(); }
    RestoredAtScopeEnd(const RestoredAtScopeEnd&) = delete;
    RestoredAtScopeEnd& operator=(const RestoredAtScopeEnd&) = delete;

    /// Gives it back now, for a scope that needs it back before its own end.
    void restore() const;

private:
    std::string m_path;
    /// Every file and folder below and at the path, by path; a folder holds no bytes.
    std::map<std::string, std::optional<std::string>> m_entries;
};

/// Reads a whole file; empty when it is missing, the bytes read so far when reading fails midway.
std::string read_file(const std::string& path);

} // namespace test_support
