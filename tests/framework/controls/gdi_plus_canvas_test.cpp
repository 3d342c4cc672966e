/*
 * Tests GdiPlusCanvas by drawing onto a white 40 x 30, 32-bit memory DC and reading pixels back.
 * Canvas selects its bitmap into the DC and restores the previous object when destroyed. Each test
 * sets the pen colour and width, the fill and the current point on the canvas object, then checks
 * the drawn pixels. It checks a rounded rectangle's outline and fill (fill 0 leaves the inside
 * white), that LineTo draws in the pen width and moves the current point, and that a canvas on a
 * deleted DC records a non-Ok status while LineTo still updates the point.
 */
#include <gtest/gtest.h>

#include "framework/controls/gdi_plus_canvas.h"

namespace {
namespace gdi_plus_canvas_test {
namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF red = RGB(255, 0, 0);

/// A white 40 x 30 memory DC.
class Canvas {
public:
    Canvas()
    {
        EXPECT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(m_bitmap.CreateBitmap(40, 30, 1, 32, nullptr));
        m_old = ::SelectObject(m_dc, m_bitmap);
        m_dc.FillSolidRect(0, 0, 40, 30, white);
    }
    // Puts the old object back so the bitmap is no longer selected into the DC when the members
    // are destroyed.
    ~Canvas() { ::SelectObject(m_dc, m_old); }
    CDC* dc() { return &m_dc; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
};

TEST(GdiPlusCanvasTest, RoundRectIsFilledWithTheFillColourAndOutlinedWithThePen)
{
    // A fill of 0 leaves the inside at the canvas white, as the interior check expects.
    for (COLORREF fill : { red, COLORREF(0) }) {
        Canvas canvas;
        GdiPlusCanvas drawing(canvas.dc());
        drawing.m_crPen = blue;
        drawing.m_crFill = fill;
        drawing.DrawRoundRect(CRect(5, 5, 35, 25));
        EXPECT_EQ(drawing.m_nLastStatus, Gdiplus::Ok);
        // Straight edges lie on pixel centres: flat pen colour along them.
        EXPECT_EQ(canvas.dc()->GetPixel(20, 5), blue);
        EXPECT_EQ(canvas.dc()->GetPixel(35, 15), blue);
        EXPECT_EQ(canvas.dc()->GetPixel(20, 25), blue);
        EXPECT_EQ(canvas.dc()->GetPixel(5, 15), blue);
        EXPECT_EQ(canvas.dc()->GetPixel(20, 15), fill == 0 ? white : red);
        EXPECT_EQ(canvas.dc()->GetPixel(20, 3), white);
        // The corners are rounded: the box's corner pixel stays untouched.
        EXPECT_EQ(canvas.dc()->GetPixel(5, 5), white);
        EXPECT_EQ(canvas.dc()->GetPixel(35, 25), white);
    }
}

TEST(GdiPlusCanvasTest, LinesRunFromTheCurrentPointInThePenWidth)
{
    Canvas canvas;
    GdiPlusCanvas drawing(canvas.dc());
    drawing.m_crPen = blue;
    drawing.m_nPenWidth = 3;
    drawing.m_nX = 2;
    drawing.m_nY = 10;
    drawing.LineTo(30, 10);
    EXPECT_EQ(drawing.m_nX, 30);
    EXPECT_EQ(drawing.m_nY, 10);
    // A 3-pixel pen centred on y = 10 covers rows 9 to 11, while row 13 stays white.
    for (int y : { 9, 10, 11 })
        EXPECT_EQ(canvas.dc()->GetPixel(15, y), blue) << y;
    EXPECT_EQ(canvas.dc()->GetPixel(15, 13), white);
    // This segment starts at (30, 10), the point left by the previous call, so blue at (30, 15)
    // shows that the current point moved.
    drawing.LineTo(30, 20);
    EXPECT_EQ(canvas.dc()->GetPixel(30, 15), blue);
}

TEST(GdiPlusCanvasTest, FailuresAreRecordedAndDrawingGoesOn)
{
    CDC gone;
    ASSERT_TRUE(gone.CreateCompatibleDC(nullptr));
    // Detaches, deletes and reattaches the DC so that the CDC holds a dead handle. It is detached
    // again at the end so the CDC destructor does not delete the handle a second time.
    const HDC handle = gone.Detach();
    ::DeleteDC(handle);
    gone.Attach(handle);
    GdiPlusCanvas drawing(&gone);
    EXPECT_NE(drawing.m_nLastStatus, Gdiplus::Ok);
    drawing.LineTo(5, 5);
    EXPECT_EQ(drawing.m_nX, 5);
    gone.Detach();
}

} // namespace

} // namespace gdi_plus_canvas_test
} // namespace
