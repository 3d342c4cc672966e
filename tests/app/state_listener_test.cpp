// The listener that fails a test leaving process-wide state changed (tests/support/
// state_listener.h), with every probe of the program's tests and of the window layer: a program of
// scratch tests (state_leaks.cpp) runs as a process of its own, so that its failures stay its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tests/support/run_tool.h"
#include "tests/support/state_listener.h"

namespace {
namespace state_listener_test {

TEST(StateListenerTest, FailsTheTestThatLeavesStateChangedNamingTheState)
{
    struct Row {
        const char* test;
        const char* state;
    };
    const Row rows[] = {
        {"LeavesAFileInTheBaseFolder", "the files of the app test base folder"},
        {"LeavesTheCurrentDocumentModified", "the current document"},
        {"LeavesAnotherCurrentContact", "the current contact"},
        {"LeavesAnotherContactSource", "g_ContactTyp"},
        {"LeavesAnotherLanguage", "the UI language"},
        {"LeavesAnotherDateFormat", "the date format"},
        {"LeavesAThemeColourChanged", "the theme tables"},
        {"LeavesAStationeryRenamed", "the stationery slots"},
        {"LeavesAScriptStepPending", "the pending headless script steps"},
        {"LeavesAPostedMessage", "the messages in the UI thread's queue"},
        {"LeavesAQuitMessage", "the messages in the UI thread's queue"},
        {"LeavesAnotherWorkArea", "the primary monitor and its work area"},
    };
    // All scratch tests in their order, whatever a runner around this test asks of gtest.
    const test_support::ToolResult run = test_support::run_tool({"env", "-u", "GTEST_SHUFFLE", "-u", "GTEST_FILTER", "-u",
        "GTEST_TOTAL_SHARDS", "-u", "GTEST_SHARD_INDEX", "-u", "GTEST_SHARD_STATUS_FILE", "-u", "GTEST_OUTPUT", STATE_LEAKS});
    EXPECT_NE(run.exit_status, 0);
    EXPECT_NE(run.out.find("[       OK ] StateLeaks.LeavesNothingChanged"), std::string::npos) << run.out;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.test);
        const std::string test = std::string("StateLeaks.") + row.test;
        EXPECT_NE(run.out.find("[  FAILED  ] " + test + " ("), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(test + " left " + row.state + " changed:"), std::string::npos) << run.out;
        // The tests after a leak start with it and leave it as they found it: only its test fails.
        const std::string changed = std::string(" left ") + row.state + " changed:";
        int nLeaks = 0;
        for (const Row& other : rows)
            nLeaks += std::string(other.state) == row.state ? 1 : 0;
        int nReports = 0;
        for (std::size_t at = run.out.find(changed); at != std::string::npos; at = run.out.find(changed, at + 1))
            ++nReports;
        EXPECT_EQ(nReports, nLeaks) << run.out;
    }
    EXPECT_NE(run.out.find("+ WM_QUIT with exit code 3"), std::string::npos) << run.out;
}

TEST(StateListenerTest, ReportsTheLinesThatDiffer)
{
    struct Row {
        const char* before;
        const char* after;
        const char* report;
    };
    const Row rows[] = {
        {"daten/\nalt.txt 3\n", "daten/\nneu.txt 5\n", "T.t left s changed:\n  - alt.txt 3\n  + neu.txt 5"},
        {"", "WM_QUIT\n", "T.t left s changed:\n  + WM_QUIT"},
        {"a\na\nb\n", "a\nb\n", "T.t left s changed:\n  - a"},
        {"a\nb\n", "b\na\n", "T.t left s changed:\n  - a\n  - b\n  + b\n  + a"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(test_support::state_change_report("s", "T.t", row.before, row.after), row.report);
}

} // namespace state_listener_test
} // namespace
