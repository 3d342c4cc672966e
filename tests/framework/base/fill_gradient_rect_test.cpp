#include "framework/base/fill_gradient_rect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/gradient_rows.h"

namespace {
namespace fill_gradient_rect_test {
namespace {

constexpr COLORREF kCanvas = RGB(1, 2, 3);

/// Fills a 3 x h gradient at (2, 1) of a canvas and returns its rows; every pixel of a row must
/// be the same and nothing around the rectangle may change.
std::string DrawnRows(COLORREF crTop, COLORREF crBottom, int h)
{
    MemoryCanvas canvas(7, h + 2, kCanvas);
    CDC dc;
    dc.Attach(canvas.dc());
    FillGradientRect(&dc, crTop, crBottom, 99, 2, 1, 5, 1 + h);
    dc.Detach();
    std::string rows;
    for (int y = 0; y < h + 2; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 1 + h;
            if (!inside) {
                EXPECT_EQ(GetPixel(canvas.dc(), x, y), kCanvas) << x << "," << y;
            } else if (x > 2) {
                EXPECT_EQ(GetPixel(canvas.dc(), x, y), GetPixel(canvas.dc(), 2, y)) << x << "," << y;
            }
        }
        if (y >= 1 && y < 1 + h)
            rows += test_support::color_hex(GetPixel(canvas.dc(), 2, y)) + "\n";
    }
    return rows;
}

TEST(FillGradientRectTest, RowsTruncateTheirShareAndTheLastIsTheBottomColour)
{
    struct Case {
        COLORREF crTop;
        COLORREF crBottom;
        int h;
    };
    // Rising and falling channels (truncation towards zero differs from flooring when falling),
    // a height that does not divide the differences, and the one-line rectangle.
    const Case cases[] = {
        {RGB(200, 10, 0), RGB(10, 250, 128), 7},
        {RGB(0, 0, 0), RGB(255, 255, 255), 256},
        {RGB(255, 128, 1), RGB(0, 129, 0), 3},
        {RGB(40, 50, 60), RGB(200, 100, 0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(test_support::color_hex(c.crTop) + " " + test_support::color_hex(c.crBottom) + " " + std::to_string(c.h));
        const std::string drawn = DrawnRows(c.crTop, c.crBottom, c.h);
        EXPECT_EQ(drawn.substr(0, 7), test_support::color_hex(c.h == 1 ? c.crBottom : c.crTop) + "\n");
        EXPECT_EQ(drawn.substr(drawn.size() - 7), test_support::color_hex(c.crBottom) + "\n");
        EXPECT_EQ(drawn, test_support::gradient_rows("trunc", c.crTop, c.crBottom, c.h));
    }
}

TEST(FillGradientRectTest, EmptyRectanglesDrawNothing)
{
    MemoryCanvas canvas(6, 6, kCanvas);
    CDC dc;
    dc.Attach(canvas.dc());
    FillGradientRect(&dc, RGB(255, 0, 0), RGB(0, 0, 255), 0, 1, 3, 5, 3); // height 0
    FillGradientRect(&dc, RGB(255, 0, 0), RGB(0, 0, 255), 0, 4, 1, 2, 5); // negative width
    dc.Detach();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(GetPixel(canvas.dc(), x, y), kCanvas) << x << "," << y;
}

} // namespace

} // namespace fill_gradient_rect_test
} // namespace
