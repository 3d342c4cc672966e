#pragma once

// Renders, screenshots and other files that tests keep for a reviewer all go into one folder of
// the build tree, <build folder>/artifacts (CMake's SCRIVLO_ARTIFACTS_DIR), never into the source
// checkout. Files that a test only writes to read back belong in a TempDir instead.

#include <string>

namespace test_support {

/// Where the artefact `name` goes; the folder exists once this returns.
std::string artifact_path(const std::string& name);

} // namespace test_support
