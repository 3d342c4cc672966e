/*
 * Checks icon and cursor loading, sharing, stock icons and drawing. Images come from the
 * image_test module's badge resources, whose 4 x 3 pixels equal the input_test module's pointer
 * cursor. They are read back through cursor_look via pixels_of, or drawn onto a Canvas, a 32-bit
 * memory DC filled with one colour and probed with GetPixel. The badge's row 0 is opaque red,
 * transparent, white at alpha 128 and opaque blue, and its last pixel is magenta. Each test
 * destroys the handles it loads and checks the error codes of failing calls.
 */
#include "platform/win32/user/icons.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/cursor_display.h"
#include "platform/win32/user/image_resources.h"
#include "platform/win32/user/system_tables.h"
#include "tests/platform/win32/user/fixtures/image_test.h"
#include "tests/platform/win32/user/fixtures/input_test.h"

namespace {
namespace icons_test {
namespace {

using platform::user::cursor_look;

HMODULE image_module()
{
    return GetModuleHandleA("image_test");
}

// Falls back to a static empty image when the handle has none, so callers keep running after the
// non-fatal expectation fails.
const platform::host::CursorImage& pixels_of(HICON icon)
{
    static const platform::host::CursorImage none;
    const auto look = cursor_look(icon);
    EXPECT_TRUE(look && look->image);
    return look && look->image ? *look->image : none;
}

/// A memory DC over a w x h bitmap filled with one colour; the destructor frees both.
class Canvas {
public:
    // The brush is deleted right after filling, since the bitmap keeps the pixels.
    Canvas(int width, int height, COLORREF fill)
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        const RECT all { 0, 0, width, height };
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas()
    {
        // The original object goes back into the DC first, because GDI will not delete a bitmap
        // still selected into a DC.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would free the same DC and bitmap twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    COLORREF at(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

/// Whether two colours differ by at most one step per channel (compositing rounds).
bool near(COLORREF a, COLORREF b)
{
    // The channel bytes promote to int, so a difference can be negative before abs; 127 against
    // 128 passes, 126 against 128 fails.
    return std::abs(GetRValue(a) - GetRValue(b)) <= 1 && std::abs(GetGValue(a) - GetGValue(b)) <= 1
           && std::abs(GetBValue(a) - GetBValue(b)) <= 1;
}

TEST(IconsTest, LoadImageReadsIconsAndCursorsLikeLoadCursorAndScalesThem)
{
    // The same PNG compiled as a cursor into another module, read by LoadCursor.
    const auto& reference = pixels_of(LoadCursorA(GetModuleHandleA("input_test"), MAKEINTRESOURCEA(IDC_POINTER)));
    // The indexes below assume this 4 x 3 size, whose last pixel is index 11.
    ASSERT_EQ(reference.width, 4);
    ASSERT_EQ(reference.height, 3);

    struct Case {
        UINT type;
        WORD id;
    };
    for (const Case c : { Case { IMAGE_CURSOR, IDC_BADGE }, Case { IMAGE_ICON, IDI_BADGE } }) {
        SCOPED_TRACE(c.type);
        const bool icon = c.type == IMAGE_ICON;
        // Zero sizes without LR_DEFAULTSIZE keep the resource's own 4 x 3 pixels.
        HANDLE stored = LoadImageA(image_module(), MAKEINTRESOURCEA(c.id), c.type, 0, 0, 0);
        ASSERT_NE(stored, nullptr);
        const auto& same = pixels_of(static_cast<HICON>(stored));
        EXPECT_EQ(same.argb, reference.argb);

        // LR_DEFAULTSIZE scales to the system icon or cursor size, 32 x 32 going by the indexes
        // used below.
        HANDLE standard = LoadImageA(image_module(), MAKEINTRESOURCEA(c.id), c.type, 0, 0, LR_DEFAULTSIZE);
        const auto& big = pixels_of(static_cast<HICON>(standard));
        EXPECT_EQ(big.width, GetSystemMetrics(icon ? SM_CXICON : SM_CXCURSOR));
        EXPECT_EQ(big.height, GetSystemMetrics(icon ? SM_CYICON : SM_CYCURSOR));
        EXPECT_EQ(big.argb[0], reference.argb[0]);
        // 31 * 32 + 31 is the last pixel of 32 x 32 and 11 the last of 4 x 3, so the corners
        // survive scaling.
        EXPECT_EQ(big.argb[31 * 32 + 31], reference.argb[11]);
        // A cursor's hotspot (2, 1) scales with it; an icon's is its middle.
        EXPECT_EQ(big.hotspot.x, 16);
        // Cursor y: 1 * 32 / 3 = 10.67, truncated to 10; x: 2 * 32 / 4 = 16, which equals the
        // icon's middle.
        EXPECT_EQ(big.hotspot.y, icon ? 16 : 10);

        // Halving the width averages pixel pairs in premultiplied form.
        HANDLE narrow = LoadImageA(image_module(), MAKEINTRESOURCEA(c.id), c.type, 2, 0, 0);
        const auto& half = pixels_of(static_cast<HICON>(narrow));
        ASSERT_EQ(half.width, 2);
        ASSERT_EQ(half.height, 3);
        // Premultiplied average of 0xFFFF0000 and 0: alpha and red are each (255 + 0) / 2, rounded
        // up to 0x80.
        EXPECT_EQ(half.argb[0], 0x80800000u); // opaque red with transparent
        // White at alpha 128 premultiplies to 128 per colour; averaged with opaque blue, alpha and
        // blue are (128 + 255) / 2, rounding to 0xC0, while red and green are 128 / 2 = 0x40.
        EXPECT_EQ(half.argb[1], 0xC04040C0u); // half-transparent white with opaque blue

        for (HANDLE made : { stored, standard, narrow })
            EXPECT_TRUE(icon ? DestroyIcon(static_cast<HICON>(made)) : DestroyCursor(static_cast<HCURSOR>(made)));
        SetLastError(0);
        // A second destroy of the freed handle fails, and cursor_look no longer knows it.
        EXPECT_FALSE(DestroyIcon(static_cast<HICON>(stored)));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(cursor_look(static_cast<HICON>(stored)).has_value());
    }

    SetLastError(0);
    // A cursor id asked for as an icon is not found, because the kinds are looked up separately.
    EXPECT_EQ(LoadImageA(image_module(), MAKEINTRESOURCEA(IDC_BADGE), IMAGE_ICON, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // A negative width is rejected.
    EXPECT_EQ(LoadImageA(image_module(), MAKEINTRESOURCEA(IDI_BADGE), IMAGE_ICON, -1, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(IconsTest, SharedIconsKeepOneHandleAndSurviveDestroy)
{
    HICON loaded = LoadIconA(image_module(), MAKEINTRESOURCEA(IDI_BADGE));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(pixels_of(loaded).width, 32);
    // LoadIconA gives the shared handle at default size, so the same request through LoadImageA
    // returns that handle.
    EXPECT_EQ(LoadImageA(image_module(), MAKEINTRESOURCEA(IDI_BADGE), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED),
              loaded);
    // Another size is a separate shared handle, and the same size returns it again.
    HANDLE small = LoadImageA(image_module(), MAKEINTRESOURCEA(IDI_BADGE), IMAGE_ICON, 16, 16, LR_SHARED);
    EXPECT_NE(small, loaded);
    EXPECT_EQ(LoadImageA(image_module(), MAKEINTRESOURCEA(IDI_BADGE), IMAGE_ICON, 16, 16, LR_SHARED), small);
    // Destroying a shared icon reports success, yet the handle stays usable: LoadIconA returns it
    // again and its look remains.
    EXPECT_TRUE(DestroyIcon(loaded));
    EXPECT_TRUE(DestroyIcon(static_cast<HICON>(small)));
    EXPECT_EQ(LoadIconA(image_module(), MAKEINTRESOURCEA(IDI_BADGE)), loaded);
    EXPECT_TRUE(cursor_look(loaded).has_value());

    // With no module, cursors are the system's shapes.
    EXPECT_EQ(LoadImageA(nullptr, IDC_ARROW, IMAGE_CURSOR, 0, 0, LR_SHARED), LoadCursorA(nullptr, IDC_ARROW));
    // Destroying the shared system arrow also reports success.
    EXPECT_TRUE(DestroyCursor(LoadCursorA(nullptr, IDC_ARROW)));
}

TEST(IconsTest, StockIconsAreSharedDrawingsWithTheirSigns)
{
    struct Case {
        LPCSTR id;
        POINT sign;      ///< a pixel of the sign
        COLORREF colour; ///< what it shows there
        POINT ground;    ///< a pixel of the ground around the sign
        COLORREF ground_colour;
    };
    const COLORREF white = RGB(255, 255, 255);
    // The sign and ground points are icon coordinates; the canvas lookups add 1 because the icon
    // is drawn at (1, 1).
    const Case cases[] = {
        { IDI_APPLICATION, { 16, 7 }, RGB(30, 100, 200), { 16, 20 }, white },
        { IDI_ERROR, { 16, 16 }, white, { 16, 4 }, RGB(208, 32, 32) },
        { IDI_QUESTION, { 16, 24 }, white, { 6, 16 }, RGB(30, 100, 200) },
        { IDI_WARNING, { 16, 15 }, RGB(0, 0, 0), { 16, 28 }, RGB(240, 192, 32) },
        { IDI_INFORMATION, { 16, 20 }, white, { 6, 16 }, RGB(30, 100, 200) },
    };
    const COLORREF backdrop = RGB(10, 200, 10);
    // Five slots, one per case, to check that each stock id has its own handle.
    HICON seen[5] {};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(LOWORD(reinterpret_cast<ULONG_PTR>(c.id)));
        HICON icon = LoadIconA(nullptr, c.id);
        ASSERT_NE(icon, nullptr);
        // The A and the generic forms return the same shared handle.
        EXPECT_EQ(LoadIcon(nullptr, c.id), icon);
        for (int i = 0; i < n; ++i)
            EXPECT_NE(seen[i], icon);
        seen[n++] = icon;

        // 34 x 34 leaves a one-pixel border around the 32 x 32 icon drawn at (1, 1).
        Canvas canvas(34, 34, backdrop);
        ASSERT_TRUE(DrawIcon(canvas.dc(), 1, 1, icon));
        EXPECT_EQ(canvas.at(1 + c.sign.x, 1 + c.sign.y), c.colour);
        EXPECT_EQ(canvas.at(1 + c.ground.x, 1 + c.ground.y), c.ground_colour);
        // (1, 1) is the icon's own transparent corner; (33, 33) lies outside the icon and checks
        // that nothing spilled.
        EXPECT_EQ(canvas.at(1, 1), backdrop); // the corners are transparent
        EXPECT_EQ(canvas.at(33, 33), backdrop);

        ICONINFO info {};
        // GetIconInfo hands back colour and mask bitmaps that the caller must delete.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        EXPECT_TRUE(info.fIcon);
        EXPECT_EQ(info.xHotspot, 16u);
        EXPECT_EQ(info.yHotspot, 16u);
        BITMAP colour {};
        GetObjectA(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, 32);
        EXPECT_TRUE(DeleteObject(info.hbmColor));
        EXPECT_TRUE(DeleteObject(info.hbmMask));
        // Destroying a shared stock icon still succeeds.
        EXPECT_TRUE(DestroyIcon(icon));
    }
    SetLastError(0);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(32000)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(IconsTest, DrawIconExBlendsByAlphaAndHonoursSizeAndParts)
{
    HICON icon = static_cast<HICON>(LoadImageA(image_module(), MAKEINTRESOURCEA(IDI_BADGE), IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(icon, nullptr);
    const COLORREF blue = RGB(0, 0, 255);
    // Row 0 of the image: opaque red, transparent, white at alpha 128, opaque blue.
    {
        Canvas canvas(8, 6, blue);
        // Sizes of 0 draw the icon at its own 4 x 3, covering canvas (1, 1) to (4, 3).
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(canvas.at(1, 1), RGB(255, 0, 0));
        EXPECT_EQ(canvas.at(2, 1), blue);
        // Over blue: 128 + 0 * 127/255 for red and green, 128 + 255 * 127/255 for blue.
        EXPECT_TRUE(near(canvas.at(3, 1), RGB(128, 128, 255))) << std::hex << canvas.at(3, 1);
        EXPECT_EQ(canvas.at(5, 1), blue); // right of the image
        // Canvas (4, 3) is image (3, 2), the magenta last pixel.
        EXPECT_EQ(canvas.at(4, 3), RGB(255, 0, 255));
    }
    struct Part {
        UINT flags;
        COLORREF transparent; ///< where the pixel is transparent
        COLORREF half;        ///< where it is white at half alpha
    };
    // As expected here, DI_IMAGE alone draws black where the pixel is transparent and grey 128 at
    // half white, while DI_MASK alone leaves the transparent pixel's blue and turns the half pixel
    // black.
    for (const Part p : { Part { DI_IMAGE, RGB(0, 0, 0), RGB(128, 128, 128) }, Part { DI_MASK, blue, RGB(0, 0, 0) } }) {
        SCOPED_TRACE(p.flags);
        Canvas canvas(8, 6, blue);
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 1, 1, icon, 0, 0, 0, nullptr, p.flags));
        EXPECT_EQ(canvas.at(2, 1), p.transparent);
        EXPECT_EQ(canvas.at(3, 1), p.half);
    }
    {
        // Stretched to twice the size, behind a flicker-free fill.
        Canvas canvas(10, 8, blue);
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        // 8 x 6 doubles each pixel, and the green brush fills the whole 8 x 6 area, so transparent
        // pixels show green instead of the canvas blue.
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 1, 1, icon, 8, 6, 0, green, DI_NORMAL));
        DeleteObject(green);
        // Canvas (x, y) maps to image ((x - 1) / 2, (y - 1) / 2): (2, 2) to (0, 0), (3, 1) and (4,
        // 2) to the transparent (1, 0), (8, 6) to (3, 2), and (9, 6) lies past the drawn area.
        EXPECT_EQ(canvas.at(2, 2), RGB(255, 0, 0));
        EXPECT_EQ(canvas.at(3, 1), RGB(0, 255, 0));
        EXPECT_EQ(canvas.at(4, 2), RGB(0, 255, 0));
        EXPECT_EQ(canvas.at(8, 6), RGB(255, 0, 255));
        EXPECT_EQ(canvas.at(9, 6), blue);
    }
    {
        // DrawIcon uses the default icon size.
        Canvas canvas(34, 34, blue);
        ASSERT_TRUE(DrawIcon(canvas.dc(), 1, 1, icon));
        // (32, 32) is the last pixel of the 32 x 32 default size drawn at (1, 1).
        EXPECT_EQ(canvas.at(32, 32), RGB(255, 0, 255));
        EXPECT_EQ(canvas.at(33, 33), blue);
    }
    Canvas canvas(4, 4, blue);
    SetLastError(0);
    // DrawIconEx refuses the system arrow cursor as an invalid handle.
    EXPECT_FALSE(DrawIconEx(canvas.dc(), 0, 0, LoadCursorA(nullptr, IDC_ARROW), 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // Flags of 0 select no part to draw and are rejected.
    EXPECT_FALSE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(DestroyIcon(icon));
}

} // namespace

} // namespace icons_test
} // namespace
