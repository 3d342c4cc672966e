#pragma once

// Every test of the program's library runs in one fresh temporary base folder with the five data
// subfolders; the per-user configuration is already a temporary one (tests/support/main.cpp).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/base/program_folders.h"
#include "tests/support/temp_base_folder.h"
#include "tests/support/temp_dir.h"

namespace app_test {

inline const testing::Environment* const g_pTempBaseFolder = testing::AddGlobalTestEnvironment(
    new test_support::TempBaseFolder({"daten", "bilder", "tmp", "pdf", "lex"}));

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
