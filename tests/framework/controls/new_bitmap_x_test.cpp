/*
 * Tests CNewBitmapX, the image-list loaders and CBitmapDC against small 32-bit bitmaps that are
 * built in memory or loaded from test resources. make_bitmap paints known colours, Selected holds
 * a bitmap in a memory DC for drawing, and pixel reads single pixels back. Each test paints, calls
 * the code under test and checks pixels at worked-out coordinates. A bitmap can be selected into
 * only one DC at a time, so checks come after each Selected scope closes. MetricOverride changes a
 * global theme metric for one scope and restores it when destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/controls/theme_tables.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/new_bitmap_x.h"
#include "platform/mfc/handle_map.h"
#include "resources/resource.h"
#include "tests/framework/controls/fixtures/bitmap_ids.h"

namespace {
namespace new_bitmap_x_test {
namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF red = RGB(255, 0, 0);

/// A memory DC with a bitmap selected while it lives.
class Selected {
public:
    // Selects the bitmap into a DC compatible with the screen and keeps the previous object for
    // the destructor. A failed DC creation is a non-fatal failure, so construction goes on.
    explicit Selected(CBitmap& bitmap)
    {
        EXPECT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        m_old = ::SelectObject(m_dc, bitmap.GetSafeHandle());
    }
    // Putting the old object back frees the bitmap for other DCs, such as the one pixel() opens.
    ~Selected() { ::SelectObject(m_dc, m_old); }
    CDC* operator->() { return &m_dc; }
    CDC* get() { return &m_dc; }

private:
    CDC m_dc;
    HGDIOBJ m_old = nullptr;
};

/// A new bitmap filled with a colour, with an optional rectangle in another one.
void make_bitmap(CBitmap& bitmap, int cx, int cy, COLORREF fill, CRect inner = CRect(), COLORREF inner_fill = 0)
{
    // ASSERT_TRUE here returns only from make_bitmap, not from the test. The contents start
    // undefined, so the whole area is filled.
    ASSERT_TRUE(bitmap.CreateBitmap(cx, cy, 1, 32, nullptr));
    Selected dc(bitmap);
    dc->FillSolidRect(0, 0, cx, cy, fill);
    // The default empty rectangle skips the inner fill, and inner_fill with it.
    if (!inner.IsRectEmpty())
        dc->FillSolidRect(inner, inner_fill);
}

COLORREF pixel(CBitmap& bitmap, int x, int y)
{
    Selected dc(bitmap);
    return dc->GetPixel(x, y);
}

/// Puts a theme metric back when the test ends.
class MetricOverride {
public:
    // Saves the current entry before writing the new value, so nested overrides restore in reverse
    // order as they go out of scope.
    MetricOverride(ThemeMetric index, int value) : m_index(index), m_old(ThemeMetrics[index])
    {
        ThemeMetrics[index] = value;
    }
    ~MetricOverride() { ThemeMetrics[m_index] = m_old; }

private:
    ThemeMetric m_index;
    int m_old;
};

TEST(NewBitmapTest, ColorizeMapsBlackAndWhiteExactlyAndGreysByTheirShare)
{
    CNewBitmapX bitmap;
    // Column 0 is black and the rest grey 128. (1,1) is then set white, which leaves (1,0) and
    // column 2 grey.
    make_bitmap(bitmap, 3, 2, RGB(128, 128, 128), CRect(0, 0, 1, 2), black);
    {
        Selected dc(bitmap);
        dc->SetPixelV(1, 1, white);
    }
    // Black maps to the first colour and white to the second.
    ASSERT_TRUE(bitmap.Colorize(RGB(10, 20, 30), RGB(250, 200, 100)));
    EXPECT_EQ(pixel(bitmap, 0, 0), RGB(10, 20, 30));
    EXPECT_EQ(pixel(bitmap, 1, 1), RGB(250, 200, 100));
    // t = 128 / 255: 10 + 240 t, 20 + 180 t, 30 + 70 t, truncated.
    EXPECT_EQ(pixel(bitmap, 2, 0), RGB(130, 110, 65));
    EXPECT_EQ(pixel(bitmap, 2, 1), RGB(130, 110, 65));

    CNewBitmapX empty;
    // With no bitmap handle there is nothing to colourize, and the call fails.
    EXPECT_FALSE(empty.Colorize(black, white));
}

TEST(NewBitmapTest, InvertOnColorTurnsStrokesWhiteAndLightAndKeyPixelsTheColour)
{
    CNewBitmapX bitmap;
    // The pixels are black, white, then the key colour. The stroke is expected to turn white, and
    // both white and the key colour become the given red.
    make_bitmap(bitmap, 3, 1, black, CRect(1, 0, 2, 1), white);
    {
        Selected dc(bitmap);
        dc->SetPixelV(2, 0, BITMAP_KEY_COLOR);
    }
    ASSERT_TRUE(bitmap.InvertOnColor(red));
    EXPECT_EQ(pixel(bitmap, 0, 0), white);
    EXPECT_EQ(pixel(bitmap, 1, 0), red);
    EXPECT_EQ(pixel(bitmap, 2, 0), red);
}

TEST(NewBitmapTest, ResizingFollowsTheAspectAndKeepsTransparency)
{
    CNewBitmapX keyed;
    make_bitmap(keyed, 32, 24, BITMAP_KEY_COLOR, CRect(8, 6, 24, 18), blue);
    // -1 derives that side from the aspect: 24 * 16 / 32 = 12. The key-coloured corners survive
    // resampling, and the blue rectangle halves to (4,3)-(12,9), which covers (8,6).
    ASSERT_TRUE(keyed.Resize(16, -1));
    EXPECT_EQ(keyed.GetSize(), CSize(16, 12));
    EXPECT_EQ(pixel(keyed, 0, 0), BITMAP_KEY_COLOR);
    EXPECT_EQ(pixel(keyed, 15, 11), BITMAP_KEY_COLOR);
    EXPECT_EQ(pixel(keyed, 8, 6), blue);

    // Without a key-coloured corner, pure white stays white.
    CNewBitmapX plain;
    make_bitmap(plain, 32, 24, white, CRect(8, 6, 24, 18), blue);
    ASSERT_TRUE(plain.Resize(-1, 12));
    EXPECT_EQ(plain.GetSize(), CSize(16, 12));
    EXPECT_EQ(pixel(plain, 0, 0), white);

    constexpr COLORREF paper = RGB(240, 240, 240);
    CNewBitmapX on_color;
    make_bitmap(on_color, 64, 32, paper, CRect(16, 8, 48, 24), blue);
    // 64 x 32 at height 16 gives width 32. The paper background comes out as the key colour, and
    // the blue middle halves to (8,4)-(24,12).
    ASSERT_TRUE(on_color.ResizeOnColor(paper, -1, 16));
    EXPECT_EQ(on_color.GetSize(), CSize(32, 16));
    EXPECT_EQ(pixel(on_color, 0, 0), BITMAP_KEY_COLOR);
    EXPECT_EQ(pixel(on_color, 16, 8), blue);
    // Zero sizes fail and leave the 32 x 16 bitmap in place.
    EXPECT_FALSE(on_color.ResizeOnColor(paper, 0, 0));
    EXPECT_FALSE(on_color.Resize(0, 5));
    EXPECT_EQ(on_color.GetSize(), CSize(32, 16));
}

TEST(NewBitmapTest, DrawingIsOpaqueOrLeavesTheTransparentColour)
{
    CNewBitmapX image;
    make_bitmap(image, 4, 4, BITMAP_KEY_COLOR, CRect(1, 1, 3, 3), red);
    CBitmap canvas;
    make_bitmap(canvas, 16, 12, white);
    {
        Selected dc(canvas);
        // With the key colour as the transparent colour, only the red 2 x 2 middle reaches the
        // canvas at the origin.
        ASSERT_TRUE(image.Draw(dc.get(), BITMAP_KEY_COLOR, 0, 0));
        // With colour 0 the test expects a plain copy at (4,0), key pixels included.
        ASSERT_TRUE(image.Draw(dc.get(), 0, 4, 0));
        // Each stretch call leaves its own mode behind: BLACKONWHITE after the transparent one,
        // COLORONCOLOR after the opaque one.
        ASSERT_TRUE(image.StretchDrawTransparent(dc.get(), 0, 4, 8, 12));
        EXPECT_EQ(dc->GetStretchBltMode(), BLACKONWHITE);
        ASSERT_TRUE(image.StretchDraw(dc.get(), 8, 4, 16, 12));
        EXPECT_EQ(dc->GetStretchBltMode(), COLORONCOLOR);
    }
    EXPECT_EQ(pixel(canvas, 0, 0), white);
    EXPECT_EQ(pixel(canvas, 1, 1), red);
    // The opaque copy covers exactly 4 x 4, key colour included.
    EXPECT_EQ(pixel(canvas, 4, 0), BITMAP_KEY_COLOR);
    EXPECT_EQ(pixel(canvas, 7, 3), BITMAP_KEY_COLOR);
    EXPECT_EQ(pixel(canvas, 8, 0), white);
    // Doubled: transparent around the red middle, or opaque.
    EXPECT_EQ(pixel(canvas, 1, 5), white);
    EXPECT_EQ(pixel(canvas, 3, 7), red);
    EXPECT_EQ(pixel(canvas, 9, 5), BITMAP_KEY_COLOR);
    EXPECT_EQ(pixel(canvas, 12, 8), red);

    CNewBitmapX empty;
    Selected dc(canvas);
    // An empty object draws nothing, reports failure and has size 0 x 0.
    EXPECT_FALSE(empty.Draw(dc.get(), 0, 0, 0));
    EXPECT_EQ(empty.GetSize(), CSize(0, 0));
}

TEST(NewBitmapTest, CopyToTakesTheWholeBitmapForZeroOrOversizedPieces)
{
    CNewBitmapX source;
    make_bitmap(source, 4, 4, red);
    // A width of 0 and a width of 10 (wider than the 4-pixel source) must give the same result:
    // one red pixel at (4,4), with its neighbour and the origin untouched.
    for (int cx : { 0, 10 }) {
        CBitmap target;
        make_bitmap(target, 8, 8, white);
        ASSERT_TRUE(source.CopyTo(&target, 0, 0, 0, cx, 2, 1, 1)) << cx;
        EXPECT_EQ(pixel(target, 4, 4), red) << cx;
        EXPECT_EQ(pixel(target, 5, 4), white) << cx;
        EXPECT_EQ(pixel(target, 0, 0), white) << cx;
    }
    CBitmap nothing;
    // A target CBitmap with no handle is refused.
    EXPECT_FALSE(source.CopyTo(&nothing, 0, 0, 0, 0, 0, 0, 0));
    // CopyRectTo gives a target without a bitmap one of the rectangle's size.
    ASSERT_TRUE(source.CopyRectTo(&nothing, 1, 1, 3, 4, 5, 5));
    BITMAP info {};
    ASSERT_TRUE(nothing.GetBitmap(&info));
    // The 2 x 3 size is (3 - 1) by (4 - 1), taken from the rectangle arguments.
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(pixel(nothing, 0, 0), red);
}

TEST(NewBitmapTest, DoubleWidthStripsGiveTheClassicOrTheColouredTemplateHalf)
{
    constexpr COLORREF navy = RGB(128, 0, 0);
    struct Case {
        int theme_style;
        COLORREF background;
        bool themed;
    };
    for (const Case& c : { Case { THEME_UI_CLASSIC, navy, false }, Case { THEME_UI_METRO, white, false },
                           Case { THEME_UI_METRO, navy, true } }) {
        // The override is scoped to one loop pass, so each case starts from the style the previous
        // pass restored.
        MetricOverride style(THEME_METRIC_UI_STYLE, c.theme_style);
        CNewBitmapX bitmap;
        // m_nID keeps the requested id, and the result is one 32 x 32 half. Of the three cases,
        // only Metro over the dark background takes the recoloured half.
        ASSERT_TRUE(bitmap.LoadThemed(IDB_TEST_DOUBLE_WIDTH, c.background, 1));
        EXPECT_EQ(bitmap.m_nID, UINT{IDB_TEST_DOUBLE_WIDTH});
        EXPECT_EQ(bitmap.GetSize(), CSize(32, 32));
        if (c.themed) {
            // Black became the background and white the automatic foreground (white on dark).
            EXPECT_EQ(pixel(bitmap, 0, 0), navy);
            EXPECT_EQ(pixel(bitmap, 12, 12), white);
        } else {
            EXPECT_EQ(pixel(bitmap, 0, 0), BITMAP_KEY_COLOR);
            EXPECT_EQ(pixel(bitmap, 12, 12), RGB(0, 160, 0));
        }
    }
    // Without the black column the bitmap is taken whole.
    MetricOverride style(THEME_METRIC_UI_STYLE, THEME_UI_METRO);
    CNewBitmapX whole;
    ASSERT_TRUE(whole.LoadThemed(IDB_TEST_WIDE_RED, navy, 1));
    EXPECT_EQ(whole.GetSize(), CSize(64, 32));
    EXPECT_EQ(pixel(whole, 40, 0), red);

    // A failed load also drops the bitmap loaded before, leaving no handle.
    EXPECT_FALSE(whole.LoadThemed(IDB_TEST_MISSING, navy, 1));
    EXPECT_EQ(whole.GetSafeHandle(), nullptr);
}

TEST(NewBitmapTest, CompositeStripsJoinTheirPartsAndFollowTheBackground)
{
    constexpr COLORREF dark = RGB(0, 0, 64);
    CNewBitmapX colored;
    // The composite id is chosen by background. Dark loads the dark parts, with m_nID reporting
    // the first part's id; white loads the light parts.
    ASSERT_TRUE(colored.LoadThemed(IDB_COMPOSITE_AUTO, dark, 1));
    EXPECT_EQ(colored.m_nID, UINT{IDB_ICONS_DARK_1});
    EXPECT_EQ(colored.GetSize(), CSize(128, 32));
    EXPECT_EQ(pixel(colored, 10, 10), white);
    EXPECT_EQ(pixel(colored, 70, 10), dark);
    EXPECT_EQ(pixel(colored, 100, 10), white);

    CNewBitmapX plain;
    ASSERT_TRUE(plain.LoadThemed(IDB_COMPOSITE_AUTO, white, 1));
    EXPECT_EQ(plain.m_nID, UINT{IDB_ICONS_LIGHT_1});
    EXPECT_EQ(pixel(plain, 10, 10), blue);
    EXPECT_EQ(pixel(plain, 70, 10), BITMAP_KEY_COLOR);
    EXPECT_EQ(pixel(plain, 100, 10), RGB(0, 255, 0));

    CUIntArray none;
    // An empty id list fails and keeps the strip already loaded.
    EXPECT_FALSE(plain.LoadStrip(none));
    EXPECT_EQ(plain.GetSize(), CSize(128, 32));
}

// Strips once joined are copied, not joined again: every load, first or repeated, in any order
// of the parts, shows the parts side by side, and a caller's change to its strip stays its own.
TEST(NewBitmapTest, RepeatedStripLoadsGiveTheJoinedPartsEachTime)
{
    struct Case {
        const char* name;
        std::vector<UINT> ids;
    };
    const Case cases[] = {
        { "light", { IDB_ICONS_LIGHT_1, IDB_ICONS_LIGHT_2, IDB_ICONS_LIGHT_3 } },
        { "light, parts in another order", { IDB_ICONS_LIGHT_3, IDB_ICONS_LIGHT_1 } },
        { "light, the same first part", { IDB_ICONS_LIGHT_1, IDB_ICONS_LIGHT_3 } },
        { "dark", { IDB_ICONS_DARK_1, IDB_ICONS_DARK_2, IDB_ICONS_DARK_3 } },
        { "one part", { IDB_ICONS_DARK_2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUIntArray ids;
        for (UINT id : c.ids)
            ids.Add(id);
        // Each case runs three loads. The strip is painted red at the end of each pass, so a later
        // load that still shows the parts has pixels of its own.
        for (int load = 0; load < 3; ++load) {
            SCOPED_TRACE(load);
            CNewBitmapX strip;
            ASSERT_TRUE(strip.LoadStrip(ids));
            int x0 = 0;
            for (UINT id : c.ids) {
                CBitmap part;
                // Each part is loaded straight from the module for comparison. After Attach, part
                // deletes the handle when it goes out of scope.
                part.Attach(::LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(WORD(id))));
                BITMAP info {};
                ASSERT_TRUE(part.GetBitmap(&info));
                // Rows stop at the shorter of part and strip, and columns are offset by the summed
                // widths of the parts before.
                for (int y = 0; y < std::min<int>(info.bmHeight, strip.GetSize().cy); ++y) {
                    for (int x = 0; x < info.bmWidth; ++x)
                        ASSERT_EQ(pixel(strip, x0 + x, y), pixel(part, x, y)) << x0 + x << ", " << y;
                }
                x0 += info.bmWidth;
            }
            EXPECT_EQ(strip.GetSize().cx, x0);
            // The temporary Selected releases the strip at the end of this statement.
            Selected(strip)->FillSolidRect(0, 0, x0, strip.GetSize().cy, red);
        }
    }
}

TEST(NewBitmapTest, ImageListsCutStripsIntoSquareCells)
{
    CNewImageList list;
    // -1 takes the bitmap's own height as the cell size, giving 89 cells of 32 x 32.
    ASSERT_TRUE(LoadThemedImageList(&list, IDB_TEST_STRIP_89_CELLS, white, -1));
    EXPECT_EQ(list.GetImageCount(), 89);
    EXPECT_EQ(GetImageListImageSize(&list), CSize(32, 32));

    // Resampled to 16-px cells over the background, and drawn with the key colour left out.
    ASSERT_TRUE(LoadThemedImageList(&list, IDB_TEST_STRIP_89_CELLS, white, 16));
    EXPECT_EQ(list.GetImageCount(), 89);
    CBitmap canvas;
    make_bitmap(canvas, 40, 16, red);
    {
        Selected dc(canvas);
        // Two 16-pixel cells give the returned width of 32. Their centres (8,8) and (24,8) are
        // blue, while the corner and x = 36 keep the red canvas.
        EXPECT_EQ(DrawImageListRow(&list, dc.get(), 3, ILD_TRANSPARENT, 2, 0, 0), 32);
    }
    EXPECT_EQ(pixel(canvas, 0, 0), red);
    EXPECT_EQ(pixel(canvas, 8, 8), blue);
    EXPECT_EQ(pixel(canvas, 24, 8), blue);
    EXPECT_EQ(pixel(canvas, 36, 8), red);

    // A cell size of 0 fails and leaves the list with no handle and a 0 x 0 image size.
    EXPECT_FALSE(LoadThemedImageList(&list, IDB_TEST_STRIP_89_CELLS, white, 0));
    EXPECT_EQ(list.GetSafeHandle(), nullptr);
    EXPECT_EQ(GetImageListImageSize(&list), CSize(0, 0));
    // A missing bitmap at its own height would give cells of nothing.
    EXPECT_FALSE(LoadDuotoneImageList(&list, IDB_TEST_MISSING, black, white, -1));
    EXPECT_FALSE(LoadDuotoneImageList(&list, IDB_TEST_STRIP_89_CELLS, black, white, 0));
    // At 32 pixels, the double-width bitmap gives 2 cells.
    ASSERT_TRUE(LoadDuotoneImageList(&list, IDB_TEST_DOUBLE_WIDTH, black, white, 32));
    EXPECT_EQ(list.GetImageCount(), 2);
    platform::mfc::delete_temp_maps();
}

TEST(BitmapDcTest, CreateRefusesASecondDcAndReleaseIsRepeatable)
{
    CDC screen;
    ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
    // Constructing with a reference DC and a size creates the memory DC and its 10 x 6 bitmap at
    // once.
    CBitmapDC dc(&screen, 10, 6);
    const HDC first = dc.GetSafeHdc();
    ASSERT_NE(first, nullptr);
    // A second Create fails while the first DC lives, and the first DC keeps its handle and bitmap
    // size.
    EXPECT_FALSE(dc.Create(&screen, 20, 20));
    EXPECT_EQ(dc.GetSafeHdc(), first);
    EXPECT_EQ(dc.m_bitmap.GetSize(), CSize(10, 6));

    dc.FillSolidRect(0, 0, 10, 6, blue);
    CBitmap target;
    make_bitmap(target, 12, 8, white);
    {
        Selected out(target);
        // Drawn at (1,1), the 10 x 6 area reaches (10,6) inclusive, so (11,7) stays white.
        dc.Draw(out.get(), 1, 1);
    }
    EXPECT_EQ(pixel(target, 10, 6), blue);
    EXPECT_EQ(pixel(target, 11, 7), white);

    // Release empties both the DC and the bitmap. Repeating it on the empty object is expected to
    // do nothing, and Create then succeeds again.
    dc.Release();
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    EXPECT_EQ(dc.m_bitmap.GetSafeHandle(), nullptr);
    dc.Release();
    EXPECT_TRUE(dc.Create(&screen, 4, 4));
    // Without a reference DC, creation fails.
    EXPECT_FALSE(CBitmapDC().Create(nullptr, 4, 4));
}

} // namespace

} // namespace new_bitmap_x_test
} // namespace
