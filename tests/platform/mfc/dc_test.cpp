/*
 * Checks the CDC wrapper on a MemoryCanvas bitmap DC, which starts white. The tests cover which
 * wrapper SelectObject and SelectStockObject hand back for the previous object, the exact pixels
 * FillSolidRect and Draw3dRect paint, when a CDC deletes its DC (owned after CreateCompatibleDC,
 * left alone after Attach and Detach or when only a FromHandle temporary wraps it), and that the
 * CString text members measure and draw the whole string.
 */
#include <gtest/gtest.h>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/mfc.h"
#include "tests/platform/mfc/memory_canvas.h"

namespace {
namespace dc_test {
namespace {

TEST(DcTest, SelectObjectReturnsTheWrapperOfThePreviousObject)
{
    MemoryCanvas canvas(4, 4);
    CDC& dc = canvas.dc();
    CPen red;
    ASSERT_TRUE(red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));

    // The stock black pen of a new DC comes back as a CPen, even while a plain CGdiObject on
    // this thread owns it; as a CGdiObject it is that owner.
    CGdiObject black;
    ASSERT_TRUE(black.CreateStockObject(BLACK_PEN));
    CPen* original = dc.SelectObject(&red);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->m_hObject, black.m_hObject);
    // Selecting the original back returns the wrapper that owns the red pen's handle, not a new
    // one.
    EXPECT_EQ(dc.SelectObject(original), &red);
    // SelectStockObject returns a CGdiObject pointer, so the previous pen is found as its owner,
    // black.
    EXPECT_EQ(dc.SelectStockObject(WHITE_PEN), &black);
    CGdiObject* white = dc.SelectStockObject(BLACK_PEN);
    ASSERT_NE(white, nullptr);
    // No object owns the white stock pen, so the wrapper returned for it is made on the fly with
    // the CPen class.
    EXPECT_TRUE(white->IsKindOf(RUNTIME_CLASS(CPen)));
    // -5 is no stock object index, so nothing is selected and null comes back.
    EXPECT_EQ(dc.SelectStockObject(-5), nullptr);

    // A region becomes the clip region.
    CRgn clip;
    ASSERT_TRUE(clip.CreateRectRgn(1, 1, 3, 3));
    CGdiObject& as_object = clip;
    // Through the CGdiObject overload a region gives no previous object, because selecting a
    // region yields a region type, not a handle.
    EXPECT_EQ(dc.SelectObject(&as_object), nullptr);
    EXPECT_EQ(dc.SelectObject(&clip), SIMPLEREGION);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(1, 1, 3, 3));
}

TEST(DcTest, FillSolidRectFillsAndSetsTheBackgroundColour)
{
    MemoryCanvas canvas(6, 6);
    CDC& dc = canvas.dc();
    // A different background colour is set first so the check below shows FillSolidRect replaced
    // it.
    dc.SetBkColor(RGB(1, 1, 1));
    dc.FillSolidRect(CRect(1, 2, 4, 5), RGB(10, 20, 30));
    EXPECT_EQ(dc.GetBkColor(), RGB(10, 20, 30));

    struct Probe {
        int x, y;
        COLORREF color;
    };
    const COLORREF white = RGB(255, 255, 255);
    // Right and bottom edges are exclusive: (3,4) is filled while (4,4) and (3,5) are not.
    const Probe probes[] = {
        {1, 2, RGB(10, 20, 30)}, {3, 4, RGB(10, 20, 30)}, {0, 2, white}, {4, 4, white}, {3, 5, white}, {1, 1, white},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(dc.GetPixel(p.x, p.y), p.color) << p.x << "," << p.y;

    // Logical coordinates: the fill moves with the viewport origin.
    dc.SetViewportOrg(2, 0);
    dc.FillSolidRect(0, 0, 1, 1, RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255));
    dc.SetViewportOrg(0, 0);
    // With the viewport origin at 2, logical point (0,0) was device pixel (2,0).
    EXPECT_EQ(dc.GetPixel(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(0, 0), white);
}

TEST(DcTest, Draw3dRectGivesTheSharedCornersToTheBottomRightColour)
{
    MemoryCanvas canvas(8, 8);
    CDC& dc = canvas.dc();
    const COLORREF light = RGB(200, 200, 200);
    const COLORREF dark = RGB(50, 50, 50);
    const COLORREF white = RGB(255, 255, 255);
    // The frame covers x 1 to 5 and y 1 to 4, so the right edge is column 5 and the bottom edge
    // row 4.
    dc.Draw3dRect(CRect(1, 1, 6, 5), light, dark);

    struct Probe {
        int x, y;
        COLORREF color;
    };
    const Probe probes[] = {
        {1, 1, light}, {4, 1, light}, {1, 3, light}, // top and left edges
        {5, 1, dark},                                // top-right corner
        {1, 4, dark},                                // bottom-left corner
        {5, 4, dark},  {5, 2, dark},  {3, 4, dark},  // right and bottom edges
        {3, 2, white}, {4, 3, white},                // inside stays
        {6, 1, white}, {1, 5, white}, {0, 0, white}, // outside stays
    };
    for (const Probe& p : probes)
        EXPECT_EQ(dc.GetPixel(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST(DcTest, DcWrappersOwnOrBorrowTheirHandle)
{
    HDC handle = nullptr;
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        handle = dc.m_hDC;
        // For a DC not used for printing, the attribute DC is the output DC itself.
        EXPECT_EQ(dc.m_hAttribDC, handle);
        EXPECT_FALSE(dc.IsPrinting());
        // FromHandle finds the wrapper that owns the handle rather than making a temporary one.
        EXPECT_EQ(CDC::FromHandle(handle), &dc);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), ::GetDeviceCaps(handle, LOGPIXELSY));
    }
    // The owner deleted its DC.
    EXPECT_EQ(::GetObjectType(handle), 0u);

    handle = ::CreateCompatibleDC(nullptr);
    CDC* temporary = CDC::FromHandle(handle);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetSafeHdc(), handle);
    // The same temporary wrapper is returned for the handle until the temporary maps are deleted.
    EXPECT_EQ(CDC::FromHandle(handle), temporary);
    platform::mfc::delete_temp_maps();
    // Deleting the temporary maps frees their wrappers but leaves the DC they wrapped.
    EXPECT_EQ(::GetObjectType(handle), OBJ_MEMDC);

    CDC borrowed;
    ASSERT_TRUE(borrowed.Attach(handle));
    // Saving first lets RestoreDC undo the mapping changes, which the MM_TEXT check below proves.
    const int saved = borrowed.SaveDC();
    borrowed.SetMapMode(MM_ANISOTROPIC);
    borrowed.SetWindowExt(1, 1);
    // SetViewportExt returns the previous extent, 1 by 1 here.
    EXPECT_EQ(borrowed.SetViewportExt(2, 2), CSize(1, 1));
    CRect rect(1, 2, 3, 4);
    borrowed.LPtoDP(&rect);
    // A window extent of 1 against a viewport extent of 2 scales by 2: (1,2,3,4) becomes
    // (2,4,6,8).
    EXPECT_EQ(rect, CRect(2, 4, 6, 8));
    borrowed.DPtoLP(&rect);
    EXPECT_EQ(rect, CRect(1, 2, 3, 4));
    EXPECT_TRUE(borrowed.RestoreDC(saved));
    EXPECT_EQ(borrowed.GetMapMode(), MM_TEXT);
    // Detach hands back the handle so the destructor of borrowed will not delete the DC, which
    // DeleteDC below needs.
    EXPECT_EQ(borrowed.Detach(), handle);
    // After Detach the handle has no owner, so FromHandle gives a temporary wrapper instead.
    EXPECT_NE(CDC::FromHandle(handle), &borrowed);
    platform::mfc::delete_temp_maps();
    EXPECT_TRUE(::DeleteDC(handle));
}

TEST(DcTest, TextMembersUseTheWholeString)
{
    MemoryCanvas canvas(80, 30);
    CDC& dc = canvas.dc();
    CFont font;
    // The size is in tenths of a point, so 120 asks for 12 points.
    ASSERT_TRUE(font.CreatePointFont(120, "Sans"));
    CFont* old = dc.SelectObject(&font);

    // The CString forms measure and draw the whole string.
    const CString text("Wide");
    SIZE expected {};
    ASSERT_TRUE(::GetTextExtentPoint32(dc, "Wide", 4, &expected));
    EXPECT_GT(expected.cx, 0);
    EXPECT_EQ(dc.GetTextExtent(text), CSize(expected));
    EXPECT_EQ(dc.GetOutputTextExtent(text), CSize(expected));
    // A null string with length -1 measures as an empty size.
    EXPECT_EQ(dc.GetTextExtent(nullptr, -1), CSize());
    CRect calculated(0, 0, 200, 0);
    // DT_CALCRECT only measures, widening the rectangle to fit the text without drawing.
    EXPECT_GT(dc.DrawText(text, calculated, DT_CALCRECT | DT_SINGLELINE), 0);
    EXPECT_EQ(calculated.Width(), expected.cx);

    dc.SetTextColor(RGB(0, 0, 0));
    // A transparent background leaves every pixel but the glyphs white, so any non-white pixel
    // counted below comes from the text.
    dc.SetBkMode(TRANSPARENT);
    ASSERT_TRUE(dc.TextOut(0, 0, text));
    int dark = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            dark += dc.GetPixel(x, y) != RGB(255, 255, 255);
    EXPECT_GT(dark, 0);
    dc.SelectObject(old);
}

} // namespace

} // namespace dc_test
} // namespace
