/*
 * Checks gdi::line_pixels, which gives the pixels of a line that fall inside a limit rectangle,
 * the length of the whole line, and how many of its pixels come before the first kept one
 * (skipped). whole_line is the reference walk, and inside() filters its pixels the way the limit
 * should. Short lines are compared against that walk directly, including exhaustively over a small
 * square. Lines spanning the full 32-bit range are too long to walk, so they are checked against
 * hand-worked pixels and counts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/win32/gdi/raster.h"

namespace {
namespace raster_test {

namespace gdi = platform::gdi;
using Pixels = std::vector<std::pair<int, int>>;

Pixels as_pairs(const std::vector<POINT>& points)
{
    Pixels pairs;
    for (const POINT& p : points)
        pairs.emplace_back(int(p.x), int(p.y));
    return pairs;
}

/// The whole line as the textbook walk draws it, pixel by pixel, for lines short enough to walk.
Pixels whole_line(POINT from, POINT to)
{
    Pixels pixels;
    // dx and dy are ints, so to - from must fit in an int on each axis; the full-range lines below
    // are checked by hand for that reason.
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    // The error term tracks the distance from the ideal line. Each pixel is pushed before moving,
    // so the end point itself is never emitted and a line from a point to itself gives no pixels.
    int error = dx + dy;
    int x = from.x;
    int y = from.y;
    while (x != to.x || y != to.y) {
        pixels.emplace_back(x, y);
        // Both tests use the error from before this step's updates, so one step can move on both
        // axes. A tie is settled by moving. For example, (0,0) to (2,1) starts with error 1 and
        // twice 2, which passes both tests, so the walk goes to (1,1) and yields (0,0),(1,1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    return pixels;
}

bool inside(const std::pair<int, int>& p, const RECT& limit)
{
    return p.first >= limit.left && p.first < limit.right && p.second >= limit.top && p.second < limit.bottom;
}

/// Checks the cut line against the whole walk: the same pixels inside the limit, after as many.
void expect_cut_of_whole_line(POINT from, POINT to, const RECT& limit)
{
    const Pixels whole = whole_line(from, to);
    Pixels expected;
    std::int64_t skipped = 0;
    // skipped becomes the walk index of the first pixel inside the limit, and later kept pixels
    // leave it alone. length is expected to count every walked pixel, inside or not.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (!inside(whole[i], limit))
            continue;
        if (expected.empty())
            skipped = std::int64_t(i);
        expected.push_back(whole[i]);
    }
    const gdi::LinePixels cut = gdi::line_pixels(from, to, limit);
    EXPECT_EQ(as_pairs(cut.pixels), expected);
    EXPECT_EQ(cut.length, std::int64_t(whole.size()));
    // With no pixel inside the limit there is no first kept pixel, so skipped is not checked.
    if (!expected.empty()) {
        EXPECT_EQ(cut.skipped, skipped);
    }
}

TEST(RasterTest, LinePixelsAreThoseOfTheWholeLineInsideTheLimit)
{
    const RECT limit { 10, 20, 40, 50 };
    struct Case {
        const char* name;
        POINT from;
        POINT to;
    };
    // The limit covers x 10 to 39 and y 20 to 49. So "horizontal along the last row" runs on the
    // bottom row, which is still inside, and "vertical outside" runs on x 40, just past the right
    // edge. "a single pixel" yields only (15,25), since the end is not drawn.
    const Case cases[] = {
        { "inside", { 12, 22 }, { 37, 31 } },
        { "crossing the left edge", { -90, 30 }, { 25, 35 } },
        { "crossing the bottom edge, upwards", { 30, 400 }, { 28, 25 } },
        { "crossing two edges", { -60, -70 }, { 100, 130 } },
        { "steep, crossing top and bottom", { 0, -300 }, { 37, 500 } },
        { "shallow, crossing left and right", { -300, 17 }, { 450, 52 } },
        { "shallow, leftwards and up", { 450, 52 }, { -300, 17 } },
        { "diagonal through a corner", { 70, -10 }, { -20, 80 } },
        { "passing beside the limit", { -50, 0 }, { 0, 100 } },
        { "horizontal along the last row", { -5, 49 }, { 60, 49 } },
        { "vertical outside", { 40, 0 }, { 40, 100 } },
        { "a single pixel", { 15, 25 }, { 16, 25 } },
        { "no pixel", { 15, 25 }, { 15, 25 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_cut_of_whole_line(c.from, c.to, limit);
    }
}

TEST(RasterTest, ShortLinesInEveryDirectionAreCutExactly)
{
    // Every line between points of a small square, against limits that cut it in every way: the
    // walk's ties between moving straight and diagonally must come out as in the whole walk.
    const RECT limits[] = {
        { -6, -6, 7, 7 }, { 0, -2, 3, 4 }, { 1, 1, 2, 2 }, { -6, 0, 7, 1 }, { 2, -6, 3, 7 }, { 10, 10, 20, 20 },
    };
    // Coordinates from -5 to 5 give 11^4 = 14641 lines per limit, zero-length ones included. The
    // limits include the whole square, a single pixel, one row, one column and an area no line
    // reaches, where the expected list is empty.
    constexpr int reach = 5;
    for (const RECT& limit : limits) {
        SCOPED_TRACE(testing::Message() << limit.left << "," << limit.top << "," << limit.right << "," << limit.bottom);
        for (int x0 = -reach; x0 <= reach; ++x0)
            for (int y0 = -reach; y0 <= reach; ++y0)
                for (int x1 = -reach; x1 <= reach; ++x1)
                    for (int y1 = -reach; y1 <= reach; ++y1) {
                        const Pixels whole = whole_line({ x0, y0 }, { x1, y1 });
                        Pixels expected;
                        for (const auto& p : whole)
                            if (inside(p, limit))
                                expected.push_back(p);
                        const gdi::LinePixels cut = gdi::line_pixels({ x0, y0 }, { x1, y1 }, limit);
                        // ASSERT_EQ ends the test at the first mismatch rather than reporting
                        // thousands of them.
                        ASSERT_EQ(as_pairs(cut.pixels), expected)
                            << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ")";
                    }
    }
}

TEST(RasterTest, LinesAcrossTheWholeCoordinateRangeAreCutAtOnce)
{
    // Walk indices here exceed int. half = 2^31 is the index of coordinate 0 on a walk starting at
    // INT_MIN, and whole = 2^32 - 1 is the number of steps from INT_MIN to INT_MAX. In "diagonal,
    // rising", x reaches -4 after 2^31 - 4 steps, while y has fallen from INT_MAX to 3, which
    // gives the first pixel (-4,3).
    constexpr std::int64_t half = std::int64_t(1) << 31;
    constexpr std::int64_t whole = (std::int64_t(1) << 32) - 1;
    struct Case {
        const char* name;
        POINT from;
        POINT to;
        RECT limit;
        Pixels pixels;
        std::int64_t skipped;
        std::int64_t length;
    };
    // The shallow and steep lines have slopes of exactly 1/2 and 2 and pass through (0, 0): the
    // walk settles each half-pixel tie by moving on the shorter axis, so y = (x + 1) / 2 there,
    // rounded down (and x = (y + 1) / 2 for the steep one).
    const Case cases[] = {
        { "horizontal", { INT_MIN, 5 }, { INT_MAX, 5 }, { 0, 0, 4, 10 }, { { 0, 5 }, { 1, 5 }, { 2, 5 }, { 3, 5 } },
          half, whole },
        { "horizontal, leftwards", { INT_MAX, 5 }, { INT_MIN, 5 }, { 0, 0, 4, 10 },
          { { 3, 5 }, { 2, 5 }, { 1, 5 }, { 0, 5 } }, INT_MAX - 3, whole },
        { "vertical", { 2, INT_MIN }, { 2, INT_MAX }, { 0, 0, 4, 4 }, { { 2, 0 }, { 2, 1 }, { 2, 2 }, { 2, 3 } },
          half, whole },
        { "diagonal", { INT_MIN, INT_MIN }, { INT_MAX, INT_MAX }, { 0, 0, 4, 4 },
          { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } }, half, whole },
        { "diagonal, rising", { INT_MIN, INT_MAX }, { INT_MAX, INT_MIN }, { -4, 0, 0, 4 },
          { { -4, 3 }, { -3, 2 }, { -2, 1 }, { -1, 0 } }, half - 4, whole },
        { "shallow", { INT_MIN, -(1 << 30) }, { INT_MAX - 1, (1 << 30) - 1 }, { 0, -10, 6, 10 },
          { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 }, { 5, 3 } }, half, whole - 1 },
        { "steep", { -(1 << 30), INT_MIN }, { (1 << 30) - 1, INT_MAX - 1 }, { -10, 0, 10, 6 },
          { { 0, 0 }, { 1, 1 }, { 1, 2 }, { 2, 3 }, { 2, 4 }, { 3, 5 } }, half, whole - 1 },
        { "outside", { INT_MIN, INT_MIN }, { INT_MAX, INT_MIN }, { 0, 0, 4, 4 }, {}, 0, whole },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gdi::LinePixels cut = gdi::line_pixels(c.from, c.to, c.limit);
        EXPECT_EQ(as_pairs(cut.pixels), c.pixels);
        EXPECT_EQ(cut.length, c.length);
        // For "outside" the table's skipped of 0 is not checked, because no pixel is kept.
        if (!c.pixels.empty()) {
            EXPECT_EQ(cut.skipped, c.skipped);
        }
    }
}

} // namespace raster_test
} // namespace
