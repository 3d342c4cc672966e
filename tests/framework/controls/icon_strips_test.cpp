#include <gtest/gtest.h>

#include "tests/support/run_tool.h"

namespace {
namespace icon_strips_test {
namespace {

// The strips are build input drawn by a script; a redrawn set must keep the cell layout that image
// indices depend on.
TEST(IconStripsTest, LightAndDarkStripsHoldTheSameSquareCells)
{
    const auto result = test_support::run_python(std::string(SCRIVLO_TEST_DIR) + "/oracles/icon_strips.py",
                                                 { std::string(SCRIVLO_SOURCE_DIR) + "/resources/images" });
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "");
}

} // namespace

} // namespace icon_strips_test
} // namespace
