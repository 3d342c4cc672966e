/*
 * Tests LayOutPdfText with a width function that makes every character 6 points wide, so wrapping,
 * cutting, alignment and fitting follow from character counts in a box five characters wide. Each
 * resulting line prints as text@x,top, with tops counting down by the 12-point line height from
 * the box's upper edge at 500.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/pdf_text_layout.h"

namespace {
namespace pdf_text_layout_test {
namespace {

/// Every character 6 points wide: the layout measures only through the function it is given.
constexpr long kCharWidth = 6000;
constexpr int kSize = 10;
/// Five characters wide, three lines of 12 points (the size and 200 thousandths of it) high, its
/// upper edge 500 points above the bottom.
constexpr PdfTextBox kBox{100, 130, 500, 36};

// Widths are in thousandths of a point, so each character adds 6000.
long Monospaced(const CString& strLine)
{
    return strLine.GetLength() * kCharWidth;
}

std::string Lines(const std::vector<PdfTextLine>& lines)
{
    std::string result;
    for (const PdfTextLine& line : lines)
        result += std::string(static_cast<const char*>(line.strText)) + "@" + std::to_string(line.x) + "," +
                  std::to_string(line.nTop) + " ";
    return result;
}

TEST(PdfTextLayoutTest, WrapsCutsAlignsAndFitsThroughTheWidthFunction)
{
    // Worked cases: right alignment puts ab at 130-12 = 118, and centring puts it at 100+(30-12)/2
    // = 109. A single line centred vertically drops from 500 by (36-12)/2 = 12 to 488. Fitting
    // stops at the three lines the box holds, while wrapping alone runs past them.
    struct Row {
        const char* name;
        const char* text;
        UINT format;
        BOOL fit;
        BOOL cut;
        const char* expected;
    } rows[] = {
        {"wrapped at spaces", "aa bb cc dd", DT_LEFT, FALSE, FALSE, "aa bb@100,500 cc dd@100,488 "},
        {"a line feed breaks", "a\nb", DT_LEFT, FALSE, FALSE, "a@100,500 b@100,488 "},
        {"a long word keeps its line", "abcdefgh ab", DT_LEFT, FALSE, FALSE, "abcdefgh@100,500 ab@100,488 "},
        {"cut to the width", "abcdefgh ab", DT_LEFT, FALSE, TRUE, "abcde@100,500 ab@100,488 "},
        {"right", "ab", DT_RIGHT, FALSE, FALSE, "ab@118,500 "},
        {"centred", "ab", DT_CENTER, FALSE, FALSE, "ab@109,500 "},
        {"fitted to three lines", "a b c d e f g", DT_LEFT, TRUE, FALSE, "a b c@100,500 d e f@100,488 g@100,476 "},
        {"not fitted", "aaaaa bbbbb ccccc ddddd", DT_LEFT, FALSE, FALSE,
         "aaaaa@100,500 bbbbb@100,488 ccccc@100,476 ddddd@100,464 "},
        {"fitted", "aaaaa bbbbb ccccc ddddd", DT_LEFT, TRUE, FALSE, "aaaaa@100,500 bbbbb@100,488 ccccc@100,476 "},
        {"one line centred vertically", "a b", DT_SINGLELINE | DT_VCENTER, FALSE, FALSE, "a b@100,488 "},
        {"one line unwrapped", "abcdefgh", DT_SINGLELINE, FALSE, FALSE, "abcdefgh@100,500 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Lines(LayOutPdfText(row.text, row.format, kBox, kSize, row.fit, row.cut, Monospaced)),
                  row.expected);
    }
}

TEST(PdfTextLayoutTest, AFittedTextKeepsOneLineInABoxLowerThanALine)
{
    const PdfTextBox low{0, 100, 50, 5};
    // The 5-point box is lower than one 12-point line, yet the fitted text keeps its first line at
    // the top edge, 50.
    EXPECT_EQ(Lines(LayOutPdfText("a\nb", DT_LEFT, low, kSize, TRUE, FALSE, Monospaced)), "a@0,50 ");
    EXPECT_EQ(Lines(LayOutPdfText("a", DT_SINGLELINE | DT_VCENTER, low, kSize, TRUE, FALSE, Monospaced)), "a@0,50 ")
        << "no centring when the line is higher than the box";
}

} // namespace
} // namespace pdf_text_layout_test
} // namespace
