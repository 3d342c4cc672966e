#pragma once

// Runs the Python oracles of a test folder: scripts in the oracles/ folder beside the calling
// test, run by Debian's Python. A script that fails adds a failure to the calling test, with its
// error output, and hands back what it printed before it failed.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/run_tool.h"
#include "tests/support/strings.h"

namespace test_support {

/// What the script `oracles/<script>` of the calling test's folder prints on standard output.
inline std::string oracle_output(const std::string& script, const std::vector<std::string>& args = {},
                                 std::string_view input = {})
{
    const ToolResult result = run_python(std::string(SCRIVLO_TEST_DIR) + "/oracles/" + script, args, input);
    EXPECT_EQ(result.exit_status, 0) << script << ": " << result.err;
    return result.out;
}

/// The lines the script prints (see split_lines).
inline std::vector<std::string> oracle_lines(const std::string& script, const std::vector<std::string>& args = {},
                                             std::string_view input = {})
{
    return split_lines(oracle_output(script, args, input));
}

} // namespace test_support
