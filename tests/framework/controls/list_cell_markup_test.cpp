/*
 * Tests the four readers of list cell markup: the on-screen cell parser, the print cell parser,
 * the plain-text stripper and the row-kind check on column zero. Each test runs a table of cases,
 * and SCOPED_TRACE names the raw cell when an expectation fails. A reader reads leading tags
 * without regard to case, but only in its own fixed order. Reading stops at the first tag it does
 * not accept, and that tag and everything after it stay in the text. The screen text keeps icon
 * and bar tags and pads the text with a space on each side, while the print text drops them.
 */
#include "framework/controls/list_cell_markup.h"

#include <gtest/gtest.h>

namespace {
namespace list_cell_markup_test {
namespace {

// Each reader has its own tag order; a tag out of its order stays text.

TEST(ListCellMarkupTest, TheScreenReadsBoldTabOneColourOrIconThenABar)
{
    // One row per raw cell: the flags, colour, icon count and bar percent the screen parser must
    // set, and the text it must leave.
    struct Case {
        const char* raw;
        bool bold;
        bool tab;
        ListCellColor color;
        bool icons;
        int iconCount;
        bool bar;
        int percent;
        const char* text;
    };
    // The percent is clamped to -100..100: "<proz>150" gives 100, "<proz>-20" keeps -20 and
    // INT_MIN gives -100. "x<proz>5" shows that a bar tag counts only at the very start of the
    // cell.
    const Case cases[] = {
        {"<B><TAB><RED>Rot", true, true, LIST_CELL_RED, false, 0, false, 0, " Rot "},
        {"<green>ok", false, false, LIST_CELL_GREEN, false, 0, false, 0, " ok "},
        {"<blue>x", false, false, LIST_CELL_BLUE, false, 0, false, 0, " x "},
        // Out of order: the tab after the colour stays text.
        {"<red><tab>x", false, false, LIST_CELL_RED, false, 0, false, 0, " <tab>x "},
        // The screen knows neither strike nor grey.
        {"<strike>x", false, false, LIST_CELL_PLAIN, false, 0, false, 0, " <strike>x "},
        {"<gray>x", false, false, LIST_CELL_PLAIN, false, 0, false, 0, " <gray>x "},
        // An icon cell keeps its text from the tag on, for a cell without an image.
        {"<icon>3", false, false, LIST_CELL_PLAIN, true, 3, false, 0, " <icon>3 "},
        // A colour takes the icon's place.
        {"<red><icon>3", false, false, LIST_CELL_RED, false, 0, false, 0, " <icon>3 "},
        {"<b><proz>150", true, false, LIST_CELL_PLAIN, false, 0, true, 100, " <proz>150 "},
        {"<proz>-20", false, false, LIST_CELL_PLAIN, false, 0, true, -20, " <proz>-20 "},
        {"<proz>-2147483648", false, false, LIST_CELL_PLAIN, false, 0, true, -100, " <proz>-2147483648 "},
        {"x<proz>5", false, false, LIST_CELL_PLAIN, false, 0, false, 0, " x<proz>5 "},
    };
    // Every field is checked in each case, so a tag that is read must also leave all the other
    // fields at their defaults.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        const ScreenCellMarkup cell = ParseScreenCellMarkup(c.raw);
        EXPECT_EQ(cell.bBold, c.bold);
        EXPECT_EQ(cell.bTab, c.tab);
        EXPECT_EQ(cell.nColor, c.color);
        EXPECT_EQ(cell.bIcons, c.icons);
        EXPECT_EQ(cell.nIcons, c.iconCount);
        EXPECT_EQ(cell.bBar, c.bar);
        EXPECT_EQ(cell.nPercent, c.percent);
        // strText is compared as a C string, so the expected value includes the padding space on
        // each side.
        EXPECT_STREQ(cell.strText, c.text);
    }
}

// The print reader accepts strike and grey but no icons, and its text is left unpadded.
TEST(ListCellMarkupTest, ThePrintReadsBoldStrikeTabOneColourThenABar)
{
    struct Case {
        const char* raw;
        bool bold;
        bool strike;
        bool tab;
        ListCellColor color;
        bool bar;
        int percent;
        const char* text;
    };
    // "<STRIKE><Blue>x" shows mixed case is accepted. "<proz>2147483647" clamps to 100, and in
    // print the text keeps only the number.
    const Case cases[] = {
        {"<b><strike><tab><gray>x", true, true, true, LIST_CELL_GRAY, false, 0, "x"},
        {"<STRIKE><Blue>x", false, true, false, LIST_CELL_BLUE, false, 0, "x"},
        // Out of order: the bold after the strike stays text.
        {"<strike><b>x", false, true, false, LIST_CELL_PLAIN, false, 0, "<b>x"},
        // The print does not know icons.
        {"<icon>3", false, false, false, LIST_CELL_PLAIN, false, 0, "<icon>3"},
        {"<red><proz>-20", false, false, false, LIST_CELL_RED, true, -20, "-20"},
        {"<proz>2147483647", false, false, false, LIST_CELL_PLAIN, true, 100, "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        // Each raw text is parsed by itself, so no state carries over from case to case.
        const PrintCellMarkup cell = ParsePrintCellMarkup(c.raw);
        EXPECT_EQ(cell.bBold, c.bold);
        EXPECT_EQ(cell.bStrike, c.strike);
        EXPECT_EQ(cell.bTab, c.tab);
        EXPECT_EQ(cell.nColor, c.color);
        EXPECT_EQ(cell.bBar, c.bar);
        EXPECT_EQ(cell.nPercent, c.percent);
        EXPECT_STREQ(cell.strText, c.text);
    }
}

// Known leading tags are dropped in order, including group and subgroup. A rule row and a bar cell
// lose their whole text.
TEST(ListCellMarkupTest, ThePlainTextDropsEveryPrefixAndEmptiesRulesAndBars)
{
    struct Case {
        const char* raw;
        const char* plain;
    };
    // "<line>weg" gives "", so anything after a rule tag is discarded. "Preis <b>" stays as it is
    // because tags only count at the start. An empty cell stays empty.
    const Case cases[] = {
        {"<B><TAB><RED>Rot", "Rot"},
        {"<b><strike><tab><icon><gray>x", "x"},
        {"<icon>3", "3"},
        // The colour comes after the icon tag.
        {"<red><icon>3", "<icon>3"},
        {"<group>Kunden", "Kunden"},
        {"<SubGroup>Privat", "Privat"},
        {"<b><group>Fett", "Fett"},
        {"<line>", ""},
        {"<line>weg", ""},
        {"<proz>50", ""},
        {"Preis <b>", "Preis <b>"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        // StripCellMarkup returns something that EXPECT_STREQ can compare directly with the
        // expected C string.
        EXPECT_STREQ(StripCellMarkup(c.raw), c.plain);
    }
}

// The group tag is read only as the very first tag. With bold before it ("<b><group>x") the row is
// plain cells, even though StripCellMarkup still drops both tags. The heading out-parameter gets
// the text after the tag and may be left out.
TEST(ListCellMarkupTest, RowKindsComeFromTheStartOfColumnZero)
{
    CString heading;
    EXPECT_EQ(GetListRowKind("<GROUP>Kunden", &heading), LIST_ROW_GROUP);
    EXPECT_STREQ(heading, "Kunden");
    EXPECT_EQ(GetListRowKind("<subgroup>A", &heading), LIST_ROW_SUBGROUP);
    EXPECT_EQ(GetListRowKind("<line>"), LIST_ROW_RULE);
    EXPECT_EQ(GetListRowKind("<b><group>x"), LIST_ROW_CELLS);
    EXPECT_EQ(GetListRowKind("Text <line>"), LIST_ROW_CELLS);
}

} // namespace

} // namespace list_cell_markup_test
} // namespace
