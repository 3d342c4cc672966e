/*
 * Checks DrawText against a 300x200 memory canvas with an Arial font of lfHeight -16 selected. The
 * cases cover measuring with DT_CALCRECT, the value returned for vertical placement, the prefix
 * underline with the double ampersand, and clipping. Expected sizes come from the selected font's
 * own tmHeight and GetTextExtentPoint32 widths rather than fixed pixel counts. gtest builds the
 * fixture anew for each test, creating and selecting the font, and tears it down again after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/gdi/gdi.h"
#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/platform/win32/gdi/project_fonts.h"

namespace {
namespace draw_text_test {
namespace {

class DrawTextTest : public testing::Test {
protected:
    // The negative lfHeight asks for a character height of 16 rather than a cell height; tmHeight,
    // read after selection, is the per-line height every expectation is built on.
    DrawTextTest()
    {
        LOGFONTA log {};
        log.lfHeight = -16;
        std::strcpy(log.lfFaceName, "Arial");
        m_font = CreateFontIndirect(&log);
        SelectObject(m_canvas.dc(), m_font);
        GetTextMetrics(m_canvas.dc(), &m_tm);
    }
    // The stock font goes back in first, so the font being deleted is no longer the one the DC
    // holds.
    ~DrawTextTest() override
    {
        SelectObject(m_canvas.dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(m_font);
    }

    // Measures the text exactly as given, with no prefix or line processing, so "&File" counts its
    // ampersand; the tests use this to build expected widths.
    int width(const std::string& text)
    {
        SIZE size {};
        GetTextExtentPoint32(m_canvas.dc(), text.data(), int(text.size()), &size);
        return size.cx;
    }

    // True only if every pixel of row y from left up to, but not including, right is black; an
    // empty range gives true.
    bool row_inked(int y, int left, int right)
    {
        for (int x = left; x < right; ++x)
            if (GetPixel(m_canvas.dc(), x, y) != RGB(0, 0, 0))
                return false;
        return true;
    }

    // Stops at the first pixel that is not white; right and bottom are exclusive.
    bool any_ink(const RECT& area)
    {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (GetPixel(m_canvas.dc(), x, y) != RGB(255, 255, 255))
                    return true;
        return false;
    }

    MemoryCanvas m_canvas { 300, 200 };
    HFONT m_font = nullptr;
    TEXTMETRIC m_tm {};
};

} // namespace

TEST_F(DrawTextTest, CalcRectMeasuresLinesAndBreaks)
{
    const int h = m_tm.tmHeight;
    struct Case {
        std::string text;
        UINT format;
        int limit;
        int expected_width;
        int expected_lines;
    };
    // "&File" loses its prefix, so its width is that of "File". "one\r\ntwo\nthree\rfour" breaks
    // at \r\n, \n and \r alike, giving 4 lines whose widest is "three". Under DT_SINGLELINE the \n
    // is measured as a character.
    const std::vector<Case> cases {
        { "&File", DT_SINGLELINE, 200, width("File"), 1 },
        { "&File", DT_SINGLELINE | DT_NOPREFIX, 200, width("&File"), 1 },
        { "A&&B", 0, 200, width("A&B"), 1 },
        { "one\r\ntwo\nthree\rfour", 0, 200, width("three"), 4 },
        { "one\ntwo", DT_SINGLELINE | DT_NOPREFIX, 200, width("one\ntwo"), 1 },
        { "alpha beta gamma", DT_WORDBREAK, width("alpha beta"), width("alpha beta"), 2 },
        // Blank-only breaking: the over-long word gets a line of its own and stays whole.
        { "a incomprehensibilities b", DT_WORDBREAK, width("a b"), width("incomprehensibilities"), 3 },
        { "abcdefghijkl", DT_SINGLELINE | DT_END_ELLIPSIS, width("abcd..."), width("abcd..."), 1 },
        { "tab\there", DT_EXPANDTABS, 200, 8 * m_tm.tmAveCharWidth + width("here"), 1 },
    };
    for (const Case& c : cases) {
        // A bottom of 25 is below any result, so the expected bottom shows DT_CALCRECT grows the
        // rectangle to the text height while left and top stay put.
        RECT rect { 10, 20, 10 + c.limit, 25 };
        const int height = DrawText(m_canvas.dc(), c.text.data(), int(c.text.size()), &rect, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.expected_lines * h) << c.text;
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.top, 20);
        EXPECT_EQ(rect.right, 10 + c.expected_width) << c.text;
        EXPECT_EQ(rect.bottom, 20 + c.expected_lines * h) << c.text;
    }
    EXPECT_FALSE(any_ink({ 0, 0, 300, 200 })); // measuring draws nothing
}

TEST_F(DrawTextTest, VerticalPlacementReturnsTheOffsetToTheTextBottom)
{
    const int h = m_tm.tmHeight;
    RECT rect { 0, 10, 100, 110 };
    // The value counts from rect.top. If h were 18, centring puts the text top at (100 - 18) / 2 =
    // 41 and its bottom at 59.
    EXPECT_EQ(DrawText(m_canvas.dc(), "Mid", -1, &rect, DT_SINGLELINE | DT_VCENTER), (100 - h) / 2 + h);
    EXPECT_EQ(DrawText(m_canvas.dc(), "Low", -1, &rect, DT_SINGLELINE | DT_BOTTOM), 100);
    EXPECT_EQ(DrawText(m_canvas.dc(), "Top", -1, &rect, DT_SINGLELINE), h);
    // Without DT_SINGLELINE the vertical flags do nothing.
    EXPECT_EQ(DrawText(m_canvas.dc(), "Top", -1, &rect, DT_VCENTER | DT_CALCRECT), h);
}

TEST_F(DrawTextTest, PrefixUnderlinesOneCharacterAndDoubleAmpersandDrawsOne)
{
    // With a transparent background, only glyphs and the underline put down pixels.
    SetBkMode(m_canvas.dc(), TRANSPARENT);
    RECT rect { 10, 10, 200, 60 };
    // The underline row is one below the baseline, which lies tmAscent under the rectangle top at
    // 10.
    const int underline_y = 10 + m_tm.tmAscent + 1;
    DrawText(m_canvas.dc(), "a&xe", -1, &rect, DT_SINGLELINE);
    const int from = 10 + width("a");
    EXPECT_TRUE(row_inked(underline_y, from, from + width("x")));
    // The stretch under "a" must not be fully black, so only x carries the underline.
    EXPECT_FALSE(row_inked(underline_y, 10, from));

    m_canvas.fill(RGB(255, 255, 255));
    DrawText(m_canvas.dc(), "a&&xe", -1, &rect, DT_SINGLELINE);
    // With "&&", a single & is drawn where x stood, and the x after it must not be underlined.
    EXPECT_FALSE(row_inked(underline_y, from + width("&"), from + width("&x")));
    RECT measured = rect;
    DrawText(m_canvas.dc(), "a&&xe", -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(measured.right - measured.left, width("a&xe"));
}

TEST_F(DrawTextTest, ClipsToTheRectangleUnlessNoClip)
{
    SetBkMode(m_canvas.dc(), TRANSPARENT);
    RECT rect { 10, 10, 40, 30 };
    DrawText(m_canvas.dc(), "Overflowing text", -1, &rect, DT_SINGLELINE);
    EXPECT_TRUE(any_ink(rect));
    // Right edge 40 is exclusive, so nothing at or beyond it.
    EXPECT_FALSE(any_ink({ 40, 0, 300, 200 }));
    DrawText(m_canvas.dc(), "Overflowing text", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_TRUE(any_ink({ 40, 0, 300, 200 }));
    // The DC's own clip region is back afterwards.
    RECT box {};
    GetClipBox(m_canvas.dc(), &box);
    EXPECT_EQ(box.right, 300);
}

} // namespace draw_text_test
} // namespace
