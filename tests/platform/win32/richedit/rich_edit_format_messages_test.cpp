/*
 * Exercises the rich edit's format messages, EM_SETCHARFORMAT, EM_GETCHARFORMAT, EM_SETPARAFORMAT,
 * EM_GETPARAFORMAT and WM_SETFONT, on a control from the fixture that is loaded with RTF or plain
 * text and queried at a caret or selection. The checks cover which structure sizes are accepted
 * and how a selection's dwMask keeps only what the whole range shares. They also cover how tab
 * stops carry kind and leader in their high bits and how a font handle becomes the default format
 * in twips. Finally, they show how RTF page effects and table rows come back as paragraph formats,
 * and how \plain rebuilds a paragraph style's character format through its \sbasedon chain.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/win32/richedit/rich_edit_fixture.h"
#include "tests/platform/win32/richedit/rich_edit_message_support.h"

namespace {
namespace rich_edit_format_messages_test {
using namespace rich_edit_test;

namespace {

using RichEditFormatMessagesTest = RichEditTest;

// Paragraph one is bold 12-point Times New Roman "Fett", then non-bold Arial " normal" at the same
// size, since \fs24 is never reset; paragraph two, "zweiter", is indented 1134 twips.
constexpr const char* k_two_faces =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
    "\\f1\\fs24\\b Fett\\b0\\f0  normal\\par\\li1134 zweiter}";

// Reads the selection's or the default format (SCF_SELECTION or SCF_DEFAULT) into a zeroed
// CHARFORMAT2A with only cbSize set.
CHARFORMAT2A character_format(HWND edit, WPARAM which)
{
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    SendMessageA(edit, EM_GETCHARFORMAT, which, reinterpret_cast<LPARAM>(&format));
    return format;
}

} // namespace

TEST_F(RichEditFormatMessagesTest, StructuresOfAnotherSizeAreRefused)
{
    struct Case {
        UINT size;
        bool accepted;
    };
    // Only the exact sizes of the two ANSI structures are accepted; 0 and four bytes too many or
    // too few are refused.
    const Case character_sizes[] = {
        {sizeof(CHARFORMATA), true}, {sizeof(CHARFORMAT2A), true}, {0, false}, {sizeof(CHARFORMATA) + 4, false}};
    const Case paragraph_sizes[] = {
        {sizeof(PARAFORMAT), true}, {sizeof(PARAFORMAT2), true}, {0, false}, {sizeof(PARAFORMAT) - 4, false}};
    HWND edit = create_rich_edit();
    for (const Case& c : character_sizes) {
        SCOPED_TRACE(c.size);
        // The text is set again for each case, and a refused case expects no bold, so the bold of
        // an earlier accepted case must not carry over.
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Hallo Welt"));
        SendMessageA(edit, EM_SETSEL, 0, 5);
        CHARFORMAT2A format{};
        format.cbSize = c.size;
        format.dwMask = CFM_BOLD;
        format.dwEffects = CFE_BOLD;
        EXPECT_EQ(SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)) != 0,
                  c.accepted);
        // 0xABCD marks dwMask: a refused read must leave it untouched, and an accepted one must
        // write back the same mask it returns.
        format.dwMask = 0xABCD;
        format.dwEffects = 0;
        const LRESULT mask = SendMessageA(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        EXPECT_EQ(mask != 0, c.accepted);
        EXPECT_EQ(format.dwMask, c.accepted ? DWORD(mask) : 0xABCDu);
        // A fresh full-size read shows whether the set took effect.
        EXPECT_EQ((character_format(edit, SCF_SELECTION).dwEffects & CFE_BOLD) != 0, c.accepted);
    }
    for (const Case& c : paragraph_sizes) {
        SCOPED_TRACE(c.size);
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Hallo Welt"));
        PARAFORMAT2 format{};
        format.cbSize = c.size;
        format.dwMask = PFM_STARTINDENT;
        format.dxStartIndent = 567;
        EXPECT_EQ(SendMessageA(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)) != 0, c.accepted);
        // The read uses the same size, so a refused size leaves the -1 in place, and an accepted
        // one reads back the 567 just set.
        format.dxStartIndent = -1;
        SendMessageA(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
        EXPECT_EQ(format.dxStartIndent, c.accepted ? 567 : -1);
    }
}

TEST_F(RichEditFormatMessagesTest, SelectionFormatsReportWhatIsUniform)
{
    HWND edit = create_rich_edit();
    load(edit, k_two_faces);

    // Characters 0 to 4 are "Fett" alone, so bold and face are uniform.
    SendMessageA(edit, EM_SETSEL, 0, 4);
    CHARFORMAT2A bold = character_format(edit, SCF_SELECTION);
    EXPECT_TRUE(bold.dwMask & CFM_BOLD);
    EXPECT_TRUE(bold.dwEffects & CFE_BOLD);
    EXPECT_TRUE(bold.dwMask & CFM_FACE);

    // Mixed: the bits go, but the face of the start is still named.
    SendMessageA(edit, EM_SETSEL, 0, 11);
    // 0 to 11 covers "Fett" and " normal", 4 + 7 characters; both are 240 twips high, so the size
    // stays in the mask.
    CHARFORMAT2A mixed = character_format(edit, SCF_SELECTION);
    EXPECT_FALSE(mixed.dwMask & CFM_BOLD);
    EXPECT_FALSE(mixed.dwMask & CFM_FACE);
    EXPECT_TRUE(mixed.dwMask & CFM_SIZE);
    EXPECT_STREQ(mixed.szFaceName, "Times New Roman");
    EXPECT_EQ(mixed.yHeight, 240);

    // The first-version CHARFORMATA is enough to set a colour; the read back uses the larger
    // structure.
    CHARFORMATA colour{};
    colour.cbSize = sizeof colour;
    colour.dwMask = CFM_COLOR;
    colour.crTextColor = RGB(210, 0, 0);
    SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&colour));
    const CHARFORMAT2A red = character_format(edit, SCF_SELECTION);
    EXPECT_TRUE(red.dwMask & CFM_COLOR);
    // An explicit colour turns CFE_AUTOCOLOR off.
    EXPECT_FALSE(red.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(red.crTextColor, RGB(210, 0, 0));

    PARAFORMAT paragraph{};
    paragraph.cbSize = sizeof paragraph;
    // Over both paragraphs the indents differ, 0 against 1134, so PFM_STARTINDENT drops; both are
    // left-aligned, so the alignment stays.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&paragraph));
    EXPECT_FALSE(paragraph.dwMask & PFM_STARTINDENT);
    EXPECT_TRUE(paragraph.dwMask & PFM_ALIGNMENT);
    EXPECT_EQ(paragraph.wAlignment, PFA_LEFT);
}

TEST_F(RichEditFormatMessagesTest, TabStopsKeepAlignmentAndLeaderInTheirHighBits)
{
    HWND edit = create_rich_edit();
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("a\tb\tc"));
    // 2835 twips in the low 24 bits, kind 2 (right) in bits 24 to 27, and leader 1 in bits 28 to
    // 31.
    const LONG right_with_dots = 2835 | (2 << 24) | (1 << 28);
    PARAFORMAT format{};
    format.cbSize = sizeof format;
    format.dwMask = PFM_TABSTOPS;
    format.cTabCount = 2;
    format.rgxTabs[0] = right_with_dots;
    format.rgxTabs[1] = 1134;
    EXPECT_TRUE(SendMessageA(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)));

    PARAFORMAT read{};
    read.cbSize = sizeof read;
    SendMessageA(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_TRUE(read.dwMask & PFM_TABSTOPS);
    ASSERT_EQ(read.cTabCount, 2);
    // Stops come back in position order, 1134 before 2835, with the high bits kept.
    EXPECT_EQ(read.rgxTabs[0], 1134);
    EXPECT_EQ(read.rgxTabs[1], right_with_dots);
    EXPECT_EQ(read.rgxTabs[1] & 0x00FFFFFF, 2835);
}

TEST_F(RichEditFormatMessagesTest, SetFontGivesTheDefaultFormatItsFaceAndHeight)
{
    struct Case {
        LONG height;
        int weight;
        BYTE italic;
        const char* face;
        LONG twips;
    };
    // A negative height is the em in pixels; at 15 twips per pixel, 16 gives 240 and 13 gives 195.
    const Case cases[] = {
        {-16, FW_NORMAL, FALSE, "Times New Roman", 240},
        {-13, FW_BOLD, TRUE, "Arial", 195},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        HWND edit = create_rich_edit();
        HFONT font = CreateFontA(c.height, 0, 0, 0, c.weight, c.italic, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0,
                                 VARIABLE_PITCH | FF_ROMAN, c.face);
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), font);

        const CHARFORMAT2A defaults = character_format(edit, SCF_DEFAULT);
        EXPECT_STREQ(defaults.szFaceName, c.face);
        EXPECT_EQ(defaults.yHeight, c.twips);
        EXPECT_EQ(defaults.bPitchAndFamily, VARIABLE_PITCH | FF_ROMAN);
        // Bold is reported when the weight reaches FW_BOLD.
        EXPECT_EQ((defaults.dwEffects & CFE_BOLD) != 0, c.weight >= FW_BOLD);
        EXPECT_EQ((defaults.dwEffects & CFE_ITALIC) != 0, c.italic != 0);

        // Plain text takes the default format.
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abc"));
        SendMessageA(edit, EM_SETSEL, 0, 3);
        const CHARFORMAT2A text = character_format(edit, SCF_SELECTION);
        EXPECT_STREQ(text.szFaceName, c.face);
        EXPECT_EQ(text.yHeight, c.twips);
        DestroyWindow(edit);
        DeleteObject(font);
    }

    // A positive height is the cell height: the em is smaller by the internal leading.
    HWND edit = create_rich_edit();
    HFONT cell = CreateFontA(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(cell), TRUE);
    const LONG cell_twips = character_format(edit, SCF_DEFAULT).yHeight;
    // A height of 16 is the whole cell, so the em is below 16 pixels (240 twips); the lower bound
    // of 180 twips, 12 pixels, allows for the internal leading.
    EXPECT_LT(cell_twips, 240);
    EXPECT_GT(cell_twips, 180);
    DestroyWindow(edit);
    DeleteObject(cell);
}

TEST_F(RichEditFormatMessagesTest, RtfPageEffectsAndTableRowsReportThroughGetParaFormat)
{
    constexpr WORD keep_both = PFE_KEEP | PFE_KEEPNEXT;
    // A tab's kind in bits 24-27 of its entry.
    constexpr LONG centre = 1 << 24;
    constexpr LONG right = 2 << 24;
    constexpr LONG decimal = 3 << 24;
    struct Case {
        const char* name;
        const char* body; ///< between {\rtf1 and }
        std::size_t paragraph;
        WORD effects;
        WORD alignment;
        LONG start_indent;
        std::vector<LONG> tabs;
        const char* text; ///< the whole text; page effects and table rows add no character
    };
    // A table row becomes one paragraph with a tab between cells. Its alignment stays left, and
    // its start indent is \trleft plus \trgaph. Each later cell adds a stop by its alignment: a
    // left or justified cell at its start plus the gap, a centred one midway, a right one at its
    // end minus the gap. With a gap of 100 and cells ending at 2000, 4000, 6000 and 8000, that
    // gives centre 3000, right 5900 and left 6100. A cell's own tab moves by that start: 2000 +
    // 100 + 1200 = 3300.
    const Case cases[] = {
        {"page break before", R"(\pard\pagebb one\par two)", 0, PFE_PAGEBREAKBEFORE, PFA_LEFT, 0, {}, "one\r\ntwo"},
        {"keep and keep with next", R"(\pard\keepn\keep one\par two)", 0, keep_both, PFA_LEFT, 0, {}, "one\r\ntwo"},
        {"reset by pard", R"(\pard\keepn\keep\pagebb one\par\pard two)", 1, 0, PFA_LEFT, 0, {}, "one\r\ntwo"},
        {"set inside a group", R"(\pard{\keepn one\par}two\par)", 0, PFE_KEEPNEXT, PFA_LEFT, 0, {}, "one\r\ntwo"},
        {"gone when the group ends", R"(\pard{\keepn one\par}two\par)", 1, 0, PFA_LEFT, 0, {}, "one\r\ntwo"},
        {"row: first cell left, last cell right", R"(\trowd\cellx2000\cellx4000\pard\intbl a\cell\pard\intbl\qr 5,00\cell\row)",
         0, 0, PFA_LEFT, 0, {right | 4000}, "a\t5,00"},
        {"row: first cell centred", R"(\trowd\cellx2000\cellx4000\pard\intbl\qc a\cell\pard\intbl b\cell\row)", 0, 0,
         PFA_LEFT, 0, {2000}, "a\tb"},
        {"row: later cells centred, right, justified",
         R"(\trowd\trgaph100\cellx2000\cellx4000\cellx6000\cellx8000\pard\intbl\qr a\cell\pard\intbl\qc b\cell)"
         R"(\pard\intbl\qr c\cell\pard\intbl\qj d\cell\row)",
         0, 0, PFA_LEFT, 100, {centre | 3000, right | 5900, 6100}, "a\tb\tc\td"},
        {"row: a justified cell with a decimal tab",
         R"(\trowd\trgaph100\cellx2000\cellx4000\pard\intbl a\cell\pard\intbl\qj\tqdec\tx1200 12,50\cell\row)", 0, 0,
         PFA_LEFT, 100, {decimal | 3300}, "a\t12,50"},
        {"row: trleft negative, trgaph", R"(\trowd\trgaph108\trleft-108\cellx2000\cellx4000\pard\intbl a\cell b\cell\row)",
         0, 0, PFA_LEFT, 0, {2108}, "a\tb"},
        {"row: trleft positive, cells of different widths",
         R"(\trowd\trleft1000\trgaph100\cellx3000\cellx6000\cellx6500\pard\intbl a\cell b\cell c\cell\row)", 0, 0,
         PFA_LEFT, 1100, {3100, 6100}, "a\tb\tc"},
        {"row: empty cells keep their columns", R"(\trowd\cellx1000\cellx2000\cellx3000\pard\intbl\cell\cell c\cell\row)",
         0, 0, PFA_LEFT, 0, {1000, 2000}, "\t\tc"},
        {"row with one cell", R"(\trowd\cellx5000\pard\intbl\qr alone\cell\row)", 0, 0, PFA_LEFT, 0, {}, "alone"},
        {"paragraphs and line breaks inside a cell",
         R"(\trowd\cellx3000\cellx6000\pard\intbl first\par second\line third\cell x\cell\row\pard after)", 0, 0, PFA_LEFT,
         0, {3000}, "first\tx\vsecond\vthird\r\nafter"},
        {"the paragraph after a table", R"(\trowd\cellx3000\cellx6000\pard\intbl\qr a\cell b\cell\row\pard after)", 1, 0,
         PFA_LEFT, 0, {}, "a\tb\r\nafter"},
        {"keep with next on a row", R"(\trowd\cellx3000\cellx6000\pard\intbl\keepn a\cell b\cell\row\pard after)", 0,
         PFE_KEEPNEXT, PFA_LEFT, 0, {3000}, "a\tb\r\nafter"},
    };
    // One control serves every case; load replaces the whole content each time.
    HWND edit = create_rich_edit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(edit, std::string("{\\rtf1 ") + c.body + "}");
        char text[128] = {};
        SendMessageA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        // The text shows cells joined by tabs, the later lines of a multi-line cell after the row
        // as \v breaks, and no character for page effects or row marks.
        EXPECT_STREQ(text, c.text);
        // A caret at the start of the chosen paragraph makes EM_GETPARAFORMAT report that
        // paragraph alone.
        const LONG start = state(edit).document.paragraph_start(c.paragraph);
        SendMessageA(edit, EM_SETSEL, start, start);
        PARAFORMAT2 format{};
        format.cbSize = sizeof format;
        SendMessageA(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
        // For a single paragraph all three page effects are known, so their mask bits are set even
        // when the effects are off.
        const DWORD effect_bits = PFM_KEEP | PFM_KEEPNEXT | PFM_PAGEBREAKBEFORE;
        EXPECT_EQ(format.dwMask & effect_bits, effect_bits);
        EXPECT_EQ(format.wEffects, c.effects);
        EXPECT_EQ(format.wAlignment, c.alignment);
        EXPECT_EQ(format.dxStartIndent, c.start_indent);
        EXPECT_EQ(std::vector<LONG>(format.rgxTabs, format.rgxTabs + format.cTabCount), c.tabs);
    }
}

TEST_F(RichEditFormatMessagesTest, PlainRestoresTheCharacterFormatOfTheParagraphsStyle)
{
    // Style 0 is 11 pt Arial; style 5 is 9 pt bold Courier New; style 6 takes style 5 for its
    // parent and adds italics; 7 is based on itself, 8 and 9 on each other, 10 on a style that
    // does not exist. The text "x" is read back at its position.
    const std::string stylesheet =
        R"({\fonttbl{\f0\fswiss Arial;}{\f1\fmodern Courier New;}}{\stylesheet{\s0\f0\fs22 Normal;})"
        R"({\s5\sbasedon0\f1\fs18\b Small;}{\s6\sbasedon5\i Small italic;}{\s7\sbasedon7\fs16 Self;})"
        R"({\s8\sbasedon9\fs14 Loop A;}{\s9\sbasedon8\ul Loop B;}{\s10\sbasedon99\fs30 Orphan;}{\*\cs11\fs40 Char;}})";
    struct Case {
        const char* name;
        const char* body;
        LONG height;
        DWORD effects; ///< bold, italic and underline
        const char* face;
    };
    // Style 6 takes size 18 and bold from 5 and adds italic. Style 7, based on itself, keeps only
    // its own 16 over Arial. The loop between 8 and 9 still resolves, with 8 taking 9's underline
    // and its own 14. Style 10 keeps its 30 despite its missing base. Style 42, the character
    // style 11 and \pard all fall back to style 0's 220 twips. A style word sets character format
    // only through \plain: \s6 before \plain still counts, but \s5 after \plain\fs36 leaves 360
    // and no bold.
    const Case cases[] = {
        {"size only in the style", R"(\pard\plain\s5 x)", 180, CFE_BOLD, "Courier New"},
        {"size only in the parent", R"(\pard\plain\s6 x)", 180, CFE_BOLD | CFE_ITALIC, "Courier New"},
        {"an explicit size after the style", R"(\pard\plain\s5\fs28 x)", 280, CFE_BOLD, "Courier New"},
        {"the style word before plain", R"(\pard\s6\plain x)", 180, CFE_BOLD | CFE_ITALIC, "Courier New"},
        {"a style based on itself", R"(\pard\plain\s7 x)", 160, 0, "Arial"},
        {"styles based on each other", R"(\pard\plain\s8 x)", 140, CFE_UNDERLINE, "Arial"},
        {"a style based on an unknown one", R"(\pard\plain\s10 x)", 300, 0, "Arial"},
        {"an unknown style number", R"(\pard\plain\s42 x)", 220, 0, "Arial"},
        {"a character style is not a paragraph style", R"(\pard\plain\s11 x)", 220, 0, "Arial"},
        {"plain without a style", R"(\pard\plain x)", 220, 0, "Arial"},
        {"pard goes back to style 0", R"(\pard\plain\s5 a\par\pard\plain x)", 220, 0, "Arial"},
        {"a style word alone keeps the explicit format", R"(\pard\plain\fs36 \s5 x)", 360, 0, "Arial"},
    };
    HWND edit = create_rich_edit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // \deff0 makes Arial the font of any format that names none.
        load(edit, "{\\rtf1\\ansi\\deff0" + stylesheet + c.body + "}");
        const LONG length = GetWindowTextLengthA(edit);
        // Selecting the last character reads the format of the "x".
        SendMessageA(edit, EM_SETSEL, length - 1, length);
        const CHARFORMAT2A format = character_format(edit, SCF_SELECTION);
        EXPECT_EQ(format.yHeight, c.height);
        EXPECT_EQ(format.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE), c.effects);
        EXPECT_STREQ(format.szFaceName, c.face);
    }
    // Without a stylesheet, plain is the 12-pt default as before.
    load(edit, R"({\rtf1\pard\plain\s3 x})");
    SendMessageA(edit, EM_SETSEL, 0, 1);
    EXPECT_EQ(character_format(edit, SCF_SELECTION).yHeight, 240);
}

TEST_F(RichEditFormatMessagesTest, PageEffectsAreSetByTheirMaskOnly)
{
    HWND edit = create_rich_edit();
    load(edit, "{\\rtf1\\pard\\keep one\\par two}");
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    // Only bits named in dwMask are taken from wEffects; the \keep read from the RTF is on before
    // this call.
    format.dwMask = PFM_PAGEBREAKBEFORE | PFM_KEEPNEXT;
    format.wEffects = PFE_PAGEBREAKBEFORE | PFE_KEEP;
    EXPECT_TRUE(SendMessageA(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)));

    PARAFORMAT2 read{};
    read.cbSize = sizeof read;
    SendMessageA(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read));
    // Keep was outside the mask and stays; keep with next was inside it and is off.
    EXPECT_EQ(read.wEffects, PFE_PAGEBREAKBEFORE | PFE_KEEP);
    char text[32] = {};
    SendMessageA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    // Page effects add no character to the text.
    EXPECT_STREQ(text, "one\r\ntwo");

    // The first version of the structure has no effects to set.
    PARAFORMAT one{};
    one.cbSize = sizeof one;
    one.dwMask = PFM_PAGEBREAKBEFORE;
    one.wEffects = 0;
    // The call succeeds, yet the page break set above survives the zero in wEffects.
    EXPECT_TRUE(SendMessageA(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&one)));
    SendMessageA(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.wEffects, PFE_PAGEBREAKBEFORE | PFE_KEEP);
}

} // namespace rich_edit_format_messages_test
} // namespace
