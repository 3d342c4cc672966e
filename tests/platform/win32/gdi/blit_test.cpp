/*
 * Checks the GDI blit and stretch paths against memory canvases. The cases cover raster
 * operations, clipping and self-overlap, colour-keyed copies, halftone and nearest stretching,
 * sources that reach past the bitmap, and gradient fills. Small cases compare exact pixels. The
 * larger stretch cases draw draw_strip's icon strip onto an 80 x 30 target and compare a PixelHash
 * of every pixel with a pinned value, so any change in sampling shows as a mismatch. A Page target
 * is a Cairo recording surface behind a DC with no readable pixels, so page_hash replays it onto
 * white first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <sstream>

#include "platform/win32/gdi/device_context.h"
#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/oracle.h"

namespace {
namespace blit_test {
namespace {

// The key colour that marks the transparent border of each strip cell.
constexpr COLORREF key = RGB(128, 0, 128);
constexpr COLORREF white = RGB(255, 255, 255);

/// A strip of three 16 x 16 cells as icon strips come: key colour around each cell's picture,
/// and neighbouring picture pixels that differ, so that a sample from the wrong place shows.
constexpr int k_cell = 16;
constexpr int k_cells = 3;

// Draws the strip pixel by pixel, with a 2-pixel key border in each 16 x 16 cell. Inside, colours
// come from small multipliers modulo 256, so neighbouring pixels differ.
void draw_strip(HDC dc)
{
    for (int y = 0; y < k_cell; ++y) {
        for (int x = 0; x < k_cell * k_cells; ++x) {
            const int in_cell = x % k_cell;
            const bool border = in_cell < 2 || in_cell >= k_cell - 2 || y < 2 || y >= k_cell - 2;
            SetPixel(dc, x, y, border ? key : RGB((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y * 7) % 256));
        }
    }
}

/// FNV-1a over pixel values: a stretch that changes one pixel changes it.
class PixelHash {
public:
    // Feeds the pixel in one byte at a time, lowest byte first, so different 32-bit values give
    // different inputs.
    void add(std::uint32_t pixel)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_hash = (m_hash ^ ((pixel >> shift) & 0xFF)) * 0x100000001b3ull;
    }
    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ull;
};

/// How a stretch is drawn: the sampling or key colour, and where the target's pixels are.
enum class Draw { Halftone, Nearest, Keyed };
// Canvas reads its pixels back with GetPixel, while Page draws into a recording that page_hash
// replays.
enum class Onto { Canvas, Page };

constexpr int k_target_width = 80;
constexpr int k_target_height = 30;

/// The pixels of a page (a target without readable pixels) replayed onto white.
std::uint64_t page_hash(cairo_surface_t* recording)
{
    // The 24-bit image matches the target size. The top byte of each 32-bit pixel is unused, hence
    // the mask when hashing.
    platform::gdi::SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, k_target_width, k_target_height));
    cairo_t* replay = cairo_create(image.get());
    // Painting white first gives areas the recording leaves uncovered a fixed colour.
    cairo_set_source_rgb(replay, 1, 1, 1);
    cairo_paint(replay);
    cairo_set_source_surface(replay, recording, 0, 0);
    cairo_paint(replay);
    cairo_destroy(replay);
    // Flushes before reading the raw data so that Cairo's drawing has reached the image bytes.
    cairo_surface_flush(image.get());
    const unsigned char* data = cairo_image_surface_get_data(image.get());
    PixelHash hash;
    for (int y = 0; y < k_target_height; ++y) {
        // Rows are stride bytes apart, which can exceed 4 * width, so each row is located from the
        // stride.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(image.get()));
        for (int x = 0; x < k_target_width; ++x)
            hash.add(row[x] & 0x00FFFFFF);
    }
    return hash.value();
}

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
    // Expected colours are channelwise bit operations. With source (0x0F, 0xF0, 0x55) and
    // destination (0x33, 0x33, 0xF0), SRCAND gives (0x03, 0x30, 0x50) and SRCPAINT the OR (0x3F,
    // 0xF3, 0xF5). SRCINVERT gives the XOR (0x3C, 0xC3, 0xA5), and DSTINVERT the destination's
    // complement (0xCC, 0xCC, 0x0F).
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
        // A fresh destination for each case so that one operation's result cannot feed into the
        // next.
        MemoryCanvas dest(6, 6, dest_color);
        HBRUSH brush = CreateSolidBrush(brush_color);
        SelectObject(dest.dc(), brush);
        ASSERT_TRUE(BitBlt(dest.dc(), 1, 1, 4, 4, source.dc(), 0, 0, c.rop));
        EXPECT_EQ(GetPixel(dest.dc(), 1, 1), c.expected);
        // (1, 1) and (4, 4) are the corners of the 4 x 4 target area. (5, 5) lies outside it and
        // must keep the destination colour.
        EXPECT_EQ(GetPixel(dest.dc(), 4, 4), c.expected);
        EXPECT_EQ(GetPixel(dest.dc(), 5, 5), dest_color);
        // These three operations use no source, so PatBlt must give the same result as BitBlt.
        if (c.rop == PATCOPY || c.rop == DSTINVERT || c.rop == BLACKNESS) {
            dest.fill(dest_color);
            ASSERT_TRUE(PatBlt(dest.dc(), 1, 1, 4, 4, c.rop));
            EXPECT_EQ(GetPixel(dest.dc(), 2, 2), c.expected);
        }
        // Selects a stock brush so the solid brush is no longer selected when it is deleted.
        SelectObject(dest.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
    }
    MemoryCanvas dest(2, 2);
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 2, 2, source.dc(), 0, 0, 0x00BB0226)); // MERGEPAINT
    // SRCCOPY needs a source, which PatBlt does not have, so the call fails.
    EXPECT_FALSE(PatBlt(dest.dc(), 0, 0, 2, 2, SRCCOPY));
}

TEST(BlitTest, BitBltHonoursTheClipAndOverlapsItself)
{
    // Each pixel x starts as RGB(x, 0, 0), so its value tells where it came from.
    MemoryCanvas canvas(8, 1, white);
    for (int x = 0; x < 8; ++x)
        SetPixel(canvas.dc(), x, 0, RGB(x, 0, 0));
    // Scrolling right by two within the same DC reads the pixels before writing them.
    BitBlt(canvas.dc(), 2, 0, 6, 1, canvas.dc(), 0, 0, SRCCOPY);
    for (int x = 2; x < 8; ++x)
        EXPECT_EQ(GetPixel(canvas.dc(), x, 0), RGB(x - 2, 0, 0)) << x;
    MemoryCanvas small(2, 1, RGB(9, 9, 9));
    // Limits drawing to pixel 0. The 2-pixel copy then writes (9, 9, 9) only at x 0, and x 1 keeps
    // RGB(1, 0, 0), which the scroll never touched.
    IntersectClipRect(canvas.dc(), 0, 0, 1, 1);
    BitBlt(canvas.dc(), 0, 0, 2, 1, small.dc(), 0, 0, SRCCOPY);
    // GetPixel reports no colour for points outside the clip, so the clip is removed before
    // checking.
    SelectClipRgn(canvas.dc(), nullptr);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(9, 9, 9));
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), RGB(1, 0, 0));
}

TEST(BlitTest, TransparentBltLeavesExactKeyPixels)
{
    // A 4x4 source: key colour except a 2x2 block and one pixel just off the key.
    MemoryCanvas source(4, 4, key);
    source.fill(RGB(0, 0, 255), { 1, 1, 3, 3 });
    // One unit off the key in blue, so only an exact match counts as transparent.
    SetPixel(source.dc(), 3, 0, RGB(128, 0, 129));

    MemoryCanvas same(4, 4, white);
    ASSERT_TRUE(TransparentBlt(same.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 4, 4, key));
    // # is any pixel that is not white. The key pixels leave white behind, and the near-key pixel
    // at (3, 0) is copied.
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
            // Only a source colour or the untouched white may appear; any blended value fails
            // here.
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
    // HALFTONE averages source pixels. The call returns the previous mode, which starts as
    // BLACKONWHITE.
    EXPECT_EQ(SetStretchBltMode(dest.dc(), HALFTONE), BLACKONWHITE);
    ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 7, 7, source.dc(), 0, 0, 20, 20, SRCCOPY));
    // With 20 source pixels shrunk to 7, each target pixel covers about 2.86 source pixels.
    // Columns 0 to 2 span 0 to 8.57 and columns 4 to 6 span 11.43 to 20, each inside one quadrant.
    // Column 3 spans 8.57 to 11.43, across the seam at 10.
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
    // Target x 2 with width -2 runs leftwards, so target pixel 1 takes the left half of the source
    // row and pixel 0 the right half.
    ASSERT_TRUE(StretchBlt(mirrored.dc(), 2, 0, -2, 1, source.dc(), 0, 0, 20, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(mirrored.dc(), 1, 0), colors[0]);
    EXPECT_EQ(GetPixel(mirrored.dc(), 0, 0), colors[1]);
}

TEST(BlitTest, StretchedStripsKeepTheirPixels)
{
    // Pixels as the stretch drew them when these cases were pinned: any change to how a stretch
    // samples, averages, leaves out key pixels or hands a page its copy changes a hash.
    struct Case {
        const char* name;
        Draw draw;
        Onto onto;
        DWORD rop;
        SIZE size; ///< negative mirrors
        std::uint64_t expected;
    };
    const Case cases[] = {
        { "averaged smaller", Draw::Halftone, Onto::Canvas, SRCCOPY, { 36, 12 }, 14967013575546184368ull },
        { "averaged larger", Draw::Halftone, Onto::Canvas, SRCCOPY, { 75, 25 }, 5421672497086881975ull },
        { "averaged, mirrored", Draw::Halftone, Onto::Canvas, SRCCOPY, { -30, 10 }, 958272617521798002ull },
        { "averaged, inverting", Draw::Halftone, Onto::Canvas, SRCINVERT, { 40, 14 }, 9267173845149350736ull },
        { "nearest smaller", Draw::Nearest, Onto::Canvas, SRCCOPY, { 36, 12 }, 3593181122897205664ull },
        { "nearest larger", Draw::Nearest, Onto::Canvas, SRCCOPY, { 75, 25 }, 12110275844097786103ull },
        { "same size, and-ed", Draw::Nearest, Onto::Canvas, SRCAND, { 48, 16 }, 7590976086261486001ull },
        { "same size, copied", Draw::Nearest, Onto::Canvas, SRCCOPY, { 48, 16 }, 4002517954110075313ull },
        { "same size, keyed", Draw::Keyed, Onto::Canvas, SRCCOPY, { 48, 16 }, 12189581388447599033ull },
        { "same size, mirrored", Draw::Nearest, Onto::Canvas, SRCCOPY, { -48, 16 }, 14468668256933435305ull },
        { "keyed smaller", Draw::Keyed, Onto::Canvas, SRCCOPY, { 36, 12 }, 2423306777064170359ull },
        { "keyed larger", Draw::Keyed, Onto::Canvas, SRCCOPY, { 75, 25 }, 5374382303294080815ull },
        { "page, opaque", Draw::Halftone, Onto::Page, SRCCOPY, { 75, 25 }, 17675596311270412589ull },
        { "page, keyed pixels left out", Draw::Keyed, Onto::Page, SRCCOPY, { 36, 12 }, 15758289833144837061ull },
        { "averaged, odd sizes", Draw::Halftone, Onto::Canvas, SRCCOPY, { 37, 13 }, 5110612642883273140ull },
        { "averaged, a quarter larger", Draw::Halftone, Onto::Canvas, SRCCOPY, { 60, 20 }, 15325892977555365931ull },
        { "averaged, halved", Draw::Halftone, Onto::Canvas, SRCCOPY, { 24, 8 }, 299539291562012711ull },
        { "averaged, mirrored both ways past the top", Draw::Halftone, Onto::Canvas, SRCCOPY, { -41, -11 }, 13993200383148817022ull },
        { "page, averaged odd sizes", Draw::Halftone, Onto::Page, SRCCOPY, { 37, 13 }, 823857155682390622ull },
    };
    // The strip is drawn once and shared, while each case draws onto a new target.
    MemoryCanvas strip(k_cell * k_cells, k_cell);
    draw_strip(strip.dc());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For a negative width the target x is the right end, so 2 - cx places the mirrored span
        // over the same columns. For -30 that is x 32 down to 2.
        const int left = c.size.cx < 0 ? 2 - c.size.cx : 2;
        // The odd background keeps pixels the stretch leaves alone distinct from drawn ones in the
        // hash.
        MemoryCanvas canvas(k_target_width, k_target_height, RGB(9, 99, 199));
        static constexpr cairo_rectangle_t page_area { 0, 0, k_target_width, k_target_height };
        // Made for every case but only drawn into by Page cases.
        platform::gdi::SurfacePtr recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &page_area));
        HDC dc = canvas.dc();
        if (c.onto == Onto::Page) {
            cairo_t* cr = cairo_create(recording.get());
            // Page cases draw through a Cairo DC over the recording instead of the canvas.
            dc = platform::gdi::create_cairo_dc(cr, { k_target_width, k_target_height }, platform::gdi::screen_caps(), true);
            cairo_destroy(cr);
        }
        // Only Halftone cases average; Nearest and Keyed cases set COLORONCOLOR.
        SetStretchBltMode(dc, c.draw == Draw::Halftone ? HALFTONE : COLORONCOLOR);
        const BOOL drawn = c.draw == Draw::Keyed
            ? TransparentBlt(dc, left, 3, c.size.cx, c.size.cy, strip.dc(), 0, 0, k_cell * k_cells, k_cell, key)
            : StretchBlt(dc, left, 3, c.size.cx, c.size.cy, strip.dc(), 0, 0, k_cell * k_cells, k_cell, c.rop);
        EXPECT_TRUE(drawn);
        // The Cairo DC is deleted before the recording is replayed and hashed, and the canvas hash
        // is skipped.
        if (c.onto == Onto::Page) {
            DeleteDC(dc);
            EXPECT_EQ(page_hash(recording.get()), c.expected);
            continue;
        }
        PixelHash hash;
        // Hashes every target pixel in row order, including those the stretch did not cover.
        for (int y = 0; y < k_target_height; ++y)
            for (int x = 0; x < k_target_width; ++x)
                hash.add(GetPixel(canvas.dc(), x, y));
        EXPECT_EQ(hash.value(), c.expected);
    }
}

TEST(BlitTest, StretchesFromPastTheSourceEdgesKeepTheirPixels)
{
    // A source span that reaches past the bitmap, or that the source DC's origin moves, leaves
    // the pixels without a source alone, as a clip leaves those outside it; pinned as the stretch
    // drew them.
    struct Case {
        const char* name;
        Draw draw;
        RECT span; ///< logical source coordinates
        POINT source_origin; ///< the source DC's window origin
        RECT clip; ///< empty for none
        std::uint64_t expected;
    };
    const Case cases[] = {
        { "averaged, past the top left", Draw::Halftone, { -6, -4, 30, 12 }, { 0, 0 }, {}, 8869543484886512847ull },
        { "averaged, past the bottom right", Draw::Halftone, { 30, 8, 60, 22 }, { 0, 0 }, {}, 16065323791353910004ull },
        { "nearest, past every edge", Draw::Nearest, { -5, -5, 53, 21 }, { 0, 0 }, {}, 10711695632727631761ull },
        { "keyed, past every edge", Draw::Keyed, { -5, -5, 53, 21 }, { 0, 0 }, {}, 17929288340557548713ull },
        { "one to one, past every edge", Draw::Nearest, { -5, -5, 65, 19 }, { 0, 0 }, {}, 11286279300920807337ull },
        { "keyed one to one, past every edge", Draw::Keyed, { -5, -5, 65, 19 }, { 0, 0 }, {}, 14283862949019644561ull },
        { "one to one, clipped", Draw::Nearest, { 0, 0, 70, 24 }, { 0, 0 }, { 10, 5, 41, 20 }, 12071515594608222674ull },
        { "keyed one to one, clipped", Draw::Keyed, { 0, 0, 70, 24 }, { 0, 0 }, { 10, 5, 41, 20 }, 15857816360741624590ull },
        { "averaged, moved origin", Draw::Halftone, { 0, 0, 48, 16 }, { 7, -3 }, {}, 8198403801240946484ull },
        { "keyed, moved origin", Draw::Keyed, { 0, 0, 48, 16 }, { -9, 2 }, {}, 2222259690781801055ull },
        { "averaged, one source pixel", Draw::Halftone, { 20, 5, 21, 6 }, { 0, 0 }, {}, 17442898378570237125ull },
        { "averaged, one source column", Draw::Halftone, { 20, 0, 21, 16 }, { 0, 0 }, {}, 17385857555291018245ull },
        { "averaged, shrunk past every edge", Draw::Halftone, { -50, -20, 110, 40 }, { 0, 0 }, {}, 6746930619626890714ull },
        { "averaged, clipped", Draw::Halftone, { 0, 0, 48, 16 }, { 0, 0 }, { 10, 5, 41, 20 }, 13215543240977158180ull },
    };
    MemoryCanvas strip(k_cell * k_cells, k_cell);
    draw_strip(strip.dc());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the strip DC's window origin so that logical source coordinates shift against the
        // bitmap. It is reset after the draw so that later cases start from (0, 0).
        SetWindowOrgEx(strip.dc(), c.source_origin.x, c.source_origin.y, nullptr);
        MemoryCanvas canvas(k_target_width, k_target_height, RGB(9, 99, 199));
        SetStretchBltMode(canvas.dc(), c.draw == Draw::Halftone ? HALFTONE : COLORONCOLOR);
        // An empty clip rectangle, with right not past left, means the case uses no clip.
        if (c.clip.right > c.clip.left)
            IntersectClipRect(canvas.dc(), c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        // Each case maps its span onto the same 70 x 24 target area at (2, 3). For example, -5 to
        // 53 is 58 wide, reaching 5 pixels past each side of the 48-pixel strip.
        const int width = c.span.right - c.span.left;
        const int height = c.span.bottom - c.span.top;
        const BOOL drawn = c.draw == Draw::Keyed
            ? TransparentBlt(canvas.dc(), 2, 3, 70, 24, strip.dc(), c.span.left, c.span.top, width, height, key)
            : StretchBlt(canvas.dc(), 2, 3, 70, 24, strip.dc(), c.span.left, c.span.top, width, height, SRCCOPY);
        SetWindowOrgEx(strip.dc(), 0, 0, nullptr);
        EXPECT_TRUE(drawn);
        PixelHash hash;
        for (int y = 0; y < k_target_height; ++y)
            for (int x = 0; x < k_target_width; ++x)
                hash.add(GetPixel(canvas.dc(), x, y));
        EXPECT_EQ(hash.value(), c.expected);
    }
}

TEST(BlitTest, GradientEndRowsAreTheVertexColours)
{
    struct Case {
        ULONG mode;
        int width;
        int height;
    };
    // A vertical gradient of 37 rows and a horizontal one of 255 columns, each one pixel inside a
    // canvas 2 pixels larger.
    for (const Case c : { Case { GRADIENT_FILL_RECT_V, 3, 37 }, Case { GRADIENT_FILL_RECT_H, 255, 2 } }) {
        SCOPED_TRACE(c.mode);
        MemoryCanvas canvas(c.width + 2, c.height + 2);
        // Vertex colours have 16 bits per channel. Their high bytes are the 8-bit colours expected
        // at the start (0x12, 0xFF, 0x00) and at the end (0xC8, 0x01, 0x7F).
        TRIVERTEX vertices[2] = { { 1, 1, 0x1280, 0xFF00, 0x0000, 0 },
                                  { 1 + c.width, 1 + c.height, 0xC8FF, 0x0100, 0x7F7F, 0 } };
        GRADIENT_RECT mesh { 0, 1 };
        ASSERT_TRUE(GradientFill(canvas.dc(), vertices, 2, &mesh, 1, c.mode));
        // The gradient varies along y for _V and along x for _H, so that axis's length is the
        // number of steps.
        const int steps = c.mode == GRADIENT_FILL_RECT_V ? c.height : c.width;
        const std::vector<std::string> expected
            = test_support::oracle_lines("trivertex_gradient_steps.py", { "4736,65280,0", "51455,256,32639", std::to_string(steps) });
        ASSERT_EQ(int(expected.size()), steps);
        for (int i = 0; i < steps; ++i) {
            // Samples the line one pixel in from the edge, along the gradient's axis.
            const int x = c.mode == GRADIENT_FILL_RECT_V ? 1 : 1 + i;
            const int y = c.mode == GRADIENT_FILL_RECT_V ? 1 + i : 1;
            const COLORREF pixel = GetPixel(canvas.dc(), x, y);
            std::ostringstream line;
            line << int(GetRValue(pixel)) << ' ' << int(GetGValue(pixel)) << ' ' << int(GetBValue(pixel));
            EXPECT_EQ(line.str(), expected[i]) << i;
        }
        EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(0x12, 0xFF, 0x00));
        // (width, height) is the last pixel filled, one before the second vertex's corner.
        EXPECT_EQ(GetPixel(canvas.dc(), c.width, c.height), RGB(0xC8, 0x01, 0x7F));
        // Right and bottom edges are exclusive.
        EXPECT_EQ(GetPixel(canvas.dc(), c.width + 1, c.height + 1), white);
    }
}

} // namespace blit_test
} // namespace
