#include "tests/support/artifact_path.h"

#include <filesystem>
#include <system_error>

namespace test_support {

std::string artifact_path(const std::string& name)
{
    const std::filesystem::path folder = SCRIVLO_ARTIFACTS_DIR;
    // Tests run in parallel processes: one of them creates the folder, the others find it; a
    // folder that cannot be made shows as the render failing to write.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return (folder / name).string();
}

} // namespace test_support
