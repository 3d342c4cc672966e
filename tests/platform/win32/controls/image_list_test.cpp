/*
 * Checks the image list against GDI by adding small strips to lists, drawing cells onto an
 * in-memory canvas filled with blue, and reading the pixels back. make_bitmap builds the 32-bpp
 * source strips, and two_images supplies the shared 6 x 1 strip holding two 3 x 1 cells. row_of
 * turns a canvas row into letters, so each expectation reads as a short string. near_mix accepts
 * blended colours within one step per channel. Each test creates its own lists and bitmaps and
 * frees them before it returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/controls/image_list.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/system_tables.h"
#include "tests/platform/win32/gdi/memory_canvas.h"

namespace {
namespace image_list_test {
namespace {

// The transparency key given to ImageList_AddMasked: in a list created with ILC_MASK, pixels of
// this colour become transparent.
constexpr COLORREF k_key = RGB(128, 0, 128);
constexpr COLORREF k_red = RGB(200, 10, 20);
constexpr COLORREF k_green = RGB(5, 180, 60);
// Every MemoryCanvas starts in this colour, so a 'b' from row_of marks a pixel that no draw
// changed.
constexpr COLORREF k_canvas = RGB(0, 0, 255);

/// A 32-bpp bitmap of the given pixels, rows top first.
HBITMAP make_bitmap(int width, int height, const std::vector<COLORREF>& pixels)
{
    // A 32-bpp BI_RGB DIB keeps blue in the low byte, while a COLORREF keeps red there, so each
    // pixel is reordered: k_red RGB(200, 10, 20) becomes 0x00C80A14.
    std::vector<DWORD> bits;
    for (COLORREF c : pixels)
        bits.push_back((DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c));
    BITMAPINFO info{};
    // The negative height makes the DIB top-down, so pixels[0] is the top-left pixel.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // The bitmap is created without bits and filled by SetDIBits. The caller owns it and frees it
    // with DeleteObject.
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    SetDIBits(nullptr, bitmap, 0, UINT(height), bits.data(), &info, DIB_RGB_COLORS);
    return bitmap;
}

/// Two 3 x 1 images: red with a key pixel in the middle, then green with a key pixel at the right.
HBITMAP two_images()
{
    // A list 3 pixels wide cuts this strip into cells, so pixels 0 to 2 are image 0 and pixels 3
    // to 5 are image 1.
    return make_bitmap(6, 1, {k_red, k_key, k_red, k_green, k_green, k_key});
}

/// One letter per pixel of a row: r, g, k (key), b (the canvas), w (white) or ? for others.
std::string row_of(const MemoryCanvas& canvas, int x, int width)
{
    std::string text;
    for (int i = 0; i < width; ++i) {
        // Only row 0 is read, which is the whole canvas for the one-pixel-high canvases this
        // helper is used with.
        const COLORREF c = GetPixel(canvas.dc(), x + i, 0);
        // Any other colour gives '?', so an unexpected blend or black shows up in the failure
        // message instead of matching.
        text += c == k_red ? 'r' : c == k_green ? 'g' : c == k_key ? 'k' : c == k_canvas ? 'b' : c == RGB(255, 255, 255) ? 'w' : '?';
    }
    return text;
}

// Each case draws image 0 at x 0 and image 1 at x 4. A key pixel shows the canvas unless a
// background applies: the list's own background with ILD_NORMAL, or a colour passed to
// ImageList_DrawEx. Example: a white list background with ILD_NORMAL turns red-key-red into "rwr".
// ILD_TRANSPARENT or a CLR_NONE draw colour leaves "rbr".
TEST(ImageListTest, DrawFillsMaskedPixelsOnlyWithABackgroundAndNormalStyle)
{
    struct Case {
        COLORREF list_bk;
        COLORREF draw_bk;  ///< for ImageList_DrawEx; CLR_DEFAULT takes the list's
        UINT style;
        const char* image0;
        const char* image1;
    };
    const Case cases[] = {
        {CLR_NONE, CLR_DEFAULT, ILD_NORMAL, "rbr", "ggb"},
        {RGB(255, 255, 255), CLR_DEFAULT, ILD_NORMAL, "rwr", "ggw"},
        {RGB(255, 255, 255), CLR_DEFAULT, ILD_TRANSPARENT, "rbr", "ggb"},
        {RGB(255, 255, 255), CLR_NONE, ILD_NORMAL, "rbr", "ggb"},
        {CLR_NONE, k_green, ILD_NORMAL, "rgr", "ggg"},
    };
    HBITMAP strip = two_images();
    for (const Case& c : cases) {
        // Hex output makes the failing case easy to find among colours and styles.
        SCOPED_TRACE(testing::Message() << std::hex << c.list_bk << " " << c.draw_bk << " " << c.style);
        HIMAGELIST list = ImageList_Create(3, 1, ILC_COLOR24 | ILC_MASK, 2, 2);
        ASSERT_NE(list, nullptr);
        // ImageList_AddMasked returns the index of the first image added, here 0, even though the
        // strip adds two images.
        ASSERT_EQ(ImageList_AddMasked(list, strip, k_key), 0);
        ImageList_SetBkColor(list, c.list_bk);
        MemoryCanvas canvas(8, 1, k_canvas);
        // CLR_DEFAULT sends the case through ImageList_Draw, which uses the list's background. Any
        // other colour goes through ImageList_DrawEx, where a width and height of 0 draw the whole
        // 3 x 1 image.
        if (c.draw_bk == CLR_DEFAULT) {
            EXPECT_TRUE(ImageList_Draw(list, 0, canvas.dc(), 0, 0, c.style));
            EXPECT_TRUE(ImageList_Draw(list, 1, canvas.dc(), 4, 0, c.style));
        } else {
            EXPECT_TRUE(ImageList_DrawEx(list, 0, canvas.dc(), 0, 0, 0, 0, c.draw_bk, CLR_DEFAULT, c.style));
            EXPECT_TRUE(ImageList_DrawEx(list, 1, canvas.dc(), 4, 0, 0, 0, c.draw_bk, CLR_DEFAULT, c.style));
        }
        EXPECT_EQ(row_of(canvas, 0, 3), c.image0);
        EXPECT_EQ(row_of(canvas, 4, 3), c.image1);
        // Pixel 3 lies between the two images and must keep the canvas colour.
        EXPECT_EQ(row_of(canvas, 3, 1), "b"); // nothing outside the image
        ImageList_Destroy(list);
    }
    DeleteObject(strip);
}

TEST(ImageListTest, ListsWithoutMaskOrWithAMaskBitmapDrawTheirPixels)
{
    HBITMAP strip = two_images();
    // Without ILC_MASK the key colour is just a colour.
    HIMAGELIST plain = ImageList_Create(3, 1, ILC_COLOR24, 1, 1);
    // The list has no mask, so the key colour only matters for masked lists; the add still
    // succeeds.
    EXPECT_EQ(ImageList_AddMasked(plain, strip, k_key), 0);
    MemoryCanvas canvas(8, 1, k_canvas);
    EXPECT_TRUE(ImageList_Draw(plain, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT));
    // Even ILD_TRANSPARENT draws the key pixel as a colour ('k') when the list has no mask.
    EXPECT_EQ(row_of(canvas, 0, 3), "rkr");
    ImageList_Destroy(plain);

    // A mask bitmap marks transparency in white, whatever the image's colours there.
    HBITMAP mask = make_bitmap(6, 1, {RGB(255, 255, 255), 0, 0, 0, 0, RGB(255, 255, 255)});
    HIMAGELIST masked = ImageList_Create(3, 1, ILC_COLOR24 | ILC_MASK, 1, 1);
    EXPECT_EQ(ImageList_Add(masked, strip, mask), 0);
    canvas.fill(k_canvas);
    EXPECT_TRUE(ImageList_Draw(masked, 0, canvas.dc(), 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Draw(masked, 1, canvas.dc(), 4, 0, ILD_NORMAL));
    // "bkr": pixel 0 is transparent through the mask bitmap and the opaque key pixel keeps its
    // colour.
    EXPECT_EQ(row_of(canvas, 0, 3), "bkr");
    EXPECT_EQ(row_of(canvas, 4, 3), "ggb");
    // A partial draw stops at dx.
    canvas.fill(k_canvas);
    // A dx of 2 draws only the first two columns of image 1, so the third pixel keeps the canvas
    // colour.
    EXPECT_TRUE(ImageList_DrawEx(masked, 1, canvas.dc(), 0, 0, 2, 0, CLR_NONE, CLR_DEFAULT, ILD_NORMAL));
    EXPECT_EQ(row_of(canvas, 0, 3), "ggb");
    ImageList_Destroy(masked);
    DeleteObject(mask);
    DeleteObject(strip);
}

// 2848 / 32 gives 89 cells. With an initial size of 4 and a growth of 4, the list must grow many
// times during a single add.
TEST(ImageListTest, AStripIsCutIntoCellsAndTheListGrows)
{
    // 2848 x 32 at 32 pixels: 89 images, far beyond the initial room of 4.
    std::vector<COLORREF> pixels(std::size_t(2848) * 32, k_key);
    for (int cell = 0; cell < 89; ++cell)
        pixels[std::size_t(cell) * 32 + std::size_t(cell % 32)] = RGB(cell, 255 - cell, 7); // row 0 marker
    HBITMAP strip = make_bitmap(2848, 32, pixels);
    // Both depths run the same checks.
    for (UINT depth : {ILC_COLOR24, ILC_COLOR4}) {
        SCOPED_TRACE(depth);
        HIMAGELIST list = ImageList_Create(32, 32, depth | ILC_MASK, 4, 4);
        ASSERT_EQ(ImageList_AddMasked(list, strip, k_key), 0);
        EXPECT_EQ(ImageList_GetImageCount(list), 89);
        int cx = 0;
        int cy = 0;
        EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
        EXPECT_EQ(cx, 32);
        EXPECT_EQ(cy, 32);
        IMAGEINFO info{};
        // Index 88 is the last image; the call for 89 just below must fail.
        ASSERT_TRUE(ImageList_GetImageInfo(list, 88, &info));
        EXPECT_NE(info.hbmImage, nullptr);
        EXPECT_NE(info.hbmMask, nullptr);
        EXPECT_EQ(info.rcImage.right - info.rcImage.left, 32);
        EXPECT_EQ(info.rcImage.bottom - info.rcImage.top, 32);
        EXPECT_FALSE(ImageList_GetImageInfo(list, 89, &info));

        // A 4-bit list keeps the exact colours; each cell shows its own marker and nothing else.
        for (int cell : {0, 1, 47, 88}) {
            MemoryCanvas canvas(32, 32, k_canvas);
            EXPECT_TRUE(ImageList_Draw(list, cell, canvas.dc(), 0, 0, ILD_TRANSPARENT));
            // The marker must appear at its own column, and the next column, key-coloured in the
            // strip, must show the canvas. For cell 88 these are columns 24 and 25.
            EXPECT_EQ(GetPixel(canvas.dc(), cell % 32, 0), RGB(cell, 255 - cell, 7)) << cell;
            EXPECT_EQ(GetPixel(canvas.dc(), (cell + 1) % 32, 0), k_canvas) << cell;
        }
        // Adding after growth keeps the earlier images and appends at the end.
        HBITMAP one = make_bitmap(40, 32, std::vector<COLORREF>(std::size_t(40) * 32, k_green));
        EXPECT_EQ(ImageList_AddMasked(list, one, k_key), 89);
        EXPECT_EQ(ImageList_GetImageCount(list), 90);
        MemoryCanvas canvas(32, 32, k_canvas);
        EXPECT_TRUE(ImageList_Draw(list, 89, canvas.dc(), 0, 0, ILD_NORMAL));
        // The bottom-right pixel shows that the whole 32 x 32 cell of the new image was drawn.
        EXPECT_EQ(GetPixel(canvas.dc(), 31, 31), k_green);
        DeleteObject(one);
        ImageList_Destroy(list);
    }
    DeleteObject(strip);
}

/// Within one step per channel of the mix of `colour` toward `toward` by `quarters` quarters.
bool near_mix(COLORREF actual, COLORREF colour, COLORREF toward, int quarters)
{
    const auto channel = [&](BYTE (*part)(COLORREF)) {
        // The expected value is a weighted mean of each channel. Example: k_red's red channel of
        // 200 mixed toward 0 by 2 quarters gives 100; the tolerance of 1 allows for rounding.
        const double expected = (part(colour) * (4 - quarters) + part(toward) * quarters) / 4.0;
        return std::abs(part(actual) - expected) <= 1.0;
    };
    const auto red = [](COLORREF c) { return GetRValue(c); };
    const auto green = [](COLORREF c) { return GetGValue(c); };
    const auto blue = [](COLORREF c) { return GetBValue(c); };
    return channel(red) && channel(green) && channel(blue);
}

TEST(ImageListTest, BlendedStylesMixOpaquePixelsTowardTheForeground)
{
    struct Case {
        UINT style;
        COLORREF foreground; ///< CLR_DEFAULT is COLOR_HIGHLIGHT, CLR_NONE the canvas
        COLORREF list_bk;
        int quarters;
        COLORREF masked_pixel; ///< what the key pixel in the middle becomes
    };
    // Read from the system colour table, because a CLR_DEFAULT foreground blends toward
    // COLOR_HIGHLIGHT.
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF grey = RGB(90, 90, 90);
    // ILD_SELECTED | ILD_FOCUS is expected to blend like ILD_BLEND50. A CLR_NONE foreground blends
    // toward the canvas. A grey list background fills the key pixel unblended unless
    // ILD_TRANSPARENT is also set.
    const Case cases[] = {
        {ILD_BLEND50, CLR_DEFAULT, CLR_NONE, 2, k_canvas},
        {ILD_SELECTED | ILD_FOCUS, CLR_DEFAULT, CLR_NONE, 2, k_canvas},
        {ILD_BLEND25, CLR_DEFAULT, CLR_NONE, 1, k_canvas},
        {ILD_BLEND25, RGB(255, 255, 0), CLR_NONE, 1, k_canvas},
        {ILD_BLEND50, CLR_NONE, CLR_NONE, 2, k_canvas},
        {ILD_BLEND50, CLR_DEFAULT, grey, 2, grey},
        {ILD_BLEND50 | ILD_TRANSPARENT, CLR_DEFAULT, grey, 2, k_canvas},
    };
    HBITMAP strip = two_images();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style << " " << c.foreground << " " << c.list_bk);
        HIMAGELIST list = ImageList_Create(3, 1, ILC_COLOR24 | ILC_MASK, 2, 2);
        ASSERT_EQ(ImageList_AddMasked(list, strip, k_key), 0);
        ImageList_SetBkColor(list, c.list_bk);
        MemoryCanvas canvas(5, 1, k_canvas);
        // The image is drawn at x 1, so canvas pixels 1 to 3 are its cells and pixels 0 and 4 must
        // keep the canvas colour.
        EXPECT_TRUE(ImageList_DrawEx(list, 0, canvas.dc(), 1, 0, 0, 0, CLR_DEFAULT, c.foreground, c.style));
        // Works out the colour the blend should lean toward, matching the rules on the foreground
        // field.
        const COLORREF toward = c.foreground == CLR_DEFAULT ? highlight : c.foreground == CLR_NONE ? k_canvas : c.foreground;
        EXPECT_TRUE(near_mix(GetPixel(canvas.dc(), 1, 0), k_red, toward, c.quarters)) << std::hex << GetPixel(canvas.dc(), 1, 0);
        EXPECT_TRUE(near_mix(GetPixel(canvas.dc(), 3, 0), k_red, toward, c.quarters));
        // The masked middle pixel is never blended, in any case: it is either the canvas or the
        // list's background.
        EXPECT_EQ(GetPixel(canvas.dc(), 2, 0), c.masked_pixel);
        EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), k_canvas);
        EXPECT_EQ(GetPixel(canvas.dc(), 4, 0), k_canvas);
        ImageList_Destroy(list);
    }
    DeleteObject(strip);
}

TEST(ImageListTest, RemoveClosesTheGapOrEmptiesTheList)
{
    // Three images: red, green, then red again with a key pixel at the left.
    HBITMAP strip = make_bitmap(9, 1, {k_red, k_key, k_red, k_green, k_green, k_key, k_key, k_red, k_red});
    HIMAGELIST list = ImageList_Create(3, 1, ILC_COLOR24 | ILC_MASK, 1, 1);
    ASSERT_EQ(ImageList_AddMasked(list, strip, k_key), 0);
    // Only -1 has a meaning outside the valid indexes, so 3 (one past the end) and -2 both fail.
    EXPECT_FALSE(ImageList_Remove(list, 3));
    EXPECT_FALSE(ImageList_Remove(list, -2));
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    MemoryCanvas canvas(8, 1, k_canvas);
    EXPECT_TRUE(ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_TRUE(ImageList_Draw(list, 1, canvas.dc(), 4, 0, ILD_TRANSPARENT));
    // The old image 1 (green, green, key) is now index 0, and the old image 2 (key, red, red) is
    // now index 1, drawn at x 4 as "brr".
    EXPECT_EQ(row_of(canvas, 0, 3), "ggb");
    EXPECT_EQ(row_of(canvas, 4, 3), "brr");
    EXPECT_FALSE(ImageList_Draw(list, 2, canvas.dc(), 0, 0, ILD_TRANSPARENT));

    // A new image after a removal lands in the freed cell, with its own mask.
    EXPECT_EQ(ImageList_AddMasked(list, strip, k_key), 2);
    canvas.fill(k_canvas);
    EXPECT_TRUE(ImageList_Draw(list, 2, canvas.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(row_of(canvas, 0, 3), "rbr");

    EXPECT_TRUE(ImageList_RemoveAll(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    // An emptied list starts numbering at 0 again.
    EXPECT_EQ(ImageList_AddMasked(list, strip, k_key), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    ImageList_Destroy(list);
    // After destruction, -1 (which would otherwise clear the list) fails on the stale handle.
    EXPECT_FALSE(ImageList_Remove(list, -1));
    DeleteObject(strip);
}

TEST(ImageListTest, AMonochromeMaskBitmapMarksTransparencyInWhite)
{
    // Rows of a 1-bpp bitmap are padded to 16 bits.
    const BYTE bits[] = {0b10010000, 0};
    HBITMAP mask = CreateBitmap(6, 1, 1, 1, bits);
    HBITMAP strip = two_images();
    HIMAGELIST list = ImageList_Create(3, 1, ILC_COLOR24 | ILC_MASK, 2, 1);
    EXPECT_EQ(ImageList_Add(list, strip, mask), 0);
    MemoryCanvas canvas(8, 1, k_canvas);
    EXPECT_TRUE(ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_TRUE(ImageList_Draw(list, 1, canvas.dc(), 4, 0, ILD_TRANSPARENT));
    EXPECT_EQ(row_of(canvas, 0, 3), "bkr");
    EXPECT_EQ(row_of(canvas, 4, 3), "bgk");
    ImageList_Destroy(list);
    DeleteObject(strip);
    DeleteObject(mask);
}

TEST(ImageListTest, BadArgumentsAndStaleHandlesFailCleanly)
{
    // A zero image width is rejected, so no list is created.
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR24 | ILC_MASK, 1, 1), nullptr);
    // A flags value the list rejects also yields no list.
    EXPECT_EQ(ImageList_Create(16, 16, 0x30, 1, 1), nullptr);

    HIMAGELIST list = ImageList_Create(3, 1, ILC_COLOR24 | ILC_MASK, 1, 1);
    EXPECT_EQ(ImageList_GetBkColor(list), CLR_NONE);
    // ImageList_SetBkColor returns the previous background, starting from CLR_NONE.
    EXPECT_EQ(ImageList_SetBkColor(list, RGB(1, 2, 3)), CLR_NONE);
    EXPECT_EQ(ImageList_SetBkColor(list, CLR_NONE), RGB(1, 2, 3));
    HBITMAP narrow = make_bitmap(2, 1, {k_red, k_red});
    EXPECT_EQ(ImageList_AddMasked(list, narrow, k_key), -1); // narrower than one cell
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    MemoryCanvas canvas(4, 1, k_canvas);
    // Index 0 does not exist in the empty list, so the draw fails.
    EXPECT_FALSE(ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Destroy(list));

    // The error is cleared first, so the check below sees only the code set by the failing
    // ImageList_Destroy.
    SetLastError(0);
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A stale handle gives neutral results (count 0, index -1, CLR_NONE) rather than failing the
    // test run.
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_AddMasked(list, narrow, k_key), -1);
    EXPECT_EQ(ImageList_GetBkColor(list), CLR_NONE);
    // A later list never gets the dead handle back, so the stale one keeps failing.
    HIMAGELIST next = ImageList_Create(3, 1, ILC_COLOR24 | ILC_MASK, 1, 1);
    EXPECT_NE(next, list);
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_TRUE(ImageList_Destroy(next));
    DeleteObject(narrow);
}

} // namespace

} // namespace image_list_test
} // namespace
