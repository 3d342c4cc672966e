/*
 * Tests DrawMarkupLabel, which draws a text with leading lower-case prefixes such as <big>, <b>,
 * <c> and <r>. The background is square, rounded at the top or transparent. TextInk draws a label
 * across a green canvas and takes the box of its ink against the white label colour, so the cases
 * compare widths, heights and left edges of that box. Prefixes in another case or order are drawn
 * as literal text.
 */
#include "framework/controls/draw_markup_label.h"

#include <gtest/gtest.h>

#include "framework/controls/control_messages.h"
#include "tests/framework/controls/ink_box.h"
#include "tests/platform/win32/gdi/memory_canvas.h"

namespace {
namespace draw_markup_label_test {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 60;
// The canvas colour differs from both label and text, so the background checks can tell them
// apart.
constexpr COLORREF kCanvas = RGB(10, 200, 30);
constexpr COLORREF kLabel = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);

// The defaults give a vertically centred, unindented, square white label.
struct Label {
    const char* text;
    UINT format = DT_VCENTER;
    int indent = 0;
    COLORREF background = kLabel;
    BOOL rounded = FALSE;
};

/// The ink of the text of a label drawn over the whole canvas.
RECT TextInk(const Label& label, int width = kWidth)
{
    MemoryCanvas canvas(width, kHeight, kCanvas);
    CDC dc;
    // Wraps the canvas's DC for the call and detaches it afterwards, so the CDC destructor does
    // not delete a DC the canvas owns.
    dc.Attach(canvas.dc());
    // Background kLabel and text kText are fixed; only the text, format and indent come from
    // label.
    DrawMarkupLabel(&dc, label.text, kLabel, kText, label.format, nullptr, FALSE, label.indent, {0, 0, width, kHeight});
    dc.Detach();
    return InkBox(canvas.dc(), {0, 0, width, kHeight}, kLabel);
}

int WidthOf(const RECT& rc) { return rc.right - rc.left; }
int HeightOf(const RECT& rc) { return rc.bottom - rc.top; }

TEST(DrawMarkupLabelTest, PrefixesCountOnlyInLowerCaseAndInTheirOrder)
{
    const RECT plain = TextInk({"Wort"});
    const RECT big = TextInk({"<big>Wort"});
    const RECT bold = TextInk({"<b>Wort"});
    ASSERT_GT(WidthOf(plain), 0);
    EXPECT_GT(WidthOf(big), WidthOf(plain));
    EXPECT_GT(WidthOf(bold), WidthOf(plain));
    EXPECT_EQ(HeightOf(bold), HeightOf(plain));
    EXPECT_GT(WidthOf(TextInk({"<big><b>Wort"})), WidthOf(big));
    EXPECT_GT(WidthOf(TextInk({"<big><b>Wort"})), WidthOf(bold));

    // A prefix in another case or out of order is text: the label gets much wider.
    for (const char* literal : {"<B>Wort", "<Big>Wort", "<b><big>Wort", "<C>Wort"}) {
        SCOPED_TRACE(literal);
        // Drawn literally, the tag adds well over 10 pixels of width.
        EXPECT_GT(WidthOf(TextInk({literal})), WidthOf(bold) + 10);
    }
}

TEST(DrawMarkupLabelTest, AlignmentPrefixesOverrideTheIndent)
{
    struct Case {
        Label label;
        int minLeft;
        int maxLeft;
    };
    const RECT plain = TextInk({"Wort"});
    // For ink 40 pixels wide, centred is (240 - 40) / 2 = 100 and right is 200; the cases allow a
    // few pixels for glyph bearings.
    const int centred = (kWidth - WidthOf(plain)) / 2;
    const int right = kWidth - WidthOf(plain);
    // An indent of 30 moves plain text to 30..33, while <c> and <r> ignore it; <b><c> shows
    // alignment still works after bold.
    const Case cases[] = {
        {{"Wort"}, 0, 3},
        {{"Wort", DT_VCENTER, 30}, 30, 33},
        {{"<c>Wort", DT_VCENTER, 30}, centred - 3, centred + 3},
        {{"<r>Wort", DT_VCENTER, 30}, right - 4, right},
        {{"<b><c>Wort"}, centred - 4, centred + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.text);
        const RECT ink = TextInk(c.label);
        EXPECT_GE(ink.left, c.minLeft);
        EXPECT_LE(ink.left, c.maxLeft);
    }
}

TEST(DrawMarkupLabelTest, WrapsAtLineBreaksAndWhenTooWide)
{
    const int nLine = HeightOf(TextInk({"Wort"}));
    struct Case {
        const char* text;
        int width;
        bool twoLines;
    };
    const Case cases[] = {
        {"Wort Wort", kWidth, false},
        {"Wort\nWort", kWidth, true}, // fits, but the break wraps it
        {"Wortwort Wortwort Wortwort", 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Format 0 leaves out DT_VCENTER for these cases.
        const RECT ink = TextInk({c.text, 0}, c.width);
        // Two lines means ink taller than 1.5 lines; for a 14-pixel line that is more than 21.
        EXPECT_EQ(HeightOf(ink) > nLine * 3 / 2, c.twoLines) << HeightOf(ink) << " of a line " << nLine;
        EXPECT_LE(ink.right, c.width);
    }
    // A single line is centred vertically by the label's own format; a wrapped text is not.
    EXPECT_GT(TextInk({"Wort"}).top, kHeight / 4);
    EXPECT_LT(TextInk({"Wort\nWort"}).top, kHeight / 4);
}

TEST(DrawMarkupLabelTest, BackgroundIsSquareRoundedOrLeftToTheParent)
{
    struct Case {
        const char* what;
        COLORREF background;
        BOOL rounded;
        COLORREF corner;     ///< at (0, 0)
        COLORREF belowRound; ///< at (0, 6), where the rounded top ends
    };
    const Case cases[] = {
        {"square", kLabel, FALSE, kLabel, kLabel},
        {"rounded top", kLabel, TRUE, kCanvas, kLabel},
        {"transparent", TRANSPARENT_BACKGROUND, TRUE, kCanvas, kCanvas},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryCanvas canvas(kWidth, kHeight, kCanvas);
        CDC dc;
        dc.Attach(canvas.dc());
        // The text is empty, so only the background is drawn.
        DrawMarkupLabel(&dc, "", c.background, kText, DT_VCENTER, nullptr, c.rounded, 0, {0, 0, kWidth, kHeight});
        dc.Detach();
        // The top-left pixel shows the canvas whenever the top is rounded.
        EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), c.corner);
        EXPECT_EQ(GetPixel(canvas.dc(), 0, 6), c.belowRound);
        // The bottom-right and centre pixels match 0,6, because only the top corners are rounded.
        EXPECT_EQ(GetPixel(canvas.dc(), kWidth - 1, kHeight - 1), c.belowRound);
        EXPECT_EQ(GetPixel(canvas.dc(), kWidth / 2, kHeight / 2), c.belowRound);
    }
}

} // namespace

} // namespace draw_markup_label_test
} // namespace
