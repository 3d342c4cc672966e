/*
 * Checks the rectangle helpers on table cases: PtInRect counts the left and top edges as inside
 * and the right and bottom edges as outside, IntersectRect and UnionRect ignore empty rectangles
 * and zero their output on failure, and the in-place helpers move, grow, copy and empty a RECT and
 * return FALSE for a null pointer.
 */
#include <gtest/gtest.h>

#include "platform/win32/windows.h"

namespace {
namespace rect_test {
namespace {

TEST(Rect, PtInRectExcludesRightAndBottom)
{
    const RECT rect = {10, 20, 30, 40};
    struct Case {
        POINT point;
        BOOL inside;
    };
    // With rect {10, 20, 30, 40}, (29, 39) is the last pixel inside, while (30, 20) lies on the
    // right edge and (10, 40) on the bottom edge, so both are outside.
    const Case cases[] = {
        {{10, 20}, TRUE},  {{29, 39}, TRUE},  {{30, 20}, FALSE}, {{10, 40}, FALSE},
        {{9, 25}, FALSE},  {{15, 19}, FALSE}, {{30, 40}, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PtInRect(&rect, c.point), c.inside) << c.point.x << "," << c.point.y;

    // Left equals right, so the rectangle holds no pixel and not even its own corner is inside.
    const RECT empty = {5, 5, 5, 5};
    EXPECT_FALSE(PtInRect(&empty, POINT{5, 5}));
}

TEST(Rect, IntersectAndUnionTreatEmptyRectanglesAsNothing)
{
    struct Case {
        RECT a;
        RECT b;
        BOOL intersects;
        RECT intersection;
        BOOL unites;
        RECT united;
    };
    // In the fourth case a has left 30 past right 20, so it is empty and the union is just b; in
    // the fifth both are empty, so both calls fail.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, TRUE, {5, 5, 10, 10}, TRUE, {0, 0, 20, 20}},
        // Touching edges share no pixel.
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 20, 10}},
        // An empty source takes no part in the union, wherever it lies.
        {{0, 0, 10, 10}, {50, 50, 50, 60}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 10, 10}},
        {{30, 30, 20, 40}, {1, 2, 3, 4}, FALSE, {0, 0, 0, 0}, TRUE, {1, 2, 3, 4}},
        {{5, 5, 5, 9}, {7, 7, 3, 3}, FALSE, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.left << "," << c.a.top << "," << c.a.right << "," << c.a.bottom);
        // Filling out with -1 first lets the EqualRect checks prove that a failing call writes
        // zeros rather than leaving the buffer alone.
        RECT out = {-1, -1, -1, -1};
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.intersects);
        EXPECT_TRUE(EqualRect(&out, &c.intersection));
        out = RECT {-1, -1, -1, -1};
        EXPECT_EQ(UnionRect(&out, &c.a, &c.b), c.unites);
        EXPECT_TRUE(EqualRect(&out, &c.united));
    }
}

TEST(Rect, MovesAndGrowsInPlace)
{
    RECT rect;
    ASSERT_TRUE(SetRect(&rect, 10, 20, 30, 40));
    ASSERT_TRUE(OffsetRect(&rect, -5, 7));
    const RECT moved = {5, 27, 25, 47};
    EXPECT_TRUE(EqualRect(&rect, &moved));
    // A negative inflation shrinks,; past zero width the rectangle is empty.
    ASSERT_TRUE(InflateRect(&rect, -10, 2));
    // Inflating {5, 27, 25, 47} by (-10, 2) gives left 5+10 = 15, right 25-10 = 15, top 27-2 = 25
    // and bottom 47+2 = 49, so the width is zero.
    const RECT shrunk = {15, 25, 15, 49};
    EXPECT_TRUE(EqualRect(&rect, &shrunk));
    EXPECT_TRUE(IsRectEmpty(&rect));
    RECT copy;
    ASSERT_TRUE(CopyRect(&copy, &rect));
    EXPECT_TRUE(EqualRect(&copy, &rect));
    ASSERT_TRUE(SetRectEmpty(&copy));
    // The OR of the four fields is zero only when every field is zero.
    EXPECT_EQ(copy.left | copy.top | copy.right | copy.bottom, 0);
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
    EXPECT_FALSE(EqualRect(&rect, nullptr));
}

} // namespace

} // namespace rect_test
} // namespace
