/*
 * Exercises the GDI and DC wrappers on memory DCs: handle maps that return an owning wrapper or a
 * temporary per thread, ownership under Attach, Detach and destruction, the typed results of
 * SelectObject, and the drawing helpers FillSolidRect, Draw3dRect and the text members, checked
 * pixel by pixel. MemoryCanvas gives each drawing test a DC with a white 32-bit bitmap selected
 * and puts the DC's previous bitmap back when it goes. Temporary wrappers stay in maps of the
 * thread that made them until platform::mfc::delete_temp_maps clears them; the canvas clears them
 * on destruction and several tests do so themselves.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/mfc.h"

namespace {

/// A memory DC holding a white bitmap of the given size.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height)
    {
        EXPECT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        // The bitmap is created without initial bits; the white fill below gives every pixel probe
        // a known background to compare against.
        EXPECT_TRUE(m_bitmap.CreateBitmap(width, height, 1, 32, nullptr));
        m_old = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    ~MemoryCanvas()
    {
        // Deselecting comes first because m_bitmap, declared after m_dc, is destroyed before it,
        // and GDI does not delete an object still selected into a DC. Clearing the maps then frees
        // any temporary wrappers made on this thread, m_old included if it is one.
        m_dc.SelectObject(m_old);
        platform::mfc::delete_temp_maps();
    }
    CDC& dc() { return m_dc; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

TEST(GdiWrappersTest, FromHandleGivesTheOwnerOrOneTemporaryPerThread)
{
    CPen owned;
    // Made through the wrapper, the pen is registered as its handle's owner, so both lookups
    // return this object.
    ASSERT_TRUE(owned.CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    EXPECT_EQ(CGdiObject::FromHandle(owned.m_hObject), &owned);
    EXPECT_EQ(CPen::FromHandle(owned), &owned);

    // A raw brush has no owner; its first lookup makes a temporary that every later lookup on this
    // thread returns, and a brush handle asked for as a pen gives nullptr.
    HBRUSH unowned = ::CreateSolidBrush(RGB(4, 5, 6));
    CBrush* temporary = CBrush::FromHandle(unowned);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hObject, unowned);
    // The temporary has the class of the handle's kind, whichever FromHandle made it.
    EXPECT_EQ(CGdiObject::FromHandle(unowned), temporary);
    EXPECT_TRUE(temporary->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_EQ(CPen::FromHandle(reinterpret_cast<HPEN>(unowned)), nullptr);
    EXPECT_EQ(CGdiObject::FromHandle(nullptr), nullptr);

    // Another thread has its own maps: it sees no owner here and makes its own temporary,
    // and clearing its maps leaves ours alone.
    CGdiObject* other_owned = nullptr;
    CGdiObject* other_temporary = nullptr;
    // The thread is joined before the checks; its temporary was freed by its own clearing, so
    // other_temporary is only compared to nullptr.
    std::thread([&] {
        other_owned = CGdiObject::FromHandle(owned.m_hObject);
        other_temporary = CGdiObject::FromHandle(unowned);
        platform::mfc::delete_temp_maps();
    }).join();
    EXPECT_NE(other_owned, &owned);
    EXPECT_NE(other_temporary, nullptr);
    EXPECT_EQ(CGdiObject::FromHandle(unowned), temporary);

    // Clearing deletes the wrappers, never the handles they wrap.
    platform::mfc::delete_temp_maps();
    EXPECT_EQ(::GetObjectType(unowned), OBJ_BRUSH);
    EXPECT_EQ(CGdiObject::FromHandle(owned.m_hObject), &owned);

    // So does a thread that ends without clearing.
    std::thread([&] { CBrush::FromHandle(unowned); }).join();
    EXPECT_EQ(::GetObjectType(unowned), OBJ_BRUSH);
    EXPECT_TRUE(::DeleteObject(unowned));
}

TEST(GdiWrappersTest, OwnershipFollowsAttachDetachAndDestruction)
{
    HPEN handle = ::CreatePen(PS_DASH, 3, RGB(9, 8, 7));
    {
        CPen pen;
        // Attach takes ownership of a handle made outside the wrapper; Detach hands it back and
        // empties the wrapper, so the closing brace leaves the pen alive.
        ASSERT_TRUE(pen.Attach(handle));
        LOGPEN log {};
        ASSERT_EQ(pen.GetLogPen(&log), static_cast<int>(sizeof(LOGPEN)));
        EXPECT_EQ(log.lopnStyle, static_cast<UINT>(PS_DASH));
        EXPECT_EQ(log.lopnColor, RGB(9, 8, 7));
        EXPECT_EQ(pen.Detach(), handle);
        EXPECT_EQ(pen.GetSafeHandle(), nullptr);
    }
    // Detached, the pen outlived its wrapper; attached, it dies with it.
    ASSERT_EQ(::GetObjectType(handle), OBJ_PEN);
    {
        CPen pen;
        pen.Attach(handle);
    }
    EXPECT_EQ(::GetObjectType(handle), 0u);

    CGdiObject stock;
    ASSERT_TRUE(stock.CreateStockObject(BLACK_BRUSH));
    EXPECT_EQ(stock.GetObjectType(), OBJ_BRUSH);
}

TEST(GdiWrappersTest, DeletingASelectedObjectFailsAndKeepsIt)
{
    MemoryCanvas canvas(4, 4);
    CBrush brush;
    ASSERT_TRUE(brush.CreateSolidBrush(RGB(0, 128, 0)));
    CBrush* old = canvas.dc().SelectObject(&brush);
    ASSERT_NE(old, nullptr);

    // GDI will not delete an object selected into a DC; the failed call leaves the wrapper its
    // handle, and the DC still reports it as the current brush.
    EXPECT_FALSE(brush.DeleteObject());
    EXPECT_NE(brush.GetSafeHandle(), nullptr);
    EXPECT_EQ(canvas.dc().GetCurrentBrush(), &brush);
    // The brush still paints.
    EXPECT_TRUE(canvas.dc().PatBlt(0, 0, 2, 2, PATCOPY));
    EXPECT_EQ(canvas.dc().GetPixel(1, 1), RGB(0, 128, 0));

    EXPECT_EQ(canvas.dc().SelectObject(old), &brush);
    EXPECT_TRUE(brush.DeleteObject());
    EXPECT_EQ(brush.GetSafeHandle(), nullptr);

    // A wrapper destroyed while its pen is selected leaves the pen alive and unmapped.
    HGDIOBJ selected = nullptr;
    {
        CPen pen;
        ASSERT_TRUE(pen.CreatePen(PS_SOLID, 1, RGB(1, 1, 1)));
        selected = pen.m_hObject;
        canvas.dc().SelectObject(&pen);
    }
    // The destroyed wrapper left its pen selected and alive; the lookup finds no owner and makes a
    // temporary typed as a pen. Selecting the stock pen first lets the final DeleteObject succeed.
    CGdiObject* wrapper = CGdiObject::FromHandle(selected);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetObjectType(), OBJ_PEN);
    canvas.dc().SelectStockObject(BLACK_PEN);
    EXPECT_TRUE(::DeleteObject(selected));
}

TEST(GdiWrappersTest, SelectObjectReturnsTheWrapperOfThePreviousObject)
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
    EXPECT_EQ(dc.SelectObject(original), &red);
    // SelectStockObject returns a CGdiObject pointer, and for that type the registered owner black
    // is the answer; the white pen it displaces has no owner, so the next call yields a temporary
    // of class CPen.
    EXPECT_EQ(dc.SelectStockObject(WHITE_PEN), &black);
    CGdiObject* white = dc.SelectStockObject(BLACK_PEN);
    ASSERT_NE(white, nullptr);
    EXPECT_TRUE(white->IsKindOf(RUNTIME_CLASS(CPen)));
    // -5 is no stock object index, and the call returns nullptr.
    EXPECT_EQ(dc.SelectStockObject(-5), nullptr);

    // A region becomes the clip region.
    CRgn clip;
    ASSERT_TRUE(clip.CreateRectRgn(1, 1, 3, 3));
    CGdiObject& as_object = clip;
    // Passed as a plain CGdiObject the region yields nullptr, while the CRgn overload returns the
    // region type, SIMPLEREGION for one rectangle; the clip box then equals the region, (1, 1) to
    // (3, 3).
    EXPECT_EQ(dc.SelectObject(&as_object), nullptr);
    EXPECT_EQ(dc.SelectObject(&clip), SIMPLEREGION);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(1, 1, 3, 3));
}

TEST(GdiWrappersTest, FillSolidRectFillsAndSetsTheBackgroundColour)
{
    MemoryCanvas canvas(6, 6);
    CDC& dc = canvas.dc();
    dc.SetBkColor(RGB(1, 1, 1));
    // The fill covers x 1 to 3 and y 2 to 4, right and bottom edges exclusive, and leaves the fill
    // colour as the DC's background colour, as the next check expects.
    dc.FillSolidRect(CRect(1, 2, 4, 5), RGB(10, 20, 30));
    EXPECT_EQ(dc.GetBkColor(), RGB(10, 20, 30));

    struct Probe {
        int x, y;
        COLORREF color;
    };
    const COLORREF white = RGB(255, 255, 255);
    // (3, 4) is the last pixel inside; (4, 4) and (3, 5) lie just past the exclusive edges, (0, 2)
    // and (1, 1) just before the start.
    const Probe probes[] = {
        {1, 2, RGB(10, 20, 30)}, {3, 4, RGB(10, 20, 30)}, {0, 2, white}, {4, 4, white}, {3, 5, white}, {1, 1, white},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(dc.GetPixel(p.x, p.y), p.color) << p.x << "," << p.y;

    // Logical coordinates: the fill moves with the viewport origin.
    dc.SetViewportOrg(2, 0);
    // With the viewport origin at (2, 0), logical (0, 0) is device pixel (2, 0): GetPixel with
    // that origin reads it back as blue, and once the origin is reset device (2, 0) is blue and
    // device (0, 0) is still white.
    dc.FillSolidRect(0, 0, 1, 1, RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255));
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(dc.GetPixel(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(0, 0), white);
}

TEST(GdiWrappersTest, Draw3dRectGivesTheSharedCornersToTheBottomRightColour)
{
    MemoryCanvas canvas(8, 8);
    CDC& dc = canvas.dc();
    const COLORREF light = RGB(200, 200, 200);
    const COLORREF dark = RGB(50, 50, 50);
    const COLORREF white = RGB(255, 255, 255);
    // CRect(1, 1, 6, 5) covers x 1 to 5 and y 1 to 4. The light colour draws the top row up to x 4
    // and the left column down to y 3; the dark colour draws the right column x 5, y 1 to 4, and
    // the bottom row y 4, x 1 to 5, so both shared corners, (5, 1) and (1, 4), are dark.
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

TEST(GdiWrappersTest, DcWrappersOwnOrBorrowTheirHandle)
{
    HDC handle = nullptr;
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        handle = dc.m_hDC;
        // A DC made through the wrapper is both its output and attribute DC, and the wrapper is
        // the handle's registered owner.
        EXPECT_EQ(dc.m_hAttribDC, handle);
        EXPECT_FALSE(dc.IsPrinting());
        EXPECT_EQ(CDC::FromHandle(handle), &dc);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), ::GetDeviceCaps(handle, LOGPIXELSY));
    }
    // The owner deleted its DC.
    EXPECT_EQ(::GetObjectType(handle), 0u);

    // A raw DC gets a temporary wrapper; clearing the maps deletes the wrapper and leaves the DC,
    // still an OBJ_MEMDC.
    handle = ::CreateCompatibleDC(nullptr);
    CDC* temporary = CDC::FromHandle(handle);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetSafeHdc(), handle);
    EXPECT_EQ(CDC::FromHandle(handle), temporary);
    platform::mfc::delete_temp_maps();
    EXPECT_EQ(::GetObjectType(handle), OBJ_MEMDC);

    CDC borrowed;
    ASSERT_TRUE(borrowed.Attach(handle));
    // SaveDC keeps the MM_TEXT state so RestoreDC can undo the scaling below; SetViewportExt
    // returns the previous extent, (1, 1) right after the switch to MM_ANISOTROPIC.
    const int saved = borrowed.SaveDC();
    borrowed.SetMapMode(MM_ANISOTROPIC);
    borrowed.SetWindowExt(1, 1);
    EXPECT_EQ(borrowed.SetViewportExt(2, 2), CSize(1, 1));
    CRect rect(1, 2, 3, 4);
    // Window extent 1 against viewport extent 2 doubles each coordinate: (1, 2, 3, 4) becomes (2,
    // 4, 6, 8), and DPtoLP halves it back.
    borrowed.LPtoDP(&rect);
    EXPECT_EQ(rect, CRect(2, 4, 6, 8));
    borrowed.DPtoLP(&rect);
    EXPECT_EQ(rect, CRect(1, 2, 3, 4));
    EXPECT_TRUE(borrowed.RestoreDC(saved));
    EXPECT_EQ(borrowed.GetMapMode(), MM_TEXT);
    // After Detach the handle has no owner, so FromHandle makes a new temporary; that is cleared
    // before the test deletes the DC itself.
    EXPECT_EQ(borrowed.Detach(), handle);
    EXPECT_NE(CDC::FromHandle(handle), &borrowed);
    platform::mfc::delete_temp_maps();
    EXPECT_TRUE(::DeleteDC(handle));
}

TEST(GdiWrappersTest, RegionsCombineAndAnswerHitTests)
{
    CRgn left, right, both;
    ASSERT_TRUE(left.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(right.CreateRectRgnIndirect(CRect(5, 0, 20, 10)));
    ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
    // Left, x 0 to 10, minus right, x 5 to 20, leaves the single rectangle x 0 to 5, y 0 to 10;
    // (5, 0) falls on its exclusive right edge.
    EXPECT_EQ(both.CombineRgn(&left, &right, RGN_DIFF), SIMPLEREGION);
    CRect box;
    EXPECT_EQ(both.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 5, 10));
    EXPECT_TRUE(both.PtInRegion(CPoint(4, 9)));
    EXPECT_FALSE(both.PtInRegion(5, 0));

    both.OffsetRgn(CPoint(5, 0));
    CRgn copy;
    ASSERT_TRUE(copy.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(copy.CopyRgn(&both), SIMPLEREGION);
    EXPECT_TRUE(copy.EqualRgn(&both));
    EXPECT_TRUE(copy.RectInRegion(CRect(9, 9, 12, 12)));
    EXPECT_FALSE(copy.EqualRgn(&left));
}

TEST(GdiWrappersTest, BitmapsReportWhatTheyWereCreatedWith)
{
    const BYTE bits[4] = {0x80, 0x00, 0x40, 0x00}; // two rows of one-bit pixels, padded to 16 bits
    CBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(2, 2, 1, 1, bits));
    BITMAP info {};
    ASSERT_EQ(mono.GetBitmap(&info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    BYTE read[4] = {};
    EXPECT_EQ(mono.GetBitmapBits(sizeof(read), read), sizeof(read));
    // Only the two leading bits of each row are pixels.
    EXPECT_EQ(read[0] & 0xC0, bits[0]);
    EXPECT_EQ(read[2] & 0xC0, bits[2]);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap color;
    ASSERT_TRUE(color.CreateCompatibleBitmap(&dc, 3, 1));
    ASSERT_EQ(color.GetBitmap(&info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 1);
}

TEST(GdiWrappersTest, PointFontsTakeTheirHeightFromTheDc)
{
    // 12 points at 96 dpi are 16 pixels; a DC drawing at twice the scale needs half the units.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    struct Case {
        const char* name;
        CDC* dc;
        int tenths;
        LONG height;
    };
    // A negative lfHeight asks for character height. 120 tenths: 12 * 96 / 72 = 16 pixels; 85
    // tenths: 8.5 * 96 / 72 = 11.33, rounded to 11; the scaled DC maps one logical unit to two
    // pixels, so 16 pixels become 8 units.
    const Case cases[] = {
        {"screen", nullptr, 120, -16},
        {"screen, rounded", nullptr, 85, -11},
        {"scaled DC", &dc, 120, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(c.tenths, "Sans", c.dc));
        LOGFONT log {};
        ASSERT_EQ(font.GetLogFont(&log), static_cast<int>(sizeof(LOGFONT)));
        EXPECT_EQ(log.lfHeight, c.height);
        EXPECT_EQ(log.lfCharSet, DEFAULT_CHARSET);
        EXPECT_STREQ(log.lfFaceName, "Sans");
    }

    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Sans"));
    // The previous font comes back as a wrapper, possibly a temporary, which the final
    // delete_temp_maps frees.
    CFont* old = dc.SelectObject(&font);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(dc.GetCurrentFont(), &font);
    EXPECT_EQ(dc.SelectObject(old), &font);
    platform::mfc::delete_temp_maps();
}

TEST(GdiWrappersTest, TextMembersUseTheWholeString)
{
    MemoryCanvas canvas(80, 30);
    CDC& dc = canvas.dc();
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, "Sans"));
    CFont* old = dc.SelectObject(&font);

    // The CString forms measure and draw the whole string.
    const CString text("Wide");
    SIZE expected {};
    // The reference extent comes straight from GDI for the same four characters, so each wrapper
    // overload must match it exactly; a null string with length -1 measures as an empty size.
    ASSERT_TRUE(::GetTextExtentPoint32(dc, "Wide", 4, &expected));
    EXPECT_GT(expected.cx, 0);
    EXPECT_EQ(dc.GetTextExtent(text), CSize(expected));
    EXPECT_EQ(dc.GetOutputTextExtent(text), CSize(expected));
    EXPECT_EQ(dc.GetTextExtent(nullptr, -1), CSize());
    CRect calculated(0, 0, 200, 0);
    // With DT_CALCRECT DrawText only measures: it returns the text height and sets calculated to
    // the text's extent, so its width must equal the measured width.
    EXPECT_GT(dc.DrawText(text, calculated, DT_CALCRECT | DT_SINGLELINE), 0);
    EXPECT_EQ(calculated.Width(), expected.cx);

    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    ASSERT_TRUE(dc.TextOut(0, 0, text));
    // In TRANSPARENT mode only the black glyphs are drawn, so counting non-white pixels over the
    // whole 80 by 30 canvas shows whether any text reached it.
    int dark = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            dark += dc.GetPixel(x, y) != RGB(255, 255, 255);
    EXPECT_GT(dark, 0);
    dc.SelectObject(old);
}

TEST(GdiWrappersTest, PensAndBrushesMadeByTheirConstructorsOrAnException)
{
    // The constructors create the GDI object at once, with no Create call; GetLogPen and
    // GetLogBrush read back what was passed, lopnWidth.x holding the pen width.
    CPen pen(PS_DASH, 3, RGB(10, 20, 30));
    LOGPEN logPen {};
    ASSERT_TRUE(pen.GetLogPen(&logPen));
    EXPECT_EQ(logPen.lopnStyle, UINT(PS_DASH));
    EXPECT_EQ(logPen.lopnWidth.x, 3);
    EXPECT_EQ(logPen.lopnColor, RGB(10, 20, 30));

    CBrush brush(RGB(200, 100, 50));
    LOGBRUSH logBrush {};
    ASSERT_TRUE(brush.GetLogBrush(&logBrush));
    EXPECT_EQ(logBrush.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(logBrush.lbColor, RGB(200, 100, 50));

    // A pen that cannot be made leaves its constructor as MFC's resource exception.
    bool thrown = false;
    try {
        CPen bad(8, 1, RGB(0, 0, 0)); // a style only extended pens know
    } catch (CResourceException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

} // namespace
