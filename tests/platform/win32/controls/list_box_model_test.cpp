/*
 * Checks fold_lower_in for code page 1250 against a Python oracle script. It encodes all 256
 * folded bytes as two lowercase hex digits each, and compares them with the script's output plus a
 * newline.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/controls/list_box_model.h"
#include "tests/support/run_tool.h"

namespace {
namespace list_box_model_test {
namespace {

TEST(ListBoxModelTest, Cp1250CaseFoldingAgreesWithPython)
{
    const auto result = test_support::run_python(
        std::string(SCRIVLO_TEST_DIR) + "/oracles/cp1250_lower.py", {});
    // On failure, the script's error output is shown.
    ASSERT_EQ(result.exit_status, 0) << result.err;
    std::string ours;
    static const char digits[] = "0123456789abcdef";
    for (int byte = 0; byte < 256; ++byte) {
        const unsigned char folded = platform::controls::fold_lower_in(1250, static_cast<unsigned char>(byte));
        // High nibble first, so a folded byte of 0xC1 appends "c1".
        ours += digits[folded >> 4];
        ours += digits[folded & 0xF];
    }
    EXPECT_EQ(ours + "\n", result.out);
}

} // namespace

} // namespace list_box_model_test
} // namespace
