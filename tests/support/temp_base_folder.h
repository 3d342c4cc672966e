#pragma once

// The program takes its base folder from the current directory at the first request and keeps
// it for the run. The shards of one test binary run side by side in the binary's build folder, so
// a binary whose tests write into the base folder's subfolders gives each process a fresh
// temporary base folder of its own: made current before the first test, removed after the last.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/program_folders.h"
#include "tests/support/temp_dir.h"

namespace test_support {

class TempBaseFolder : public testing::Environment {
public:
    /// `subfolders` are made in the new base folder before the first test.
    explicit TempBaseFolder(std::initializer_list<const char*> subfolders = {})
        : m_subfolders(subfolders.begin(), subfolders.end())
    {
    }

    void SetUp() override
    {
        m_dir = std::make_unique<TempDir>();
        for (const std::string& subfolder : m_subfolders)
            std::filesystem::create_directory(m_dir->file(subfolder));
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
    std::vector<std::string> m_subfolders;
    std::unique_ptr<TempDir> m_dir;
    std::filesystem::path m_previous;
};

} // namespace test_support
