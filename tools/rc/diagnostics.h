#pragma once

// Compile errors of the resource compiler: every one names the file and line it comes from.

#include <stdexcept>
#include <string>

namespace rc {

struct Location {
    std::string file;
    int line = 0;
};

/// Thrown on the first error; main prints "file:line: error: message" and fails the build.
class CompileError : public std::runtime_error {
public:
    CompileError(const Location& where, const std::string& message)
        : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": error: " + message)
    {
    }
};

} // namespace rc
