/*
 * Checks the GDI wrapper classes against real GDI handles: how FromHandle maps a handle to its
 * owning wrapper or to a temporary kept per thread, how Attach, Detach and destruction decide
 * whether a handle outlives its wrapper, and what deleting a selected object does. Other tests
 * cover region arithmetic, bitmap and font attributes, and constructors that throw on failure. The
 * MemoryCanvas used for drawing comes from the included header. Temporary wrappers live in maps of
 * the thread that made them until platform::mfc::delete_temp_maps clears that thread's maps.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/mfc.h"
#include "tests/platform/mfc/memory_canvas.h"

namespace {
namespace gdi_object_test {
namespace {

TEST(GdiObjectTest, FromHandleGivesTheOwnerOrOneTemporaryPerThread)
{
    CPen owned;
    // Creating the pen through the wrapper registers the wrapper as the handle's owner, so the
    // base-class and the typed FromHandle both return this very object.
    ASSERT_TRUE(owned.CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    EXPECT_EQ(CGdiObject::FromHandle(owned.m_hObject), &owned);
    EXPECT_EQ(CPen::FromHandle(owned), &owned);

    // A handle made by raw GDI has no owner; the first FromHandle wraps it in a temporary, and
    // later lookups on this thread return that same temporary.
    HBRUSH unowned = ::CreateSolidBrush(RGB(4, 5, 6));
    CBrush* temporary = CBrush::FromHandle(unowned);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hObject, unowned);
    // The temporary has the class of the handle's kind, whichever FromHandle made it.
    EXPECT_EQ(CGdiObject::FromHandle(unowned), temporary);
    EXPECT_TRUE(temporary->IsKindOf(RUNTIME_CLASS(CBrush)));
    // The typed lookup checks the handle's kind: a brush handle asked for as a pen gives nullptr
    // rather than a wrapper of the wrong class, and a null handle gives nullptr too.
    EXPECT_EQ(CPen::FromHandle(reinterpret_cast<HPEN>(unowned)), nullptr);
    EXPECT_EQ(CGdiObject::FromHandle(nullptr), nullptr);

    // Another thread has its own maps: it sees no owner here and makes its own temporary,
    // and clearing its maps leaves ours alone.
    CGdiObject* other_owned = nullptr;
    CGdiObject* other_temporary = nullptr;
    // The thread is joined before the checks, so both pointers are set by then; other_temporary
    // was freed by that thread's own clearing, so it is only compared and never used.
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
    // Neither clearing nor the ended thread deleted the brush, so the test deletes it itself and
    // expects that to succeed.
    EXPECT_EQ(::GetObjectType(unowned), OBJ_BRUSH);
    EXPECT_TRUE(::DeleteObject(unowned));
}

TEST(GdiObjectTest, OwnershipFollowsAttachDetachAndDestruction)
{
    HPEN handle = ::CreatePen(PS_DASH, 3, RGB(9, 8, 7));
    {
        CPen pen;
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
        // This time the pen is still attached at the closing brace, so the wrapper's destructor
        // deletes it and GetObjectType reports 0.
        pen.Attach(handle);
    }
    EXPECT_EQ(::GetObjectType(handle), 0u);

    CGdiObject stock;
    ASSERT_TRUE(stock.CreateStockObject(BLACK_BRUSH));
    EXPECT_EQ(stock.GetObjectType(), OBJ_BRUSH);
}

TEST(GdiObjectTest, DeletingASelectedObjectFailsAndKeepsIt)
{
    MemoryCanvas canvas(4, 4);
    CBrush brush;
    ASSERT_TRUE(brush.CreateSolidBrush(RGB(0, 128, 0)));
    CBrush* old = canvas.dc().SelectObject(&brush);
    ASSERT_NE(old, nullptr);

    // GDI refuses to delete an object selected into a DC; after the failed call the wrapper keeps
    // its handle and stays the DC's current brush.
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
    // The pen outlived its wrapper because it was still selected; the lookup finds no owner and
    // makes a temporary typed from the handle. The stock pen goes in first so the final
    // DeleteObject can succeed.
    CGdiObject* wrapper = CGdiObject::FromHandle(selected);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetObjectType(), OBJ_PEN);
    canvas.dc().SelectStockObject(BLACK_PEN);
    EXPECT_TRUE(::DeleteObject(selected));
}

TEST(GdiObjectTest, RegionsCombineAndAnswerHitTests)
{
    CRgn left, right, both;
    ASSERT_TRUE(left.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(right.CreateRectRgnIndirect(CRect(5, 0, 20, 10)));
    ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
    // left spans x 0 to 10 and right x 5 to 20, so RGN_DIFF leaves one rectangle, x 0 to 5, hence
    // SIMPLEREGION. Right and bottom edges are exclusive, so (4, 9) is inside and (5, 0) is not.
    EXPECT_EQ(both.CombineRgn(&left, &right, RGN_DIFF), SIMPLEREGION);
    CRect box;
    EXPECT_EQ(both.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 5, 10));
    EXPECT_TRUE(both.PtInRegion(CPoint(4, 9)));
    EXPECT_FALSE(both.PtInRegion(5, 0));

    // Moved 5 to the right the region spans x 5 to 10; the rectangle (9, 9, 12, 12) shares the
    // pixel (9, 9) with it, and left, spanning x 0 to 10, is not equal.
    both.OffsetRgn(CPoint(5, 0));
    CRgn copy;
    ASSERT_TRUE(copy.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(copy.CopyRgn(&both), SIMPLEREGION);
    EXPECT_TRUE(copy.EqualRgn(&both));
    EXPECT_TRUE(copy.RectInRegion(CRect(9, 9, 12, 12)));
    EXPECT_FALSE(copy.EqualRgn(&left));
}

TEST(GdiObjectTest, BitmapsReportWhatTheyWereCreatedWith)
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

TEST(GdiObjectTest, PointFontsTakeTheirHeightFromTheDc)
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
    // tenths: 8.5 * 96 / 72 = 11.33, rounded to 11; on the scaled DC one logical unit is two
    // pixels, so 16 pixels become 8.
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
    CFont* old = dc.SelectObject(&font);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(dc.GetCurrentFont(), &font);
    EXPECT_EQ(dc.SelectObject(old), &font);
    platform::mfc::delete_temp_maps();
}

TEST(GdiObjectTest, PensAndBrushesMadeByTheirConstructorsOrAnException)
{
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
        // MFC throws its exceptions as heap pointers, so the handler frees the caught one through
        // Delete.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

} // namespace

} // namespace gdi_object_test
} // namespace
