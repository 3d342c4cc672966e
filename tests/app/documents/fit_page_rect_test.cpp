/*
 * Checks FitPageRect, which fits a page of A4 proportions (210 by 297) into a target rectangle.
 * The page fills the target's limiting side and is centred along the other one.
 */
#include <gtest/gtest.h>

#include "app/documents/fit_page_rect.h"

namespace {
namespace fit_page_rect_test {
namespace {

TEST(FitPageRectTest, CentresTheA4PageAlongTheLongerSide)
{
    struct Case {
        const char* name;
        RECT in;
        RECT out;
    };
    // Wide row: 297 high gives 210 wide, and (1000 - 210) / 2 = 395, so 395..605. Tall row: (1000
    // - 297) / 2 = 351.5 truncates to 351, bottom 648. Offset row: (597 - 297) / 2 = 150 below top
    // 50 gives 200..497.
    const Case cases[] = {
        {"wide: full height, centred across", {0, 0, 1000, 297}, {395, 0, 605, 297}},
        {"tall: full width, centred down", {0, 0, 210, 1000}, {0, 351, 210, 648}},
        {"exact proportions", {10, 20, 220, 317}, {10, 20, 220, 317}},
        {"offset target", {100, 50, 310, 647}, {100, 200, 310, 497}},
        {"canvas", {0, 0, 2100, 2970}, {0, 0, 2100, 2970}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT rc = FitPageRect(c.in.left, c.in.top, c.in.right, c.in.bottom);
        EXPECT_EQ(rc.left, c.out.left);
        EXPECT_EQ(rc.top, c.out.top);
        EXPECT_EQ(rc.right, c.out.right);
        EXPECT_EQ(rc.bottom, c.out.bottom);
    }
}

} // namespace

} // namespace fit_page_rect_test
} // namespace
