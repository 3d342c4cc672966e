/*
 * Checks how single stationery items are turned into text and read back: classic "|"-separated
 * lines, the sibling form's ";"-separated lines and JSON objects, the defaults Reset gives, and
 * the pages a page rule places an item on. Table rows pair an input with the fields expected after
 * parsing. The format tests write an item and parse it back to show which separators are stripped
 * and how line breaks become "<br>".
 */
#include <gtest/gtest.h>

#include <string>

#include "app/stationery/papier_item.h"
#include "app/stationery/papier_item2.h"
#include "framework/base/x_json_value.h"
#include "tests/support/cstring.h"

namespace {
namespace papier_item_test {
namespace {

using test_support::std_string;

// One classic line and the fields PapierItem::Parse must give for it.
struct ClassicRow {
    const char* line;
    int kind;
    std::string text;
    int x, y, size, align, page;
    const char* font;
};

// Prints a RECT as left,top,right,bottom so rectangles compare as text.
std::string rect_text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

// Parts run kind|text|x|y|size|align|page|font; "<br>" in the text becomes CRLF and a part after
// the eighth is ignored.
TEST(PapierItemTest, ParsesTheItemLineByPart)
{
    // In "12abc|x| -7|y|+5|" atol reads 12, skips the blank before -7, reads "y" as 0 and "+5" as
    // 5; the empty sixth part and the missing page give 0. An empty font part gives an empty face,
    // a missing one Arial.
    const ClassicRow rows[] = {
        // Six parts: page and font are missing, so every page and Arial.
        {"2|Zeile 1<br>Zeile 2|10|20|12|1", 2, "Zeile 1\r\nZeile 2", 10, 20, 12, 1, 0, "Arial"},
        // Missing number parts read as 0, never as the reset values 10 and 100.
        {"1|logo.jpg", 1, "logo.jpg", 0, 0, 0, 0, 0, "Arial"},
        {"2|T|1|2|3|2|3", 2, "T", 1, 2, 3, 2, 3, "Arial"},
        {"2|T|1|2|3|2|1|Times New Roman|more", 2, "T", 1, 2, 3, 2, 1, "Times New Roman"},
        // Numbers are the leading digits of a part, as atol reads them.
        {"12abc|x| -7|y|+5|", 12, "x", -7, 0, 5, 0, 0, "Arial"},
        {"", 0, "", 0, 0, 0, 0, 0, "Arial"},
        {"2|||||||", 2, "", 0, 0, 0, 0, 0, ""},
    };
    for (const ClassicRow& row : rows) {
        SCOPED_TRACE(row.line);
        // Starts from a text item, so a missing part left at its reset value would show.
        PapierItem item(PAPIER_ITEM_TEXT);
        item.Parse(row.line);
        EXPECT_EQ(item.kind, row.kind);
        EXPECT_EQ(std_string(item.text), row.text);
        EXPECT_EQ(item.x, row.x);
        EXPECT_EQ(item.y, row.y);
        EXPECT_EQ(item.size, row.size);
        EXPECT_EQ(item.align, row.align);
        EXPECT_EQ(item.page, row.page);
        EXPECT_EQ(std_string(item.font), row.font);
    }
}

TEST(PapierItemTest, FormatKeepsSeparatorsOutOfTextAndFont)
{
    PapierItem item(PAPIER_ITEM_TEXT);
    // The text loses "|" and "=" and its CRLF becomes "<br>"; the font loses "|", "=" and CRLF;
    // ";" stays in both.
    item.text = "a|b=c\r\nd;e";
    item.font = "Ti|mes=\r\nNew;";
    item.x = 100;
    item.y = 50;
    item.size = 12;
    item.align = 2;
    item.page = 3;
    EXPECT_EQ(std_string(item.Format()), "2|abc<br>d;e|100|50|12|2|3|TimesNew;");

    PapierItem read;
    // Parsing the output gives the stripped text back with CRLF restored.
    read.Parse(item.Format());
    EXPECT_EQ(std_string(read.text), "abc\r\nd;e");
    EXPECT_EQ(std_string(read.font), "TimesNew;");
}

TEST(PapierItemTest, ResetGivesTheDefaults)
{
    PapierItem item;
    item.Parse("2|x|1|2|3|1|2|Times");
    // Reset clears everything from the parsed line: kind 3, empty text, x 10, y 10, size 100,
    // align 0, page 0, Arial.
    item.Reset(PAPIER_ITEM_DATA);
    EXPECT_EQ(std_string(item.Format()), "3||10|10|100|0|0|Arial");
}

TEST(PapierItemTest, PageRuleChoosesPages)
{
    struct Row {
        int rule;
        const char* pages; // '1' where placed on pages 1 to 4
    };
    // Rule 0 places on every page, 1 on the first, 2 on the following, 3 and 4 on that page number
    // alone, -1 on none.
    const Row rows[] = {{0, "1111"}, {1, "1000"}, {2, "0111"}, {3, "0010"}, {4, "0001"}, {-1, "0000"}};
    for (const Row& row : rows) {
        std::string placed;
        for (int page = 1; page <= 4; ++page)
            placed += PapierItemOnPage(row.rule, page) ? '1' : '0';
        EXPECT_EQ(placed, row.pages) << "rule " << row.rule;
    }
}

TEST(PapierItem2Test, ParsesPresentPartsAndKeepsResetValuesForMissingOnes)
{
    struct Row {
        const char* line;
        int typ;
        std::string name;
        const char* draw;
        int size, align, page;
        BOOL bold;
        const char* font;
        int group;
        COLORREF color;
        BOOL underline;
    };
    // A missing part keeps its reset value, size 100 and Arial; a present empty one gives 0 or an
    // empty face. "1x" for bold and "01" for underline read as 1, and 4294967295 fills every
    // COLORREF bit.
    const Row rows[] = {
        {"2;Text", 2, "Text", "0,0,0,0", 100, 0, 0, FALSE, "Arial", 0, 0, FALSE},
        {"2;T;1;2;3;1;2;2", 2, "T", "1,2,0,0", 3, 1, 2, FALSE, "Arial", 0, 0, FALSE},
        {"2;A<br>B;1200;400;11;2;1;1;Times;3;200;1900;450;1;extra", 2, "A\r\nB", "1200,400,1900,450", 11, 2, 1,
         TRUE, "Times", 3, 200, TRUE},
        // A present but empty part is 0 or empty, not the reset value.
        {"3;;;;;;;;;;;;;", 3, "", "0,0,0,0", 0, 0, 0, FALSE, "", 0, 0, FALSE},
        {"1;x;0;0;0;0;0;1x;F;0;4294967295;0;0;01", 1, "x", "0,0,0,0", 0, 0, 0, TRUE, "F", 0, 0xFFFFFFFF, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        PapierItem2 item;
        // Set before Parse; its absence from every expected font shows that Parse resets the item
        // first.
        item.font = "leftover";
        item.Parse(row.line);
        EXPECT_EQ(item.typ, row.typ);
        EXPECT_EQ(std_string(item.name), row.name);
        EXPECT_EQ(rect_text(item.draw), row.draw);
        EXPECT_EQ(item.size, row.size);
        EXPECT_EQ(item.align, row.align);
        EXPECT_EQ(item.page, row.page);
        EXPECT_EQ(item.bold, row.bold);
        EXPECT_EQ(std_string(item.font), row.font);
        EXPECT_EQ(item.group, row.group);
        EXPECT_EQ(item.color, row.color);
        EXPECT_EQ(item.underline, row.underline);
    }
}

TEST(PapierItem2Test, FormatKeepsSeparatorsOutOfNameAndFont)
{
    PapierItem2 item;
    item.typ = PAPIER_ITEM2_TEXT;
    item.name = "a;b=c|\r\nd";
    item.font = "Ar;ial=\r\nB|";
    item.draw = RECT{1, 2, 3, 4};
    item.bold = TRUE;
    item.color = RGB(0, 128, 255);
    item.underline = TRUE;
    // The name loses ";" and "=" and its CRLF becomes "<br>", while "|" stays; the font loses ";",
    // "=" and CRLF. The colour is the decimal COLORREF: 255 * 65536 + 128 * 256 = 16744448.
    EXPECT_EQ(std_string(item.Format()), "2;abc|<br>d;1;2;100;0;0;1;ArialB|;0;16744448;3;4;1");

    PapierItem2 read;
    read.Parse(item.Format());
    EXPECT_EQ(std_string(read.name), "abc|\r\nd");
    EXPECT_EQ(std_string(read.font), "ArialB|");
    EXPECT_EQ(read.color, item.color);
}

TEST(PapierItem2Test, ReadsJsonItemsWithMissingKeysAsZero)
{
    struct Row {
        const char* json;
        int typ;
        std::string name;
        const char* draw;
        int size;
        BOOL bold;
        const char* font;
        COLORREF color;
    };
    // "C80000" without "#" gives red 200. A draw array needs four numbers and an object takes l,
    // t, r and b, while a three-number array leaves 0,0,0,0; "1x" and "9pt" give their leading
    // numbers, and true or "1" sets bold.
    const Row rows[] = {
        // One hex digit per channel is the channel's value itself, not doubled.
        {R"({"typ":2,"name":"a<br>b","color":"#00F","size":12,"font":"Times"})", 2, "a\r\nb", "0,0,0,0", 12, FALSE,
         "Times", RGB(0, 0, 15)},
        // Missing size and font give 0 and an empty face, not the reset values.
        {R"({"typ":3,"draw":[200,2800,1900,2850],"color":"C80000"})", 3, "", "200,2800,1900,2850", 0, FALSE, "",
         RGB(200, 0, 0)},
        {R"({"typ":"1x","draw":{"l":1,"t":2,"r":3,"b":4},"bold":true,"size":"9pt"})", 1, "", "1,2,3,4", 9, TRUE, "",
         0},
        {R"({"draw":[1,2,3],"bold":"1"})", 0, "", "0,0,0,0", 0, TRUE, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        XJsonValue value;
        ASSERT_TRUE(value.Parse(row.json));
        PapierItem2 item;
        // ReadJson succeeds on every row, even with keys missing or of the wrong type.
        EXPECT_TRUE(item.ReadJson(value));
        EXPECT_EQ(item.typ, row.typ);
        EXPECT_EQ(std_string(item.name), row.name);
        EXPECT_EQ(rect_text(item.draw), row.draw);
        EXPECT_EQ(item.size, row.size);
        EXPECT_EQ(item.bold, row.bold);
        EXPECT_EQ(std_string(item.font), row.font);
        EXPECT_EQ(item.color, row.color);
    }
}

TEST(PapierItem2Test, CopyFromCopiesEveryField)
{
    PapierItem2 source;
    source.Parse("2;A<br>B;1200;400;11;2;1;1;Times;3;200;1900;450;1");
    PapierItem2 copy;
    copy.CopyFrom(source);
    // The copy's formatted line must match the source's, part for part.
    EXPECT_EQ(std_string(copy.Format()), std_string(source.Format()));
}

} // namespace papier_item_test
} // namespace
