/*
 * Checks bitmap resources against pixels decoded independently. expected_pixels runs a Python
 * script over the fixture's 5 x 3 PNG. The loaded bitmaps are read back with GetPixel through a
 * temporary memory DC, or straight from a DIB section's bits. The tests cover LoadBitmapA,
 * LoadImageA's DIB-section and stretching paths, and the error codes of missing, mistyped and
 * file-based loads.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/image_resources.h"
#include "platform/win32/user/resources.h"
#include "tests/platform/win32/user/fixtures/image_test.h"
#include "tests/support/run_tool.h"

namespace {
namespace image_resources_test {
namespace {

HMODULE test_module()
{
    return GetModuleHandleA("image_test");
}

/// The fixture's pixels as 0xRRGGBB, rows top first, decoded by a script of our own from the PNG.
std::vector<std::vector<unsigned>> expected_pixels()
{
    // The script prints the width and height, then RRGGBB hex tokens row by row.
    const auto result = test_support::run_python(std::string(SCRIVLO_TEST_DIR) + "/png_pixels.py",
                                                 {std::string(SCRIVLO_TEST_DIR) + "/fixtures/probe.png"}, "");
    // Non-fatal, so callers assert that three rows came back before indexing them.
    EXPECT_EQ(result.exit_status, 0) << result.err;
    std::istringstream in(result.out);
    int width = 0;
    int height = 0;
    in >> width >> height;
    std::vector<std::vector<unsigned>> rows(static_cast<std::size_t>(height));
    for (auto& row : rows) {
        for (int x = 0; x < width; ++x) {
            std::string hex;
            in >> hex;
            // Base 16, so a token "FF8000" becomes 0xFF8000.
            row.push_back(static_cast<unsigned>(std::stoul(hex, nullptr, 16)));
        }
    }
    return rows;
}

/// Pixel (x, y) read back through a memory DC, as 0xRRGGBB.
unsigned probe(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // The previous object is reselected before the DC is deleted, so the caller can probe the
    // bitmap again or delete it.
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    // COLORREF keeps red in its low byte; this repacks it as 0xRRGGBB to match the script's
    // output.
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

TEST(ImageResourcesTest, LoadBitmapGivesThePngPixelsAt32Bits)
{
    const auto expected = expected_pixels();
    ASSERT_EQ(expected.size(), 3u);
    HBITMAP bitmap = LoadBitmapA(test_module(), MAKEINTRESOURCEA(IDB_PROBE));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    // GetObjectA returns the number of bytes written, a full BITMAP for a bitmap handle.
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmBitsPixel, 32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(probe(bitmap, x, y), expected[y][x]) << x << "," << y;
    DeleteObject(bitmap);
}

TEST(ImageResourcesTest, LoadImageMakesABottomUpSectionOrStretches)
{
    const auto expected = expected_pixels();
    ASSERT_EQ(expected.size(), 3u);

    HBITMAP section = static_cast<HBITMAP>(
        LoadImageA(test_module(), MAKEINTRESOURCEA(IDB_PROBE), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
    ASSERT_NE(section, nullptr);
    DIBSECTION dib{};
    // Only a DIB section fills a whole DIBSECTION, so this size check confirms that
    // LR_CREATEDIBSECTION took effect.
    ASSERT_EQ(GetObjectA(section, sizeof dib, &dib), static_cast<int>(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
    // A positive height means the rows are stored bottom-up.
    EXPECT_GT(dib.dsBmih.biHeight, 0);
    ASSERT_NE(dib.dsBm.bmBits, nullptr);
    // The first row in memory is the bottom one; each pixel is B, G, R, x.
    const auto* bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
    for (int x = 0; x < 5; ++x) {
        // Bytes 0 to 19 hold the first five pixels in memory, which in the bottom-up layout is
        // image row 2.
        const unsigned rgb = (unsigned(bits[4 * x + 2]) << 16) | (unsigned(bits[4 * x + 1]) << 8) | bits[4 * x];
        EXPECT_EQ(rgb, expected[2][x]) << x;
    }
    DeleteObject(section);

    HBITMAP doubled =
        static_cast<HBITMAP>(LoadImageA(test_module(), MAKEINTRESOURCEA(IDB_PROBE), IMAGE_BITMAP, 10, 6, 0));
    ASSERT_NE(doubled, nullptr);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(probe(doubled, x, y), expected[y / 2][x / 2]) << x << "," << y;
    DeleteObject(doubled);
}

TEST(ImageResourcesTest, MissingOrUnsupportedImagesFail)
{
    SetLastError(0);
    EXPECT_EQ(LoadBitmapA(test_module(), MAKEINTRESOURCEA(31)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // The id is looked up in the given module only.
    EXPECT_EQ(LoadBitmapA(GetModuleHandleA("user_test"), MAKEINTRESOURCEA(IDB_PROBE)), nullptr);
    // A bitmap is no icon: the kinds are looked up apart.
    EXPECT_EQ(LoadImageA(test_module(), MAKEINTRESOURCEA(IDB_PROBE), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE), nullptr);
    // The same not-found code as for a missing id.
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(LoadImageA(nullptr, "probe.ico", IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

} // namespace

} // namespace image_resources_test
} // namespace
