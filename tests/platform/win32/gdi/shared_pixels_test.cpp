#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/gdi/shared_pixels.h"
#include "tests/platform/win32/gdi/memory_canvas.h"

namespace {
namespace shared_pixels_test {

constexpr int k_width = 37;
constexpr int k_height = 23;

/// A picture in which neighbouring pixels differ, so that any sample taken from the wrong place
/// or averaged over the wrong area shows.
std::vector<std::uint32_t> busy_picture(int shift = 0)
{
    std::vector<std::uint32_t> pixels(std::size_t(k_width) * k_height);
    for (int y = 0; y < k_height; ++y)
        for (int x = 0; x < k_width; ++x)
            pixels[std::size_t(y) * k_width + x] = std::uint32_t((x * 37 + y * 11 + shift) % 256) << 16
                | std::uint32_t((x * 5 + y * 53) % 256) << 8 | std::uint32_t((x * y * 7) % 256);
    return pixels;
}

/// A memory DC holding a bitmap, given back when it goes.
class SourceDc {
public:
    explicit SourceDc(HBITMAP bitmap)
        : m_dc(CreateCompatibleDC(nullptr)), m_bitmap(bitmap), m_old(SelectObject(m_dc, bitmap))
    {
    }
    ~SourceDc()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    SourceDc(const SourceDc&) = delete;
    SourceDc& operator=(const SourceDc&) = delete;
    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

/// An ordinary DIB section with the same pixels: what shared pixels must draw like.
HBITMAP plain_section(const std::vector<std::uint32_t>& top_down)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = k_width;
    info.bmiHeader.biHeight = k_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_TRUE(section && bits);
    for (int y = 0; y < k_height; ++y)
        std::memcpy(static_cast<std::uint32_t*>(bits) + std::size_t(k_height - 1 - y) * k_width,
                    top_down.data() + std::size_t(y) * k_width, std::size_t(k_width) * 4);
    return section;
}

struct Stretch {
    const char* name;
    RECT dest; ///< left, top, width, height
    RECT source; ///< left, top, width, height
    RECT clip; ///< the destination area painted; empty paints all
};

/// Every pixel of a canvas, as text, for a comparison that shows where two renders differ.
std::string pixels_of(const MemoryCanvas& canvas, int width, int height)
{
    std::string text;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            text += std::to_string(GetPixel(canvas.dc(), x, y)) + ' ';
        text += '\n';
    }
    return text;
}

void paint(const MemoryCanvas& canvas, HDC source, const Stretch& stretch, int mode)
{
    SetStretchBltMode(canvas.dc(), mode);
    if (stretch.clip.right > stretch.clip.left) {
        HRGN clip = CreateRectRgn(stretch.clip.left, stretch.clip.top, stretch.clip.right, stretch.clip.bottom);
        SelectClipRgn(canvas.dc(), clip);
        DeleteObject(clip);
    }
    EXPECT_TRUE(StretchBlt(canvas.dc(), stretch.dest.left, stretch.dest.top, stretch.dest.right, stretch.dest.bottom,
                           source, stretch.source.left, stretch.source.top, stretch.source.right,
                           stretch.source.bottom, SRCCOPY));
    SelectClipRgn(canvas.dc(), nullptr);
}

constexpr int k_canvas = 60;

TEST(SharedPixelsTest, DrawLikeAPlainSectionHoweverOftenAndWhereverTheyAreStretched)
{
    const std::vector<std::uint32_t> picture = busy_picture();
    auto shared = std::make_shared<platform::gdi::SharedPixels>(k_width, k_height, picture);
    const SourceDc plain(plain_section(picture));
    // Kept results are reused by offset within the destination: the same span and size drawn at
    // another place, mirrored, clipped to a part first and whole later, and partly outside the
    // picture, must all come out as the plain section draws them.
    const Stretch stretches[] = {
        { "shrunk", { 3, 4, 13, 9 }, { 0, 0, k_width, k_height }, {} },
        { "same size elsewhere", { 20, 30, 13, 9 }, { 0, 0, k_width, k_height }, {} },
        { "part first", { 5, 5, 13, 9 }, { 0, 0, k_width, k_height }, { 8, 6, 12, 9 } },
        { "then the whole", { 5, 5, 13, 9 }, { 0, 0, k_width, k_height }, {} },
        { "mirrored", { 40, 40, -13, -9 }, { 0, 0, k_width, k_height }, {} },
        { "a part of the source", { 0, 0, 7, 5 }, { 10, 5, 20, 11 }, {} },
        { "another part at the first size", { 3, 4, 13, 9 }, { 5, 3, 30, 18 }, {} },
        { "beyond the source", { 0, 0, 11, 7 }, { -10, -4, k_width + 20, k_height + 8 }, {} },
        { "grown", { 1, 1, 50, 40 }, { 2, 3, 9, 7 }, {} },
    };
    for (const int mode : { HALFTONE, COLORONCOLOR }) {
        for (const Stretch& stretch : stretches) {
            SCOPED_TRACE(std::string(stretch.name) + (mode == HALFTONE ? " averaged" : " nearest"));
            // A fresh bitmap each time: the results are kept with the pixels, not the bitmap.
            const SourceDc from_shared(platform::gdi::create_shared_dib_section(shared));
            MemoryCanvas expected(k_canvas, k_canvas);
            MemoryCanvas actual(k_canvas, k_canvas);
            paint(expected, plain.dc(), stretch, mode);
            paint(actual, from_shared.dc(), stretch, mode);
            EXPECT_EQ(pixels_of(actual, k_canvas, k_canvas), pixels_of(expected, k_canvas, k_canvas));
        }
    }
}

TEST(SharedPixelsTest, AWrittenBitmapTakesItsOwnCopyAndDrawsItsNewPixels)
{
    const std::vector<std::uint32_t> picture = busy_picture();
    auto shared = std::make_shared<platform::gdi::SharedPixels>(k_width, k_height, picture);
    const SourceDc drawn(platform::gdi::create_shared_dib_section(shared));
    const SourceDc written(platform::gdi::create_shared_dib_section(shared));
    const SourceDc untouched(platform::gdi::create_shared_dib_section(shared));
    const Stretch whole { "whole", { 0, 0, 12, 8 }, { 0, 0, k_width, k_height }, {} };
    // Averages kept before the writes must not come back for the written bitmaps.
    MemoryCanvas before(k_canvas, k_canvas);
    paint(before, untouched.dc(), whole, HALFTONE);

    // One bitmap is drawn on through its DC, another written through its bits.
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    const RECT all { 0, 0, k_width, k_height };
    FillRect(drawn.dc(), &all, black);
    DeleteObject(black);
    BYTE* bits = platform::gdi::dib_bits_to_write(written.bitmap());
    ASSERT_NE(bits, nullptr);
    std::memset(bits, 0xFF, std::size_t(k_width) * k_height * 4);

    EXPECT_EQ(GetPixel(drawn.dc(), 3, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(written.dc(), 3, 3), RGB(255, 255, 255));
    const std::uint32_t original = picture[std::size_t(3) * k_width + 3];
    EXPECT_EQ(GetPixel(untouched.dc(), 3, 3), platform::gdi::to_colorref(original));
    const BYTE* untouched_bits = platform::gdi::dib_bits_to_read(untouched.bitmap());
    EXPECT_EQ(std::memcmp(untouched_bits, shared->dib_bits().data(), shared->dib_bits().size()), 0);
    const BYTE* drawn_bits = platform::gdi::dib_bits_to_read(drawn.bitmap());
    EXPECT_EQ(drawn_bits[0] | drawn_bits[1] | drawn_bits[2], 0);

    struct Case {
        const char* name;
        HDC source;
        COLORREF every_pixel; ///< 0xFFFFFFFF: as before the writes
    };
    for (const Case& c : { Case { "drawn", drawn.dc(), RGB(0, 0, 0) }, Case { "written", written.dc(), RGB(255, 255, 255) },
                           Case { "untouched", untouched.dc(), 0xFFFFFFFF } }) {
        SCOPED_TRACE(c.name);
        MemoryCanvas after(k_canvas, k_canvas, RGB(1, 2, 3));
        paint(after, c.source, whole, HALFTONE);
        if (c.every_pixel == 0xFFFFFFFF) {
            EXPECT_EQ(pixels_of(after, 12, 8), pixels_of(before, 12, 8));
        } else {
            MemoryCanvas uniform(k_canvas, k_canvas, c.every_pixel);
            EXPECT_EQ(pixels_of(after, 12, 8), pixels_of(uniform, 12, 8));
        }
    }
}

/// A page of a print job or PDF: a target without readable pixels, seen through its replay.
class Page {
public:
    Page()
        : m_recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR, &k_area))
    {
        cairo_t* cr = cairo_create(m_recording.get());
        m_dc = platform::gdi::create_cairo_dc(cr, { k_canvas, k_canvas }, platform::gdi::screen_caps(), true);
        cairo_destroy(cr);
        PatBlt(m_dc, 0, 0, k_canvas, k_canvas, WHITENESS);
    }
    ~Page() { DeleteDC(m_dc); }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    void stretch(HDC source, SIZE size, int mode)
    {
        SetStretchBltMode(m_dc, mode);
        EXPECT_TRUE(StretchBlt(m_dc, 3, 4, size.cx, size.cy, source, 0, 0, k_width, k_height, SRCCOPY));
    }

    std::string pixels()
    {
        platform::gdi::SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, k_canvas, k_canvas));
        cairo_t* replay = cairo_create(image.get());
        cairo_set_source_surface(replay, m_recording.get(), 0, 0);
        cairo_paint(replay);
        cairo_destroy(replay);
        cairo_surface_flush(image.get());
        const unsigned char* data = cairo_image_surface_get_data(image.get());
        std::string text;
        for (int y = 0; y < k_canvas; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(image.get()));
            for (int x = 0; x < k_canvas; ++x)
                text += std::to_string(row[x] & 0x00FFFFFF) + ' ';
            text += '\n';
        }
        return text;
    }

private:
    static constexpr cairo_rectangle_t k_area { 0, 0, k_canvas, k_canvas };
    platform::gdi::SurfacePtr m_recording;
    HDC m_dc = nullptr;
};

TEST(SharedPixelsTest, OnPagesTheyDrawLikeAPlainSectionWhateverWasDrawnBefore)
{
    // Each page of a job draws its letterhead again; what one page drew must come back only for
    // the same pixels at the same size, never for another size or a picture replaced since.
    struct Step {
        const char* name;
        int picture; ///< a new picture makes new shared pixels, as a file replaced on disk does
        SIZE size;
    };
    const Step steps[] = {
        { "first page", 0, { 13, 9 } },
        { "next page", 0, { 13, 9 } },
        { "another size", 0, { 20, 15 } },
        { "the picture replaced", 1, { 20, 15 } },
        { "the first picture again", 0, { 20, 15 } },
        { "mirrored", 0, { -20, -15 } },
    };
    const std::vector<std::uint32_t> pictures[] = { busy_picture(), busy_picture(101) };
    for (const int mode : { HALFTONE, COLORONCOLOR }) {
        // All expected pages first: a plain section drawn in between would hide a copy kept wrongly.
        std::vector<std::string> expected;
        for (const Step& step : steps) {
            const SourceDc plain(plain_section(pictures[step.picture]));
            Page page;
            page.stretch(plain.dc(), step.size, mode);
            expected.push_back(page.pixels());
        }
        std::shared_ptr<platform::gdi::SharedPixels> shared;
        int shown = -1;
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(std::string(steps[i].name) + (mode == HALFTONE ? " averaged" : " nearest"));
            if (steps[i].picture != shown) {
                shared.reset();
                shared = std::make_shared<platform::gdi::SharedPixels>(k_width, k_height, pictures[steps[i].picture]);
                shown = steps[i].picture;
            }
            const SourceDc from_shared(platform::gdi::create_shared_dib_section(shared));
            Page page;
            page.stretch(from_shared.dc(), steps[i].size, mode);
            EXPECT_EQ(page.pixels(), expected[i]);
        }
    }
}

} // namespace shared_pixels_test
} // namespace
