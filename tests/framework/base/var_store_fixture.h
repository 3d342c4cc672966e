#pragma once

// What the store tests share: a store on a file in a fresh folder under the virtual clock, a file
// error reporter that counts, the outside model of the file (oracles/vdt_file.py), and the log
// entries as the store must write them.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "framework/base/computer_name.h"
#include "framework/base/file_error.h"
#include "framework/base/var_base.h"
#include "platform/win32/base/clock.h"
#include "tests/framework/base/test_record.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace store_test {

/// 2024-03-05 14:07:09 UTC.
inline constexpr std::int64_t kWallTime = 1709647629000;

/// Files named in ShowFileError calls since the fixture began.
inline std::vector<std::string> g_reportedFiles;

inline void RecordingReporter(const char* pszFileName, const CString&)
{
    g_reportedFiles.push_back(pszFileName);
}

/// The model's view of a file: the lines of "vdt_file.py COMMAND FILE [ARGS]".
inline std::vector<std::string> model(const std::string& command, const std::string& path,
                                      const std::vector<std::string>& args = {})
{
    std::vector<std::string> argv = {command, path};
    argv.insert(argv.end(), args.begin(), args.end());
    return test_support::oracle_lines("vdt_file.py", argv);
}

/// "next N records M" when the model finds the file consistent, else its list of problems.
inline std::string model_check(const std::string& path)
{
    const test_support::ToolResult result =
        test_support::run_python(std::string(SCRIVLO_TEST_DIR) + "/oracles/vdt_file.py", {"check", path});
    return result.out.empty() ? result.err : result.out.substr(0, result.out.size() - 1);
}

/// Has the model build a file from its line language ("header N", "record ID TYPE LENGTH"...).
inline void model_write(const std::string& path, const std::vector<std::string>& lines)
{
    std::string input;
    for (const std::string& line : lines)
        input += line + "\n";
    test_support::oracle_output("vdt_file.py", {"write", path}, input);
}

/// "ID TYPE FIRST COUNT" of a record, as the model's "records" command prints it.
inline std::string record_line(DWORD id, int type, int first, int count)
{
    return std::to_string(id) + " " + std::to_string(type) + " " + std::to_string(first) + " " + std::to_string(count);
}

/// One log entry as it lies on disk: the lines, the local time of the clock and the computer
/// name, an empty line, each ended by CR LF.
inline std::string log_entry(const std::vector<std::string>& lines)
{
    const std::time_t seconds = std::time_t(platform::base::wall_time_ms() / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string entry;
    for (const std::string& line : lines)
        entry += line + "\r\n";
    return entry + stamp + " " + GetComputerNameString().GetString() + "\r\n\r\n";
}

/// A store on "store.vdt" in a fresh folder, under the virtual clock at kWallTime, with file
/// errors collected in g_reportedFiles.
class VarStoreTest : public ::testing::Test {
protected:
    VarStoreTest()
    {
        platform::base::use_virtual_clock(1000, kWallTime);
        g_reportedFiles.clear();
        SetFileErrorReporter(RecordingReporter);
        store.SetFileName(path.c_str());
    }
    ~VarStoreTest() override
    {
        SetFileErrorReporter(nullptr);
        platform::base::use_real_clock();
    }

    std::string log() const { return test_support::read_file(path + "-log.txt"); }
    std::string bytes() const { return test_support::read_file(path); }

    /// Inserts a new test record and checks that it went in.
    DWORD insert(int length, int type = 1)
    {
        CTestRecord rec(type, length, &store);
        EXPECT_TRUE(store.InsertRecord(rec, TRUE));
        return rec.m_dwId;
    }

    test_support::TempDir dir;
    std::string path = dir.file("store.vdt");
    CVarBase store;
};

} // namespace store_test
