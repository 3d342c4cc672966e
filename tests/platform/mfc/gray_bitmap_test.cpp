/*
 * Checks that AfxDrawGrayBitmap embosses a source bitmap onto a device context. Every key-coloured
 * or white source pixel becomes the background colour, and each black pixel is drawn in the
 * button-shadow system colour. One pixel down and to the right of each black pixel it draws the
 * 3D-highlight colour, and shadow wins where the two overlap. Each test paints a small 32-bpp
 * source through a memory DC, draws it onto a MemoryCanvas and probes single pixels.
 */
#include <gtest/gtest.h>

#include "platform/mfc/gray_bitmap.h"
#include "platform/mfc/mfc.h"
#include "tests/platform/mfc/memory_canvas.h"

namespace {
namespace gray_bitmap_test {
namespace {

// The colour the probes expect to turn into the background, as opposed to white and black.
constexpr COLORREF kKey = RGB(128, 0, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBackground = RGB(10, 200, 30);

// A 4 x 3 source: key colour everywhere except a white pixel at (1, 0) and black ones at (0, 1)
// and (2, 1).
void PaintSource(CBitmap& bitmap)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateBitmap(4, 3, 1, 32, nullptr));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    // The whole 4 x 3 area is filled with the key colour first, so that only the three set pixels
    // differ from it.
    dc.FillSolidRect(0, 0, 4, 3, kKey);
    dc.SetPixelV(1, 0, kWhite);
    dc.SetPixelV(0, 1, kBlack);
    dc.SetPixelV(2, 1, kBlack);
    // The bitmap is selected out again so that AfxDrawGrayBitmap can select it into its own DC.
    dc.SelectObject(pOld);
}

TEST(GrayBitmapTest, EmbossesTheShapeOnTheBackground)
{
    CBitmap source;
    PaintSource(source);
    MemoryCanvas canvas(10, 10);
    CDC& dc = canvas.dc();
    // The canvas is filled white so that pixels the call leaves alone can be told apart from the
    // green background it paints.
    dc.FillSolidRect(0, 0, 10, 10, kWhite);

    AfxDrawGrayBitmap(&dc, 2, 3, source, kBackground);

    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF hilight = ::GetSysColor(COLOR_3DHILIGHT);
    // If both system colours were equal, the shadow and highlight probes could not tell the two
    // apart.
    ASSERT_NE(shadow, hilight);
    struct Probe {
        int x, y;
        COLORREF expected;
        const char* what;
    };
    // The source is drawn at (2, 3), so source pixel (x, y) lands at (2 + x, 3 + y). The black
    // pixel at (0, 1) gives shadow at (2, 4) and highlight at (3, 5). The one at (2, 1) gives
    // shadow at (4, 4) and highlight at (5, 5). The bitmap covers columns 2 to 5, so (1, 3) and
    // (6, 3) stay white.
    const Probe probes[] = {
        {2 + 3, 3 + 0, kBackground, "key colour becomes background"},
        {2 + 1, 3 + 0, kBackground, "white is not part of the shape"},
        {2 + 0, 3 + 1, shadow, "black pixel in shadow"},
        {2 + 2, 3 + 1, shadow, "second black pixel in shadow"},
        {2 + 1, 3 + 2, hilight, "highlight one pixel down and right"},
        {2 + 3, 3 + 2, hilight, "second highlight"},
        {2 + 3, 3 + 1, kBackground, "right of the shape"},
        {1, 3, kWhite, "outside the bitmap's area"},
        {6, 3, kWhite, "outside to the right"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(dc.GetPixel(p.x, p.y), p.expected) << p.what;
}

TEST(GrayBitmapTest, ShadowCoversTheHighlightWhereTheyOverlap)
{
    // Two black pixels on a diagonal: the second's shadow lands on the first's highlight.
    CBitmap source;
    CDC src;
    ASSERT_TRUE(src.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(source.CreateBitmap(2, 2, 1, 32, nullptr));
    CBitmap* pOld = src.SelectObject(&source);
    src.FillSolidRect(0, 0, 2, 2, kKey);
    src.SetPixelV(0, 0, kBlack);
    src.SetPixelV(1, 1, kBlack);
    src.SelectObject(pOld);

    MemoryCanvas canvas(4, 4);
    AfxDrawGrayBitmap(&canvas.dc(), 0, 0, source, kBackground);
    // (1, 1) is both the second pixel's shadow and the first pixel's highlight, so it must come
    // out as shadow. The highlight of (1, 1) at (2, 2) lies one pixel past the 2 x 2 source, and
    // the 4 x 4 canvas leaves room for it.
    EXPECT_EQ(canvas.dc().GetPixel(1, 1), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.dc().GetPixel(2, 2), ::GetSysColor(COLOR_3DHILIGHT));
}

} // namespace

} // namespace gray_bitmap_test
} // namespace
