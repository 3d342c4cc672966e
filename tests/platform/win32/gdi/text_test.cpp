/*
 * Checks the GDI text layer against outside measurements and pixel reads. Text extents must equal
 * hb-shape advances rounded per glyph, TextOut and ExtTextOut must place, clip and colour their
 * output as each alignment and flag asks, and a saved DC state must bring back font and alignment.
 * The helpers build fonts from a LOGFONTA, measure with GetTextExtentPoint32 and find the painted
 * area with ink_box. print_text draws a text on either a memory bitmap or a Cairo page DC, so
 * repeated drawings can be compared pixel for pixel. Each test selects the stock system font
 * before deleting its own, because a selected font cannot be deleted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/gdi.h"
#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/platform/win32/gdi/project_fonts.h"
#include "tests/support/run_tool.h"

namespace {
namespace text_test {
namespace {

// A negative height asks for an em of that many pixels, as GDI reads lfHeight; every other
// LOGFONTA field stays zero and takes GDI's default.
HFONT make_font(LONG height, const char* face, BYTE charset = ANSI_CHARSET)
{
    LOGFONTA log {};
    log.lfHeight = height;
    log.lfCharSet = charset;
    // Copying at most LF_FACESIZE - 1 bytes into the zeroed struct leaves the last byte zero, so
    // an over-long face name is cut short but stays terminated.
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&log);
}

/// The width hb-shape gives UTF-8 text at a pixel em, each glyph's advance rounded to a pixel,
/// without kerning or ligatures, as GDI lays text out.
int shaped_width(const std::string& file, int em, const std::string& utf8)
{
    // With glyph names and clusters turned off, the output holds only glyph ids, each followed by
    // '+' and its x advance in font units.
    const auto result = test_support::run_tool({ "hb-shape", "--font-file=" + liberation_folder + file,
                                                 "--features=-kern,-liga,-clig", "--no-glyph-names", "--no-clusters",
                                                 "--", utf8 });
    // A failed run is recorded but parsing goes on, so the caller's width comparison fails as well
    // instead of the test stopping here.
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const int upem = 2048; // every Liberation face
    int width = 0;
    // Each '+' starts an advance, and stod reads the number up to the next '|' or ']'. Each
    // advance is scaled and rounded on its own: 1139 units at em 13 adds lround(1139 * 13 /
    // 2048.0) = lround(7.23) = 7. Rounding errors therefore add up over the glyphs, as they do
    // with whole-pixel advances.
    for (std::size_t plus = result.out.find('+'); plus != std::string::npos; plus = result.out.find('+', plus + 1))
        width += int(std::lround(std::stod(result.out.substr(plus + 1)) * em / upem));
    return width;
}

SIZE extent(HDC dc, const std::string& bytes)
{
    SIZE size {};
    // On failure the zeroed size is still returned, so the caller's own checks report the failure
    // too.
    EXPECT_TRUE(GetTextExtentPoint32(dc, bytes.data(), int(bytes.size()), &size));
    return size;
}

/// The smallest rectangle holding every pixel that is not `background`; empty when none.
RECT ink_box(HDC dc, int width, int height, COLORREF background = RGB(255, 255, 255))
{
    // Starts inverted, with left and top at the far edges and right and bottom at zero, so the
    // first inked pixel sets all four. Right and bottom are exclusive: a lone ink pixel at (5,7)
    // gives (5,7)-(6,8).
    RECT box { width, height, 0, 0 };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetPixel(dc, x, y) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    }
    // With no ink, left is still width, which is not below right's zero, so an all-background
    // canvas yields the empty RECT {} and not the inverted one.
    return box.left < box.right ? box : RECT {};
}

bool same_rect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Formats a rectangle as (left,top)-(right,bottom) for failure messages.
std::string describe(const RECT& r)
{
    std::ostringstream text;
    text << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return text.str();
}

} // namespace

// Each case pairs the bytes GDI measures in the ANSI code page with the same text spelt in UTF-8
// for hb-shape, and names the font file the face must resolve to. The text 'AVAWAY Te fi' holds
// pairs that kerning or ligatures would change, so equal widths also show that GDI applies
// neither.
TEST(TextTest, ExtentsEqualRoundedShapedAdvances)
{
    struct Case {
        const char* face;
        const char* file;
        int em;
        std::string bytes;
        std::string utf8;
    };
    const std::vector<Case> cases {
        { "Arial", "LiberationSans-Regular.ttf", 13, "Hello, World", "Hello, World" },
        { "Arial", "LiberationSans-Regular.ttf", 13, "AVAWAY Te fi", "AVAWAY Te fi" },
        { "Segoe UI", "LiberationSans-Regular.ttf", 12, "Datei \xF6" "ffnen", "Datei \xC3\xB6" "ffnen" },
        { "Times New Roman", "LiberationSerif-Regular.ttf", 17, "Quarterly \x80 figures", "Quarterly \xE2\x82\xAC figures" },
        { "Courier New", "LiberationMono-Regular.ttf", 15, "mono 0123", "mono 0123" },
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        // -c.em asks for an em of exactly c.em pixels, the same em that shaped_width scales by.
        HFONT font = make_font(-c.em, c.face);
        SelectObject(dc, font);
        TEXTMETRIC tm {};
        GetTextMetrics(dc, &tm);
        const SIZE size = extent(dc, c.bytes);
        EXPECT_EQ(size.cx, shaped_width(c.file, c.em, c.utf8)) << c.bytes;
        // The extent's height is the font's full cell height, whatever characters the text holds.
        EXPECT_EQ(size.cy, tm.tmHeight) << c.bytes;
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    DeleteDC(dc);
}

// The same byte 0xB9 must measure as a different character under each charset. The font's
// lfCharSet picks the code page the byte is decoded through, and each width is compared with
// hb-shape's width for that character.
TEST(TextTest, CharsetDecidesHowBytesDecode)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT central = make_font(-40, "Arial", EASTEUROPE_CHARSET);
    HFONT western = make_font(-40, "Arial", ANSI_CHARSET);
    SelectObject(dc, central);
    EXPECT_EQ(extent(dc, "\xB9").cx, shaped_width("LiberationSans-Regular.ttf", 40, "\xC4\x85")); // a with ogonek
    SelectObject(dc, western);
    EXPECT_EQ(extent(dc, "\xB9").cx, shaped_width("LiberationSans-Regular.ttf", 40, "\xC2\xB9")); // superscript one
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(central);
    DeleteObject(western);
    DeleteDC(dc);
}

// GetTextExtentPoint32 measures raw bytes: a tab gets a space's width and no tab stop, '&' is an
// ordinary glyph and not a mnemonic prefix, an empty string measures zero and a negative count is
// refused. The '&File' sum also shows that no kerning is applied between '&' and 'F'.
TEST(TextTest, AmpersandIsPlainAndTabMeasuresAsSpace)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = make_font(-13, "Arial");
    SelectObject(dc, font);
    EXPECT_EQ(extent(dc, "a\tb").cx, extent(dc, "a b").cx);
    EXPECT_EQ(extent(dc, "&File").cx, extent(dc, "&").cx + extent(dc, "File").cx);
    EXPECT_EQ(extent(dc, "").cx, 0);
    SIZE size {};
    EXPECT_FALSE(GetTextExtentPoint32(dc, "a", -1, &size));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(dc);
}

// With text and background in one colour, what TextOut paints in OPAQUE mode is exactly the cell.
TEST(TextTest, AlignmentPlacesTheCell)
{
    MemoryCanvas canvas(200, 80);
    HDC dc = canvas.dc();
    HFONT font = make_font(-20, "Arial");
    SelectObject(dc, font);
    TEXTMETRIC tm {};
    GetTextMetrics(dc, &tm);
    const SIZE size = extent(dc, "Cell");
    const int cx = size.cx;
    const int cy = tm.tmHeight;
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextColor(dc, RGB(0, 0, 255));
    struct Case {
        UINT align;
        RECT expected;
    };
    // The reference point is (100, 40) in every case. TA_CENTER puts the left edge at 100 - cx / 2
    // with integer division, so for cx = 41 the cell spans 80 to 121. TA_BASELINE puts the
    // baseline on y = 40, so the cell reaches tmAscent above it and tmDescent below it.
    const std::vector<Case> cases {
        { TA_LEFT | TA_TOP, { 100, 40, 100 + cx, 40 + cy } },
        { TA_RIGHT | TA_TOP, { 100 - cx, 40, 100, 40 + cy } },
        { TA_CENTER | TA_TOP, { 100 - cx / 2, 40, 100 - cx / 2 + cx, 40 + cy } },
        { TA_LEFT | TA_BOTTOM, { 100, 40 - cy, 100 + cx, 40 } },
        { TA_LEFT | TA_BASELINE, { 100, 40 - tm.tmAscent, 100 + cx, 40 + tm.tmDescent } },
    };
    for (const Case& c : cases) {
        // Each case starts from a white canvas, so ink_box sees only that case's cell.
        canvas.fill(RGB(255, 255, 255));
        SetTextAlign(dc, c.align);
        EXPECT_EQ(GetTextAlign(dc), c.align);
        ASSERT_TRUE(TextOut(dc, 100, 40, "Cell", 4));
        const RECT box = ink_box(dc, 200, 80);
        EXPECT_TRUE(same_rect(box, c.expected)) << c.align << ": " << describe(box) << " != " << describe(c.expected);
    }
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(TextTest, UpdateCpContinuesFromTheCurrentPosition)
{
    MemoryCanvas canvas(200, 40);
    HDC dc = canvas.dc();
    HFONT font = make_font(-16, "Arial");
    SelectObject(dc, font);
    // The black background colour makes the painted cells show in full, so the ink box edges below
    // are the cell edges and not the outlines of the glyphs.
    SetBkColor(dc, RGB(0, 0, 0));
    const int first = extent(dc, "one").cx;
    const int second = extent(dc, "two").cx;
    // With TA_UPDATECP, TextOut starts at the current position and moves it right by the drawn
    // text's width, while y stays where it was.
    SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, 10, 5, nullptr);
    TextOut(dc, 150, 30, "one", 3); // the coordinates are ignored
    TextOut(dc, 150, 30, "two", 3);
    POINT position {};
    // MoveToEx hands back the position from before the move, which is how the test reads where the
    // two calls left it. With first = 25 and second = 27 that is 10 + 25 + 27 = 62.
    MoveToEx(dc, 0, 0, &position);
    EXPECT_EQ(position.x, 10 + first + second);
    EXPECT_EQ(position.y, 5);
    const RECT box = ink_box(dc, 200, 40);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 10 + first + second);
    EXPECT_EQ(box.top, 5);
    SetTextAlign(dc, TA_LEFT);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(TextTest, GlyphsAreGrayscaleAntiAliasedInTheTextColour)
{
    MemoryCanvas canvas(120, 40);
    HDC dc = canvas.dc();
    HFONT font = make_font(-24, "Times New Roman");
    SelectObject(dc, font);
    // TRANSPARENT keeps every pixel outside the glyphs white, so any pixel that is neither white
    // nor black is glyph edge coverage. The text colour is left at its default, which the black
    // count expects to be black.
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 4, 4, "Wave", 4);
    int black = 0;
    int gray = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            if (pixel == RGB(0, 0, 0))
                ++black;
            else if (pixel != RGB(255, 255, 255)) {
                ++gray;
                // Edge pixels must have equal red, green and blue, so coverage blends evenly
                // toward the text colour with no per-channel colour fringes.
                EXPECT_TRUE(GetRValue(pixel) == GetGValue(pixel) && GetGValue(pixel) == GetBValue(pixel))
                    << x << "," << y;
            }
        }
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(gray, 0);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(TextTest, ExtTextOutOpaqueClippedAndAdvances)
{
    MemoryCanvas canvas(200, 60);
    HDC dc = canvas.dc();
    HFONT font = make_font(-30, "Arial");
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, RGB(0, 255, 0));

    // ETO_OPAQUE fills the rectangle even in TRANSPARENT mode; ETO_CLIPPED keeps the ink in it.
    const RECT rect { 20, 10, 50, 40 };
    ASSERT_TRUE(ExtTextOut(dc, 20, 10, ETO_OPAQUE | ETO_CLIPPED, &rect, "MMMM", 4, nullptr));
    // 'MMMM' at a 30-pixel em runs far past the rectangle's right edge at 50, yet the ink box is
    // exactly the rectangle: the opaque fill covers it and clipping cuts the glyphs at its edge.
    EXPECT_TRUE(same_rect(ink_box(dc, 200, 60), rect)) << describe(ink_box(dc, 200, 60));
    // The fill uses the background colour, green, even though the background mode is TRANSPARENT.
    EXPECT_EQ(GetPixel(dc, 20, 10), RGB(0, 255, 0));

    // lpDx puts each character at its own advance.
    canvas.fill(RGB(255, 255, 255));
    // With advances of 60 from x = 10, the three glyphs start at 10, 70 and 130, much farther
    // apart than the natural spacing of 'l'. Each 20-pixel window from those starts must hold ink.
    const INT advances[] = { 60, 60, 60 };
    ASSERT_TRUE(ExtTextOut(dc, 10, 10, 0, nullptr, "lll", 3, advances));
    const int ink_columns_near[] = { 10, 70, 130 };
    for (int start : ink_columns_near) {
        bool inked = false;
        for (int x = start; x < start + 20; ++x)
            for (int y = 10; y < 50; ++y)
                inked = inked || GetPixel(dc, x, y) != RGB(255, 255, 255);
        EXPECT_TRUE(inked) << start;
    }
    const RECT box = ink_box(dc, 200, 60);
    // The last glyph starts at 130 and is narrow, so ink at 150 or beyond would mean a glyph was
    // drawn past its given advance.
    EXPECT_LT(box.right, 150);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

/// A text drawn on a white target of its own, with what it measured: on a memory bitmap, where
/// advances are whole pixels, or on a Cairo page as printed pages are, with exact advances.
struct TextPrint {
    // width and height are the text extent, measured on the same DC just before drawing.
    int width = 0;
    int height = 0;
    // Every pixel as a decimal value followed by a space, row by row, and empty when pixels were
    // not read. Two prints compare equal only if every pixel matches.
    std::string pixels;
};

// Builds a 600 x 20 white target, measures the text, draws it centred with DrawText and reads the
// pixels back. On a page, the DC draws into the Cairo image surface through cr and pixels are read
// from its memory. Otherwise a memory DC with its own bitmap is used, pixels come from GetPixel,
// and the Cairo surface is left unused.
TextPrint print_text(const LOGFONTA& log, const std::string& text, bool page, bool read_pixels = true)
{
    constexpr int width = 600;
    constexpr int height = 20;
    platform::gdi::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_t* cr = cairo_create(surface.get());
    HDC dc = page ? platform::gdi::create_cairo_dc(cr, { width, height }, platform::gdi::screen_caps(), true)
                  : CreateCompatibleDC(nullptr);
    HBITMAP bitmap = page ? nullptr : CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old_bitmap = page ? nullptr : SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, width, height, WHITENESS);
    HFONT font = CreateFontIndirect(&log);
    HGDIOBJ old_font = SelectObject(dc, font);
    TextPrint print;
    const SIZE size = extent(dc, text);
    print.width = size.cx;
    print.height = size.cy;
    RECT box { 0, 0, width, height };
    // DT_NOPREFIX draws '&' as a plain character instead of taking it as an underline prefix.
    DrawText(dc, text.data(), int(text.size()), &box, DT_CENTER | DT_NOPREFIX);
    // Cairo drawing must be flushed before the surface memory is read directly.
    cairo_surface_flush(surface.get());
    // With read_pixels false the read-back is skipped; callers use this for drawings made only to
    // change what the font keeps.
    for (int y = 0; read_pixels && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (page) {
                const unsigned char* row = cairo_image_surface_get_data(surface.get())
                    + std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface.get());
                // RGB24 leaves the top byte of each 32-bit pixel unused, so it is masked off and
                // only the colour is compared.
                print.pixels += std::to_string(reinterpret_cast<const std::uint32_t*>(row)[x] & 0x00FFFFFF);
            } else {
                print.pixels += std::to_string(GetPixel(dc, x, y));
            }
            print.pixels += ' ';
        }
    }
    // The font and bitmap are taken out of the DC before they are deleted, and the DC goes before
    // the Cairo context it draws through.
    SelectObject(dc, old_font);
    DeleteObject(font);
    if (!page) {
        SelectObject(dc, old_bitmap);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    cairo_destroy(cr);
    return print;
}

TEST(TextTest, ATextDrawnAgainDrawsAndMeasuresAsItsFirstDrawing)
{
    // A font keeps the layouts of its recent texts; one kept must come back only for the same
    // text in the same font, whatever the other fonts drew of the same text meanwhile.
    const std::string letterhead = "Muster GmbH \xB7 Hauptstra\xDF" "e 1 \xB7 12345 Berlin";
    struct Case {
        const char* name;
        const char* face;
        LONG height;
        LONG weight;
        BYTE underline;
        BYTE strike;
        std::string text;
    };
    // Each case after the first changes one property of the font, or the text. A layout kept under
    // too loose a match, such as face and size alone or a shared text prefix, would then show up
    // as a different width or pixels.
    const Case cases[] = {
        { "first", "Arial", -13, FW_NORMAL, 0, 0, letterhead },
        { "another size", "Arial", -14, FW_NORMAL, 0, 0, letterhead },
        { "bold", "Arial", -13, FW_BOLD, 0, 0, letterhead },
        { "underlined", "Arial", -13, FW_NORMAL, 1, 0, letterhead },
        { "struck out", "Arial", -13, FW_NORMAL, 0, 1, letterhead },
        { "another face", "Times New Roman", -13, FW_NORMAL, 0, 0, letterhead },
        { "another text", "Arial", -13, FW_NORMAL, 0, 0, "Muster GmbH \xB7 Hauptstra\xDF" "e 2" },
        { "a text too long to keep", "Arial", -13, FW_NORMAL, 0, 0, std::string(40, 'W') + std::string(300, 'i') },
    };
    const auto font_of = [](const Case& c) {
        LOGFONTA log {};
        log.lfHeight = c.height;
        log.lfWeight = c.weight;
        log.lfUnderline = c.underline;
        log.lfStrikeOut = c.strike;
        log.lfCharSet = ANSI_CHARSET;
        std::strncpy(log.lfFaceName, c.face, LF_FACESIZE - 1);
        return log;
    };
    for (const bool page : { false, true }) {
        // Each expected drawing is a first one: the font's kept texts are pushed out before it.
        std::vector<TextPrint> expected;
        for (const Case& c : cases) {
            // Drawing k_kept_texts_per_font other texts in the case's font first pushes out any
            // layout kept from earlier cases, so the expected print comes from a fresh layout.
            for (std::size_t i = 0; i < platform::gdi::k_kept_texts_per_font; ++i)
                print_text(font_of(c), "filler " + std::to_string(i), page, false);
            expected.push_back(print_text(font_of(c), c.text, page));
        }
        // In the first round each case is drawn after every other case has drawn in its own font.
        // In the second round the first round's layouts are kept. Both rounds must match the fresh
        // prints exactly.
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < std::size(cases); ++i) {
                SCOPED_TRACE(std::string(cases[i].name) + (page ? " on a page" : " on a bitmap"));
                const TextPrint again = print_text(font_of(cases[i]), cases[i].text, page);
                EXPECT_EQ(again.width, expected[i].width);
                EXPECT_EQ(again.height, expected[i].height);
                // EXPECT_TRUE reports a mismatch without printing the two 12,000-pixel strings.
                EXPECT_TRUE(again.pixels == expected[i].pixels);
            }
        }
    }
}

// SaveDC records the DC state before the font and alignment change. RestoreDC must bring back the
// stock system font and TA_LEFT | TA_TOP, which deselects the font, so DeleteObject now succeeds
// where it failed before.
TEST(TextTest, SavedStateRestoresFontAndAlignment)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = make_font(-30, "Arial");
    const int saved = SaveDC(dc);
    SelectObject(dc, font);
    SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
    EXPECT_FALSE(DeleteObject(font)); // still selected
    ASSERT_TRUE(RestoreDC(dc, saved));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetTextAlign(dc), TA_LEFT | TA_TOP);
    EXPECT_TRUE(DeleteObject(font));
    DeleteDC(dc);
}

} // namespace text_test
} // namespace
