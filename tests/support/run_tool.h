#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

/// What an outside tool printed and how it ended.
struct ToolResult {
    int exit_status = -1; ///< the exit code, or -1 when the tool could not start or was killed
    std::string out;
    std::string err;
};

/// Runs a tool from an argument vector (searched on PATH, never through a shell), feeds it
/// `input` on standard input and collects both outputs.
ToolResult run_tool(const std::vector<std::string>& argv, std::string_view input = {});

/// The first word a tool prints for `input` on its standard input (a digest, an encoding); a tool
/// that fails adds a failure to the calling test.
std::string tool_output(const std::vector<std::string>& argv, const std::string& input);

/// The value pdfinfo prints for a field of a PDF ("Pages", "Page size"), without its padding;
/// empty when it prints no such field. A pdfinfo that fails adds a failure to the calling test.
std::string pdf_info(const std::string& pdf_path, const std::string& key);

/// Runs Debian's Python with a script (its path) and arguments; tests run their folder's oracle
/// scripts through oracle.h.
ToolResult run_python(const std::string& script_path, const std::vector<std::string>& args,
                      std::string_view input = {});

} // namespace test_support
