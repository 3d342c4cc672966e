#pragma once

// The runtime folder of the tests that register window messages. A process starts listening for
// other processes at its first registration, in the folder of that moment, and keeps that socket
// until it exits; so every such test of one process points XDG_RUNTIME_DIR at the same folder,
// which lives as long as the process.

#include <string>

#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace bridge_test {

inline const std::string& runtime_folder()
{
    static const test_support::TempDir folder;
    return folder.path();
}

/// Points XDG_RUNTIME_DIR at runtime_folder() for a scope.
class ScopedBridgeRuntime {
public:
    ScopedBridgeRuntime() { m_environment.set("XDG_RUNTIME_DIR", runtime_folder().c_str()); }

private:
    test_support::ScopedEnvironment m_environment;
};

} // namespace bridge_test
