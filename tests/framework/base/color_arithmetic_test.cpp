/*
 * Compares GetLuminance and ShadeColor with a Python oracle. Each input line "r g b delta" is
 * answered by one line "luminance r g b", holding the luminance and the shaded channels. A final
 * check covers AddToColor clamping.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/base/color_arithmetic.h"
#include "tests/support/oracle.h"

namespace {
namespace color_arithmetic_test {
TEST(ColorArithmeticTest, MatchesTheRulesComputedByPython)
{
    std::ostringstream input;
    for (int i = 0; i < 200; ++i) {
        // A spread of colours, the corners and the luminance threshold among them.
        const int r = (i * 37) % 256, g = (i * 91 + 13) % 256, b = (i * 53 + 200) % 256;
        input << r << ' ' << g << ' ' << b << ' ' << (i % 7) * 20 << '\n';
    }
    // Extra rows test white and black, two greys one step apart, and a delta of 300.
    input << "255 255 255 20\n0 0 0 20\n160 160 160 30\n161 161 161 30\n250 5 128 300\n";
    const std::vector<std::string> expected = test_support::oracle_lines("colour_arithmetic.py", {}, input.str());
    std::istringstream lines(input.str());
    size_t index = 0;
    // The input is read again here so that each row pairs with the oracle line of the same index;
    // the last check makes both counts equal.
    for (int r, g, b, delta; lines >> r >> g >> b >> delta; ++index) {
        ASSERT_LT(index, expected.size());
        const COLORREF colour = RGB(r, g, b);
        const COLORREF shaded = ShadeColor(colour, delta);
        std::ostringstream actual;
        actual << GetLuminance(colour) << ' ' << int(GetRValue(shaded)) << ' ' << int(GetGValue(shaded)) << ' '
               << int(GetBValue(shaded));
        EXPECT_EQ(actual.str(), expected[index]) << r << ' ' << g << ' ' << b << ' ' << delta;
    }
    EXPECT_EQ(index, expected.size());
    // AddToColor adds the delta to each channel and clamps it to 0..255, so 250 + 10 becomes 255
    // and 5 - 10 becomes 0.
    EXPECT_EQ(AddToColor(RGB(250, 5, 128), 10), RGB(255, 15, 138));
    EXPECT_EQ(AddToColor(RGB(250, 5, 128), -10), RGB(240, 0, 118));
}

} // namespace color_arithmetic_test
} // namespace
