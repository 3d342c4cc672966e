#include <gtest/gtest.h>

#include "framework/controls/theme_tables.h"
#include "framework/controls/unscale_for_dpi.h"

namespace {
namespace unscale_for_dpi_test {
TEST(UnscaleForDpiTest, TheThemeSwitchTurnsTheCorrectionOn)
{
    const int nPrevious = ThemeMetrics[THEME_METRIC_DPI_FONT_CORRECTION];
    // The tests' screen has 96 DPI: the factor is 1, so only the minimum of 8 shows.
    ThemeMetrics[THEME_METRIC_DPI_FONT_CORRECTION] = 0;
    EXPECT_EQ(UnscaleForDpi(6), 6);
    EXPECT_EQ(UnscaleForDpi(12), 12);
    ThemeMetrics[THEME_METRIC_DPI_FONT_CORRECTION] = 1;
    EXPECT_EQ(UnscaleForDpi(6), 8);
    EXPECT_EQ(UnscaleForDpi(12), 12);
    ThemeMetrics[THEME_METRIC_DPI_FONT_CORRECTION] = nPrevious;
}

} // namespace unscale_for_dpi_test
} // namespace
