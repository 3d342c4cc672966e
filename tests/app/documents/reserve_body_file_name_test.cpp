/*
 * Tests ReserveBodyFileName, which claims a free body file name for a title by creating an empty
 * file in the data folder. The cases cover names already taken in any letter case, two probe
 * processes reserving at the same time, and a read-only folder whose failure goes to the file
 * error reporter. Each test restores the base folder afterwards. The folder listing is compared
 * before and after to see exactly which files were added.
 */
#include "app/documents/reserve_body_file_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/file_error.h"
#include "tests/app/read_only_data_folder.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/run_tool.h"

namespace {
namespace reserve_body_file_name_test {
namespace {

namespace fs = std::filesystem;
using test_support::std_string;

// Paths passed to the reporter while RecordFileError is installed.
std::vector<std::string> g_reported;

void RecordFileError(const char* pszFileName, const CString&)
{
    g_reported.emplace_back(pszFileName);
}

// Bare file names in the data folder, without their paths.
std::set<std::string> names_in_data_folder()
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(app_test::data_file("")))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(ReserveBodyFileNameTest, TakesTheFirstNameFreeInAnyLetterCase)
{
    struct Case {
        const char* title;
        std::vector<std::string> present;
        const char* reserved;
    };
    // A name taken in any letter case moves on to title_n.rtf, with n counting from 1, and a free
    // plain name is used even when a numbered one exists. A title with no usable characters falls
    // back to document.
    const Case cases[] = {
        {"Brief", {}, "Brief.rtf"},
        {"Brief", {"Brief.rtf", "Brief_1.rtf"}, "Brief_2.rtf"},
        {"Brief", {"brief.rtf"}, "Brief_1.rtf"},
        {"Brief", {"BRIEF.RTF", "brief_1.Rtf"}, "Brief_2.rtf"},
        {"Brief", {"Brief_1.rtf"}, "Brief.rtf"},
        {"?!", {"document.rtf"}, "document_1.rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reserved);
        const app_test::BaseFolderRestored restored;
        // The count before lets the check below require exactly the present files plus the one
        // reservation.
        const size_t nBefore = names_in_data_folder().size();
        for (const std::string& name : c.present)
            std::ofstream(app_test::data_file(name)) << "taken";
        CString strName;
        ASSERT_TRUE(ReserveBodyFileName(c.title, strName));
        EXPECT_EQ(std_string(strName), c.reserved);
        // The reservation is an empty file; what was there stays.
        EXPECT_TRUE(fs::is_regular_file(app_test::data_file(c.reserved)));
        EXPECT_EQ(fs::file_size(app_test::data_file(c.reserved)), 0u);
        EXPECT_EQ(names_in_data_folder().size(), nBefore + c.present.size() + 1);
    }
}

TEST(ReserveBodyFileNameTest, TwoProcessesAtOnceGetNamesOfTheirOwn)
{
    const app_test::BaseFolderRestored restored;
    const std::set<std::string> before = names_in_data_folder();
    constexpr int kEach = 150;
    test_support::ToolResult results[2];
    {
        // The two probes run at once, one started from a thread and one from here, and each
        // reserves 150 names in the same folder.
        std::thread first([&] {
            results[0] = test_support::run_tool(
                {RESERVE_BODY_FILE_NAME_PROBE, app_test::base_folder(), "Brief", std::to_string(kEach)});
        });
        results[1] = test_support::run_tool(
            {RESERVE_BODY_FILE_NAME_PROBE, app_test::base_folder(), "Brief", std::to_string(kEach)});
        first.join();
    }
    std::set<std::string> names;
    for (const test_support::ToolResult& result : results) {
        ASSERT_EQ(result.exit_status, 0) << result.err;
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(names.insert(line).second) << line << " was given twice";
    }
    EXPECT_EQ(names.size(), size_t(2 * kEach));
    std::set<std::string> expected = before;
    expected.insert(names.begin(), names.end());
    // Every reserved name exists in the folder, and nothing else was added.
    EXPECT_EQ(names_in_data_folder(), expected);
}

TEST(ReserveBodyFileNameTest, AFolderThatRefusesFilesIsAFileError)
{
    const app_test::BaseFolderRestored restored;
    const std::set<std::string> before = names_in_data_folder();
    const app_test::ReadOnlyDataFolder readOnly;
    ASSERT_TRUE(readOnly.active());
    g_reported.clear();
    // The previous reporter is restored right after the call, before any check can end the test.
    const FileErrorReporter pPrevious = SetFileErrorReporter(RecordFileError);
    CString strName = "left over";
    const BOOL bReserved = ReserveBodyFileName("Brief", strName);
    SetFileErrorReporter(pPrevious);
    EXPECT_FALSE(bReserved);
    // On failure the out name is emptied, and the first name tried, Brief.rtf, is the only one
    // reported.
    EXPECT_EQ(std_string(strName), "");
    EXPECT_EQ(g_reported, std::vector<std::string>{app_test::data_file("Brief.rtf")});
    EXPECT_EQ(names_in_data_folder(), before);
}

} // namespace
} // namespace reserve_body_file_name_test
} // namespace
