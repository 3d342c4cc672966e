#include "framework/controls/tint_palette.h"

#include <gtest/gtest.h>

namespace {
namespace tint_palette_test {
namespace {

TEST(TintPaletteTest, EdgesOfTheRowsAndOfTheRange)
{
    struct Case { int nIndex; COLORREF color; };
    const Case cases[] = {
        {-1, 0xFFFFFF},
        {0, 0xFFFFFF},  // white, first shade
        {7, 0xB0DBFF},  // orange, first shade
        {8, 0xF5F5F5},  // white, middle shade
        {9, 0xFFE0D6},  // blue, middle shade
        {16, 0xFFFFFF}, // white, last shade
        {23, 0x78AAF5}, // orange, last shade
        {24, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nIndex);
        EXPECT_EQ(GetPaletteColor(c.nIndex), c.color);
    }

    for (int nHue = 0; nHue < 8; ++nHue)
        EXPECT_EQ(GetMidPaletteColor(nHue), GetPaletteColor(8 + nHue)) << nHue;
    EXPECT_EQ(GetMidPaletteColor(7), COLORREF{0x6496F5});
    EXPECT_EQ(GetMidPaletteColor(-1), COLORREF{0xFFFFFF});
    EXPECT_EQ(GetMidPaletteColor(8), COLORREF{0xFFFFFF});
}

} // namespace

} // namespace tint_palette_test
} // namespace
