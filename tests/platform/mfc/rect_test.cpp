/*
 * Checks the CRect, CPoint and CSize wrappers by the coordinates they leave behind. The stream
 * operators at file scope let gtest print RECT, POINT and SIZE values as numbers when an EXPECT_EQ
 * fails. One table-driven test applies each changing member to a fresh rectangle and compares it
 * with a plain RECT. The other tests cover measuring, emptiness and the arithmetic between points
 * and sizes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/mfc/mfc.h"

// Failures show rectangles, points and sizes as numbers.
static std::ostream& operator<<(std::ostream& os, const RECT& rect)
{
    // Printed in the same left, top, right, bottom order as the brace-initialised expected RECTs,
    // so a failure reads like the table entry.
    return os << "{" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << "}";
}
static std::ostream& operator<<(std::ostream& os, const POINT& point)
{
    return os << "(" << point.x << "," << point.y << ")";
}
static std::ostream& operator<<(std::ostream& os, const SIZE& size)
{
    return os << size.cx << "x" << size.cy;
}

namespace {
namespace rect_test {
namespace {

TEST(CRectTest, MembersChangeTheRectangleAsDocumented)
{
    // The name goes to SCOPED_TRACE, so a failing entry is identified by its label rather than by
    // its loop index.
    struct Case {
        const char* name;
        std::function<void(CRect&)> change;
        RECT expected;
    };
    // Every case starts from {10, 20, 50, 80}.
    const Case cases[] = {
        {"OffsetRect", [](CRect& r) { r.OffsetRect(-10, 5); }, {0, 25, 40, 85}},
        {"OffsetRect(SIZE)", [](CRect& r) { r.OffsetRect(CSize(1, 2)); }, {11, 22, 51, 82}},
        {"InflateRect", [](CRect& r) { r.InflateRect(2, 3); }, {8, 17, 52, 83}},
        {"InflateRect(l,t,r,b)", [](CRect& r) { r.InflateRect(1, 2, 3, 4); }, {9, 18, 53, 84}},
        {"DeflateRect", [](CRect& r) { r.DeflateRect(2, 3); }, {12, 23, 48, 77}},
        {"DeflateRect(LPCRECT)", [](CRect& r) { const RECT d = {1, 2, 3, 4}; r.DeflateRect(&d); }, {11, 22, 47, 76}},
        {"MoveToXY", [](CRect& r) { r.MoveToXY(0, 0); }, {0, 0, 40, 60}},
        {"NormalizeRect", [](CRect& r) { r.SetRect(50, 80, 10, 20); r.NormalizeRect(); }, {10, 20, 50, 80}},
        {"SetRectEmpty", [](CRect& r) { r.SetRectEmpty(); }, {0, 0, 0, 0}},
        {"IntersectRect", [](CRect& r) { r.IntersectRect(CRect(0, 0, 30, 30), r); }, {10, 20, 30, 30}},
        {"UnionRect", [](CRect& r) { r.UnionRect(r, CRect(60, 0, 70, 10)); }, {10, 0, 70, 80}},
        {"operator&= disjoint", [](CRect& r) { r &= CRect(100, 100, 110, 110); }, {0, 0, 0, 0}},
        {"operator|= empty", [](CRect& r) { r |= CRect(100, 100, 100, 110); }, {10, 20, 50, 80}},
        {"operator+=(POINT)", [](CRect& r) { r += CPoint(1, 1); }, {11, 21, 51, 81}},
        {"operator-(SIZE)", [](CRect& r) { r = r - CSize(10, 20); }, {0, 0, 40, 60}},
        {"TopLeft as a reference", [](CRect& r) { r.TopLeft() = CPoint(0, 0); }, {0, 0, 50, 80}},
        {"BottomRight += SIZE", [](CRect& r) { r.BottomRight() += CSize(5, 5); }, {10, 20, 55, 85}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt on each pass so no case sees another's change; for example, InflateRect(2, 3)
        // gives 10-2=8, 20-3=17, 50+2=52 and 80+3=83.
        CRect rect(10, 20, 50, 80);
        c.change(rect);
        // For IntersectRect with {0,0,30,30}, the larger left and top (10, 20) and the smaller
        // right and bottom (30, 30) give {10,20,30,30}.
        EXPECT_EQ(rect, c.expected);
    }
}

TEST(CRectTest, MeasuresAndTests)
{
    // Built from a corner and a size: right = 10+40 = 50 and bottom = 20+60 = 80.
    const CRect rect(CPoint(10, 20), CSize(40, 60));
    EXPECT_EQ(rect, CRect(10, 20, 50, 80));
    EXPECT_EQ(rect.Width(), 40);
    EXPECT_EQ(rect.Height(), 60);
    EXPECT_EQ(rect.Size(), CSize(40, 60));
    // The centre is the midpoint on each axis: (10+50)/2 = 30 and (20+80)/2 = 50.
    EXPECT_EQ(rect.CenterPoint(), CPoint(30, 50));
    EXPECT_EQ(rect.BottomRight() - rect.TopLeft(), CSize(40, 60));
    EXPECT_TRUE(rect.PtInRect(CPoint(10, 20)));
    // Left and top are inside, right and bottom are not: x = 50 equals right, so the point is
    // outside.
    EXPECT_FALSE(rect.PtInRect(CPoint(50, 20)));

    // Empty means no area; null means all zeros.
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    // A zero width makes it empty, but its non-zero coordinates keep it from being null.
    EXPECT_FALSE(CRect(5, 5, 5, 9).IsRectNull());
    // Left greater than right also counts as empty.
    EXPECT_TRUE(CRect(9, 0, 5, 9).IsRectEmpty());
    EXPECT_TRUE(CRect().IsRectNull());
    // A negative width stays negative: Width does not normalise.
    EXPECT_EQ(CRect(9, 0, 5, 9).Width(), -4);

    // The conversions let a CRect go where a RECT* goes.
    CRect copy;
    ::CopyRect(copy, rect);
    EXPECT_TRUE(copy.EqualRect(rect));
    // A difference in one coordinate (bottom 81 against 80) is enough for inequality.
    EXPECT_NE(copy, CRect(10, 20, 50, 81));
}

TEST(CPointTest, PointsAndSizesCombine)
{
    CPoint point(3, 4);
    point += CSize(1, 1);
    EXPECT_EQ(point, CPoint(4, 5));
    point.Offset(-4, -5);
    EXPECT_EQ(point, CPoint(0, 0));
    // Point minus point yields a size; the next line shows that point minus size yields a point.
    EXPECT_EQ(CPoint(7, 9) - CPoint(2, 3), CSize(5, 6));
    EXPECT_EQ(CPoint(7, 9) - CSize(2, 3), CPoint(5, 6));
    EXPECT_EQ(-CPoint(1, -2), CPoint(-1, 2));
    EXPECT_EQ(CSize(1, 2) + CSize(3, 4), CSize(4, 6));
}

} // namespace

} // namespace rect_test
} // namespace
