#include "framework/controls/gradient_fill_vertical.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/gradient_rows.h"

namespace {
namespace gradient_fill_vertical_test {
namespace {

constexpr COLORREF kCanvas = RGB(1, 2, 3);

/// Fills 4 x h at (1, 2) of a canvas and returns the rows; every row must be one colour and
/// nothing around the rectangle may change.
std::string DrawnRows(COLORREF crTop, COLORREF crBottom, int h)
{
    MemoryCanvas canvas(6, h + 4, kCanvas);
    CDC dc;
    dc.Attach(canvas.dc());
    GradientFillVertical(&dc, crTop, crBottom, 1, 2, 5, 2 + h);
    dc.Detach();
    std::string rows;
    for (int y = 0; y < h + 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 5 && y >= 2 && y < 2 + h;
            if (!inside) {
                EXPECT_EQ(GetPixel(canvas.dc(), x, y), kCanvas) << x << "," << y;
            } else if (x > 1) {
                EXPECT_EQ(GetPixel(canvas.dc(), x, y), GetPixel(canvas.dc(), 1, y)) << x << "," << y;
            }
        }
        if (y >= 2 && y < 2 + h)
            rows += test_support::color_hex(GetPixel(canvas.dc(), 1, y)) + "\n";
    }
    return rows;
}

TEST(GradientFillVerticalTest, RunsFromTheTopColourToTheBottomColour)
{
    struct Case {
        COLORREF crTop;
        COLORREF crBottom;
        COLORREF crFirstRow;  ///< what the top row must show
        COLORREF crLastRow;
    };
    const Case cases[] = {
        {RGB(200, 10, 0), RGB(10, 250, 128), RGB(200, 10, 0), RGB(10, 250, 128)},
        // A bottom colour of 1 lightens the top by a tenth and ends on the top colour.
        {RGB(128, 128, 128), 1, RGB(140, 140, 140), RGB(128, 128, 128)},
        {RGB(240, 9, 0), 1, RGB(255, 9, 0), RGB(240, 9, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(test_support::color_hex(c.crTop) + " " + test_support::color_hex(c.crBottom));
        const int h = 9;
        const std::string drawn = DrawnRows(c.crTop, c.crBottom, h);
        EXPECT_EQ(drawn.substr(0, 7), test_support::color_hex(c.crFirstRow) + "\n");
        EXPECT_EQ(drawn.substr(drawn.size() - 7), test_support::color_hex(c.crLastRow) + "\n");
        EXPECT_EQ(drawn, test_support::gradient_rows("round", c.crFirstRow, c.crLastRow, h));
    }
}

} // namespace

} // namespace gradient_fill_vertical_test
} // namespace
