#include <gtest/gtest.h>

#include <sstream>

#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/oracle.h"

namespace {
namespace blit_test {
namespace {

constexpr COLORREF key = RGB(128, 0, 128);
constexpr COLORREF white = RGB(255, 255, 255);

} // namespace

TEST(BlitTest, RasterOperationsCombineSourceDestinationAndPattern)
{
    const COLORREF source_color = RGB(0x0F, 0xF0, 0x55);
    const COLORREF dest_color = RGB(0x33, 0x33, 0xF0);
    const COLORREF brush_color = RGB(7, 8, 9);
    struct Case {
        DWORD rop;
        COLORREF expected;
    };
    const Case cases[] = {
        { SRCCOPY, source_color },
        { SRCAND, RGB(0x03, 0x30, 0x50) },
        { SRCPAINT, RGB(0x3F, 0xF3, 0xF5) },
        { SRCINVERT, RGB(0x3C, 0xC3, 0xA5) },
        { DSTINVERT, RGB(0xCC, 0xCC, 0x0F) },
        { PATCOPY, brush_color },
        { BLACKNESS, RGB(0, 0, 0) },
        { WHITENESS, white },
    };
    MemoryCanvas source(4, 4, source_color);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rop);
        MemoryCanvas dest(6, 6, dest_color);
        HBRUSH brush = CreateSolidBrush(brush_color);
        SelectObject(dest.dc(), brush);
        ASSERT_TRUE(BitBlt(dest.dc(), 1, 1, 4, 4, source.dc(), 0, 0, c.rop));
        EXPECT_EQ(GetPixel(dest.dc(), 1, 1), c.expected);
        EXPECT_EQ(GetPixel(dest.dc(), 4, 4), c.expected);
        EXPECT_EQ(GetPixel(dest.dc(), 5, 5), dest_color);
        if (c.rop == PATCOPY || c.rop == DSTINVERT || c.rop == BLACKNESS) {
            dest.fill(dest_color);
            ASSERT_TRUE(PatBlt(dest.dc(), 1, 1, 4, 4, c.rop));
            EXPECT_EQ(GetPixel(dest.dc(), 2, 2), c.expected);
        }
        SelectObject(dest.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
    }
    MemoryCanvas dest(2, 2);
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 2, 2, source.dc(), 0, 0, 0x00BB0226)); // MERGEPAINT
    EXPECT_FALSE(PatBlt(dest.dc(), 0, 0, 2, 2, SRCCOPY));
}

TEST(BlitTest, BitBltHonoursTheClipAndOverlapsItself)
{
    MemoryCanvas canvas(8, 1, white);
    for (int x = 0; x < 8; ++x)
        SetPixel(canvas.dc(), x, 0, RGB(x, 0, 0));
    // Scrolling right by two within the same DC reads the pixels before writing them.
    BitBlt(canvas.dc(), 2, 0, 6, 1, canvas.dc(), 0, 0, SRCCOPY);
    for (int x = 2; x < 8; ++x)
        EXPECT_EQ(GetPixel(canvas.dc(), x, 0), RGB(x - 2, 0, 0)) << x;
    MemoryCanvas small(2, 1, RGB(9, 9, 9));
    IntersectClipRect(canvas.dc(), 0, 0, 1, 1);
    BitBlt(canvas.dc(), 0, 0, 2, 1, small.dc(), 0, 0, SRCCOPY);
    SelectClipRgn(canvas.dc(), nullptr);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(9, 9, 9));
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), RGB(1, 0, 0));
}

TEST(BlitTest, TransparentBltLeavesExactKeyPixels)
{
    // A 4x4 source: key colour except a 2x2 block and one pixel just off the key.
    MemoryCanvas source(4, 4, key);
    source.fill(RGB(0, 0, 255), { 1, 1, 3, 3 });
    SetPixel(source.dc(), 3, 0, RGB(128, 0, 129));

    MemoryCanvas same(4, 4, white);
    ASSERT_TRUE(TransparentBlt(same.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 4, 4, key));
    EXPECT_EQ(same.picture(white, { 0, 0, 4, 4 }),
              "###.\n"
              "#..#\n"
              "#..#\n"
              "####\n");
    EXPECT_EQ(GetPixel(same.dc(), 3, 0), RGB(128, 0, 129));

    // Enlarged 2.5 times (10x10): nearest pixels, no blending at the edges of the block.
    MemoryCanvas large(10, 10, white);
    ASSERT_TRUE(TransparentBlt(large.dc(), 0, 0, 10, 10, source.dc(), 0, 0, 4, 4, key));
    int blue = 0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const COLORREF pixel = GetPixel(large.dc(), x, y);
            EXPECT_TRUE(pixel == white || pixel == RGB(0, 0, 255) || pixel == RGB(128, 0, 129)) << x << "," << y;
            blue += pixel == RGB(0, 0, 255);
        }
    }
    EXPECT_EQ(GetPixel(large.dc(), 2, 2), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(large.dc(), 6, 6), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(large.dc(), 7, 7), white);
    EXPECT_EQ(GetPixel(large.dc(), 1, 1), white);
    EXPECT_EQ(blue, 25); // pixel centres 2.5..6.5 fall on source columns and rows 1..2
}

TEST(BlitTest, HalftoneShrinkKeepsUniformAreasExact)
{
    // Four 10x10 quadrants of odd colours shrunk to 7x7: pixels away from the seams keep exactly
    // their quadrant's colour; pixels on a seam blend.
    const COLORREF colors[4] = { RGB(17, 201, 33), RGB(250, 3, 128), RGB(1, 2, 3), RGB(99, 98, 97) };
    MemoryCanvas source(20, 20);
    source.fill(colors[0], { 0, 0, 10, 10 });
    source.fill(colors[1], { 10, 0, 20, 10 });
    source.fill(colors[2], { 0, 10, 10, 20 });
    source.fill(colors[3], { 10, 10, 20, 20 });
    MemoryCanvas dest(7, 7);
    EXPECT_EQ(SetStretchBltMode(dest.dc(), HALFTONE), BLACKONWHITE);
    ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 7, 7, source.dc(), 0, 0, 20, 20, SRCCOPY));
    for (int y : { 0, 1, 2 }) {
        for (int x : { 0, 1, 2 }) {
            EXPECT_EQ(GetPixel(dest.dc(), x, y), colors[0]);
            EXPECT_EQ(GetPixel(dest.dc(), x + 4, y), colors[1]);
            EXPECT_EQ(GetPixel(dest.dc(), x, y + 4), colors[2]);
            EXPECT_EQ(GetPixel(dest.dc(), x + 4, y + 4), colors[3]);
        }
    }
    // The middle column straddles the seam: a blend, not either colour.
    const COLORREF seam = GetPixel(dest.dc(), 3, 0);
    EXPECT_NE(seam, colors[0]);
    EXPECT_NE(seam, colors[1]);

    // Nearest sampling picks source pixels; mirrored when the widths differ in sign.
    MemoryCanvas mirrored(2, 1);
    SetStretchBltMode(mirrored.dc(), COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(mirrored.dc(), 2, 0, -2, 1, source.dc(), 0, 0, 20, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(mirrored.dc(), 1, 0), colors[0]);
    EXPECT_EQ(GetPixel(mirrored.dc(), 0, 0), colors[1]);
}

TEST(BlitTest, GradientEndRowsAreTheVertexColours)
{
    struct Case {
        ULONG mode;
        int width;
        int height;
    };
    for (const Case c : { Case { GRADIENT_FILL_RECT_V, 3, 37 }, Case { GRADIENT_FILL_RECT_H, 255, 2 } }) {
        SCOPED_TRACE(c.mode);
        MemoryCanvas canvas(c.width + 2, c.height + 2);
        TRIVERTEX vertices[2] = { { 1, 1, 0x1280, 0xFF00, 0x0000, 0 },
                                  { 1 + c.width, 1 + c.height, 0xC8FF, 0x0100, 0x7F7F, 0 } };
        GRADIENT_RECT mesh { 0, 1 };
        ASSERT_TRUE(GradientFill(canvas.dc(), vertices, 2, &mesh, 1, c.mode));
        const int steps = c.mode == GRADIENT_FILL_RECT_V ? c.height : c.width;
        const std::vector<std::string> expected
            = test_support::oracle_lines("trivertex_gradient_steps.py", { "4736,65280,0", "51455,256,32639", std::to_string(steps) });
        ASSERT_EQ(int(expected.size()), steps);
        for (int i = 0; i < steps; ++i) {
            const int x = c.mode == GRADIENT_FILL_RECT_V ? 1 : 1 + i;
            const int y = c.mode == GRADIENT_FILL_RECT_V ? 1 + i : 1;
            const COLORREF pixel = GetPixel(canvas.dc(), x, y);
            std::ostringstream line;
            line << int(GetRValue(pixel)) << ' ' << int(GetGValue(pixel)) << ' ' << int(GetBValue(pixel));
            EXPECT_EQ(line.str(), expected[i]) << i;
        }
        EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(0x12, 0xFF, 0x00));
        EXPECT_EQ(GetPixel(canvas.dc(), c.width, c.height), RGB(0xC8, 0x01, 0x7F));
        // Right and bottom edges are exclusive.
        EXPECT_EQ(GetPixel(canvas.dc(), c.width + 1, c.height + 1), white);
    }
}

} // namespace blit_test
} // namespace
