#include <gtest/gtest.h>

#include "platform/win32/windows.h"

namespace {

TEST(Rect, PtInRectExcludesRightAndBottom)
{
    const RECT rect = {10, 20, 30, 40};
    struct Case {
        POINT point;
        BOOL inside;
    };
    const Case cases[] = {
        {{10, 20}, TRUE},  {{29, 39}, TRUE},  {{30, 20}, FALSE}, {{10, 40}, FALSE},
        {{9, 25}, FALSE},  {{15, 19}, FALSE}, {{30, 40}, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PtInRect(&rect, c.point), c.inside) << c.point.x << "," << c.point.y;

    const RECT empty = {5, 5, 5, 5};
    EXPECT_FALSE(PtInRect(&empty, POINT{5, 5}));
}

} // namespace
