#pragma once

// The program's version number. Its hundreds count the product generation: a version in the next
// hundred is a new product, with its own settings tables.

#include <atomic>

/// The version until the start-up has read the program's own.
inline constexpr int DefaultProgramVersion = 100;

/// Set once by the start-up from the version string that GetAppConfig names; read from any thread.
extern std::atomic<int> ProgramVersion;
