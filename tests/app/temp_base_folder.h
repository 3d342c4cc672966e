#pragma once

// The program takes its base folder from the current directory at the first request and keeps
// it for the run. Every test of the program's library therefore runs in one fresh temporary base
// folder with the five data subfolders, made current before the first test and removed after the
// last; the per-user configuration is already a temporary one (tests/support/main.cpp).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/base/program_folders.h"
#include "tests/support/temp_dir.h"

namespace app_test {

class TempBaseFolder : public testing::Environment {
public:
    void SetUp() override
    {
        m_dir = std::make_unique<test_support::TempDir>();
        for (const char* pszFolder : {"daten", "bilder", "tmp", "pdf", "lex"})
            std::filesystem::create_directory(m_dir->file(pszFolder));
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir->path());
        ASSERT_EQ(std::string(GetBaseFolder()), m_dir->path() + "/")
            << "the base folder was fixed before the tests began";
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        m_dir.reset();
    }

private:
    std::unique_ptr<test_support::TempDir> m_dir;
    std::filesystem::path m_previous;
};

inline const testing::Environment* const g_pTempBaseFolder = testing::AddGlobalTestEnvironment(new TempBaseFolder);

/// The base folder's path with its trailing "/".
inline std::string base_folder()
{
    return std::string(GetBaseFolder());
}

/// The base folder as a test found it, given back when the test ends: the settings file and every
/// file the test wrote there, so that the next test finds the folder as this one did. A fixture
/// holds one as a member, a test declares one before its first ASSERT.
class BaseFolderRestored : public test_support::RestoredAtScopeEnd {
public:
    BaseFolderRestored() : RestoredAtScopeEnd(base_folder()) {}
};

/// The path of a file in the data folder.
inline std::string data_file(const std::string& name)
{
    return base_folder() + "daten/" + name;
}

} // namespace app_test
