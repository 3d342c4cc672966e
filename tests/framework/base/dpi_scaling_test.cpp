/*
 * Checks the DPI arithmetic for control sizes and font sizes, the 96-DPI screen the tests run on,
 * and the mapping of dialog units through the dialog font's base units. Size factors leave values
 * alone up to 120 DPI, and font factors shrink sizes by at most 1.5 while keeping a minimum.
 */
#include <gtest/gtest.h>

#include "framework/base/dpi_scaling.h"
#include "framework/base/x_font.h"

namespace {
namespace dpi_scaling_test {
TEST(DpiScalingTest, ScalesAboveAFactorOfOneAndAQuarter)
{
    struct Case {
        int dpi;
        int value;
        int scaled;
    };
    // At 96 and 120 DPI sizes stay; 144 DPI scales 10 to 15, and 192 doubles. 240 and 288 also
    // give 20, so the factor stops at 2. Values of 1, 0 and below are never scaled.
    const Case cases[] = {
        {96, 10, 10},  {120, 10, 10}, {144, 10, 15}, {144, 0, 0},   {144, -5, -5},
        {192, 7, 14},  {240, 10, 20}, {288, 10, 20}, {72, 10, 10},  {144, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " DPI, " << c.value);
        EXPECT_EQ(ScaleSizeByFactor(c.value, 0, SizeScaleFactor(c.dpi)).cx, c.scaled);
        EXPECT_EQ(ScaleSizeByFactor(0, c.value, SizeScaleFactor(c.dpi)).cy, c.scaled);
    }

    // Font sizes shrink by at most 1.5, never below the minimum.
    EXPECT_EQ(UnscaleByFactor(12, FontUnscaleFactor(144), 8), 8);
    EXPECT_EQ(UnscaleByFactor(9, FontUnscaleFactor(144), 8), 8);
    // 30 / 1.5 is 20, and 240 DPI shrinks no further. At 120 DPI, 25 / 1.25 gives 20. 12 and 9
    // shrink to 8 and 6, both lifted to the minimum 8.
    EXPECT_EQ(UnscaleByFactor(30, FontUnscaleFactor(144), 8), 20);
    EXPECT_EQ(UnscaleByFactor(30, FontUnscaleFactor(240), 8), 20);
    EXPECT_EQ(UnscaleByFactor(25, FontUnscaleFactor(120), 8), 20);
    EXPECT_EQ(UnscaleByFactor(12, FontUnscaleFactor(96), 8), 12);

    // The screen of the tests has 96 DPI.
    EXPECT_EQ(GetScreenDpi(), 96);
    EXPECT_EQ(ScaleForDpi(37), 37);
    EXPECT_EQ(ScaleSizeForDpi(3, 4).cy, 4);
    EXPECT_EQ(UnscaleForDpiMin(12, 10), 12);
    // Even at 96 DPI, which shrinks nothing, the minimum lifts 6 to 10.
    EXPECT_EQ(UnscaleForDpiMin(6, 10), 10);
}

TEST(DpiScalingTest, DialogUnitsFollowTheDialogFont)
{
    TEXTMETRIC tm;
    GetFontTextMetrics(tm, 90, nullptr);
    // The base units equal the average character width and the height that the font's text metrics
    // report.
    const SIZE units = GetFontBaseUnits();
    EXPECT_EQ(units.cx, tm.tmAveCharWidth);
    EXPECT_EQ(units.cy, tm.tmHeight);

    RECT rect = {4, 8, 10, 20};
    // Horizontal values become x · cx / 4 and vertical ones y · cy / 8, so 4 and 8 map to exactly
    // one base unit.
    MapDialogUnits(rect);
    EXPECT_EQ(rect.left, units.cx);
    EXPECT_EQ(rect.top, units.cy);
    EXPECT_EQ(rect.right, MulDiv(10, units.cx, 4));
    EXPECT_EQ(rect.bottom, MulDiv(20, units.cy, 8));
}

} // namespace dpi_scaling_test
} // namespace
