#pragma once

// Runs an oracle script of this folder's oracles/ and hands back its output line by line.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/run_tool.h"

namespace python_oracle {

inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

/// The lines the script prints; a failing script fails the calling test.
inline std::vector<std::string> run(const char* script, const std::vector<std::string>& args = {},
                                    std::string_view input = {})
{
    const test_support::ToolResult result =
        test_support::run_python(std::string(SCRIVLO_TEST_DIR) + "/oracles/" + script, args, input);
    EXPECT_EQ(result.exit_status, 0) << script << ": " << result.err;
    return lines_of(result.out);
}

/// The fields of one line, separated by `separator`; empty fields kept.
inline std::vector<std::string> fields_of(const std::string& line, char separator = '\t')
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = line.find(separator, start)) != std::string::npos; start = end + 1)
        fields.push_back(line.substr(start, end - start));
    fields.push_back(line.substr(start));
    return fields;
}

} // namespace python_oracle
