/*
 * Checks how the GDI bitmap layer lays out memory in several cases. DIB sections keep caller-owned
 * bytes that GDI both reads and draws into. GetBitmapBits and SetBitmapBits use a BGRX top-down
 * layout. GetDIBits, SetDIBits and StretchDIBits are checked for row order and padding, alongside
 * 1-bit and compatible bitmaps. dib_info builds the uncompressed header these share, and
 * MemoryCanvas supplies a memory DC with its bitmap selected. Each expectation's byte offset is
 * computed from the row stride.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/win32/gdi/memory_canvas.h"

namespace {
namespace bitmaps_test {
namespace {

// A positive height gives bottom-up rows and a negative one top-down. No colour table follows the
// header, and biSizeImage stays 0, which BI_RGB allows.
BITMAPINFO dib_info(int width, int height, int bits)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(bits);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace

TEST(BitmapsTest, OddWidth24BitDibSectionPadsRowsAndKeepsItsRowOrder)
{
    // Both row orders are tried: 3 is bottom-up and -3 top-down, with the same width and therefore
    // the same 16-byte stride.
    for (const int height : { 3, -3 }) {
        SCOPED_TRACE(height);
        const BITMAPINFO info = dib_info(5, height, 24);
        void* raw = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_NE(raw, nullptr);
        auto* bits = static_cast<BYTE*>(raw);
        DIBSECTION section {};
        ASSERT_EQ(GetObject(bitmap, sizeof section, &section), int(sizeof section));
        EXPECT_EQ(section.dsBm.bmWidthBytes, 16); // 15 bytes of pixels, padded to 4
        EXPECT_EQ(section.dsBm.bmBitsPixel, 24);
        EXPECT_EQ(section.dsBm.bmBits, raw);
        EXPECT_EQ(section.dsBmih.biHeight, height);
        BITMAP plain {};
        ASSERT_EQ(GetObject(bitmap, sizeof plain, &plain), int(sizeof plain));
        EXPECT_EQ(plain.bmWidth, 5);

        // The caller's bytes for the top-left pixel: the last row in memory when bottom-up.
        const int top_row = height > 0 ? 2 : 0;
        bits[top_row * 16 + 0] = 0x30; // B
        bits[top_row * 16 + 1] = 0x20; // G
        bits[top_row * 16 + 2] = 0x10; // R
        bits[top_row * 16 + 15] = 0xAB; // padding is the caller's
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x10, 0x20, 0x30));
        // GDI drawing lands in the caller's bytes: the last pixel of the bottom row.
        SetPixel(dc, 4, 2, RGB(1, 2, 3));
        const int bottom_row = height > 0 ? 0 : 2;
        EXPECT_EQ(bits[bottom_row * 16 + 12], 3);
        EXPECT_EQ(bits[bottom_row * 16 + 13], 2);
        EXPECT_EQ(bits[bottom_row * 16 + 14], 1);
        // The padding byte written earlier survives GDI drawing.
        EXPECT_EQ(bits[top_row * 16 + 15], 0xAB);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

TEST(BitmapsTest, BitmapBitsAreBgrxTopDownAtTheReportedStride)
{
    // A 3 x 2 canvas at 32 bits per pixel has a 12-byte stride and 24 bytes in all. It is not a
    // DIB section, so bmBits is null.
    MemoryCanvas canvas(3, 2, RGB(0, 0, 0));
    SetPixel(canvas.dc(), 0, 0, RGB(0x11, 0x22, 0x33));
    SetPixel(canvas.dc(), 2, 1, RGB(0x44, 0x55, 0x66));
    BITMAP info {};
    GetObject(canvas.bitmap(), sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidthBytes, 12);
    EXPECT_EQ(info.bmBits, nullptr);
    // Prefilled with 0xEE so that any byte GetBitmapBits did not write would show in the
    // comparison.
    std::vector<BYTE> bits(24, 0xEE);
    ASSERT_EQ(GetBitmapBits(canvas.bitmap(), LONG(bits.size()), bits.data()), 24);
    // Pixel (0, 0) is bytes 0 to 2 in blue, green, red order, and (2, 1) starts at 12 + 2 * 4 =
    // 20. Every fourth byte reads back as 0.
    const std::vector<BYTE> expected { 0x33, 0x22, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 0, 0, 0, 0, 0, 0x66, 0x55, 0x44, 0 };
    EXPECT_EQ(bits, expected);

    // Alpha bytes are ignored when written.
    bits[0] = 0x99;
    bits[3] = 0x7F;
    ASSERT_EQ(SetBitmapBits(canvas.bitmap(), DWORD(bits.size()), bits.data()), 24);
    // Byte 0 is blue, so 0x99 there gives RGB(0x11, 0x22, 0x99), while the 0x7F in byte 3 has no
    // visible effect.
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(0x11, 0x22, 0x99));
}

TEST(BitmapsTest, DibBitsRoundTripInEitherRowOrder)
{
    MemoryCanvas canvas(5, 2, RGB(0, 0, 0));
    SetPixel(canvas.dc(), 0, 0, RGB(1, 2, 3));
    SetPixel(canvas.dc(), 4, 1, RGB(4, 5, 6));
    BITMAPINFO info = dib_info(5, 2, 24);
    std::vector<BYTE> bits(32, 0xEE);
    // Converts the 32-bit canvas into the 24-bit layout described by info and returns the 2 rows
    // copied; 32 bytes hold 2 rows of 16.
    ASSERT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
    // Bottom-up: the bottom row first, each row 15 bytes plus one of padding.
    EXPECT_EQ(bits[12], 6);
    EXPECT_EQ(bits[14], 4);
    EXPECT_EQ(bits[16], 3);
    EXPECT_EQ(bits[18], 1);

    // A second canvas receives the same bytes, showing that SetDIBits reads back the layout
    // GetDIBits wrote.
    MemoryCanvas copy(5, 2);
    ASSERT_EQ(SetDIBits(copy.dc(), copy.bitmap(), 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(copy.dc(), 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(copy.dc(), 4, 1), RGB(4, 5, 6));

    // Top-down 32-bit bits drawn stretched to twice the size.
    const std::vector<BYTE> top_down { 0xFF, 0, 0, 0, 0, 0xFF, 0, 0 };
    // Height -1 marks the two pixels as top-down. Each pixel is four bytes, blue first, so the
    // first is pure blue and the second pure green.
    BITMAPINFO two = dib_info(2, -1, 32);
    MemoryCanvas stretched(4, 2);
    // Returns the one source scan line drawn; each source pixel covers a 2 x 2 block of the
    // target.
    EXPECT_EQ(StretchDIBits(stretched.dc(), 0, 0, 4, 2, 0, 0, 2, 1, top_down.data(), &two, DIB_RGB_COLORS, SRCCOPY), 1);
    // # marks blue pixels, so the left half of both rows comes from the first source pixel.
    EXPECT_EQ(stretched.picture(RGB(0, 0, 255), { 0, 0, 4, 2 }), "##..\n##..\n");
    EXPECT_EQ(GetPixel(stretched.dc(), 3, 1), RGB(0, 255, 0));
}

TEST(BitmapsTest, MonochromeAndCompatibleBitmaps)
{
    // Rows of a 1-bit bitmap are padded to 16 bits; a set bit is white.
    const BYTE rows[] = { 0xA0, 0x00, 0x40, 0x00 };
    HBITMAP mono = CreateBitmap(3, 2, 1, 1, rows);
    ASSERT_NE(mono, nullptr);
    BITMAP info {};
    GetObject(mono, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmWidthBytes, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    BYTE back[4] = {};
    // Reads back the same four bytes that were passed in, padding included.
    EXPECT_EQ(GetBitmapBits(mono, sizeof back, back), 4);
    EXPECT_EQ(std::memcmp(back, rows, sizeof rows), 0);

    // Compatible bitmaps are 32-bit even on a DC that holds a monochrome bitmap.
    HBITMAP colour = CreateCompatibleBitmap(dc, 2, 2);
    GetObject(colour, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // An 8-bit bitmap from CreateBitmap is not supported and yields null.
    EXPECT_EQ(CreateBitmap(2, 2, 1, 8, nullptr), nullptr);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(mono);
    DeleteObject(colour);
}

} // namespace bitmaps_test
} // namespace
