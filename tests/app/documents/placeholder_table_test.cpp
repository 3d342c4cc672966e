/*
 * Tests PlaceholderTable and MergePlaceholders. A table is built from semicolon-separated merge
 * lines; merging then replaces the bracketed names in RTF text with the chosen line's values,
 * escaped for RTF. Merging also gathers outline markers into an OutlineTable and leaves their
 * pages unset. Find ignores case and folds an accented e. One test loads another language and
 * checks that the German names still match, then resets the language. The last test reads the
 * merged RTF back with the external unrtf tool.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/documents/outline_table.h"
#include "app/documents/placeholder_merge.h"
#include "app/documents/placeholder_table.h"
#include "framework/base/date_value.h"
#include "framework/base/ui_language.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace placeholder_table_test {
namespace {

using test_support::std_string;

/// A contact's merge line: number, company, company 2, name, street, town, country, salutation,
/// date, first and last name.
constexpr const char* kContactLine
    = "17;M\xFCller {GmbH};;Hans\\Peter;Hauptstr. 1\r\nHinterhaus;12345 Berlin;DE;Sehr geehrter Herr Peter,;"
      "01.02.2025;Hans;Peter";

// Builds the table from the values of line nLine. With no lines, only the fixed entries such as
// the page break and the date exist.
std::unique_ptr<PlaceholderTable> TableFor(const std::vector<const char*>& lines, int nLine = 0)
{
    CStringArray mergeLines;
    for (const char* pszLine : lines)
        mergeLines.Add(pszLine);
    auto table = std::make_unique<PlaceholderTable>();
    table->Build(mergeLines, nLine);
    return table;
}

// Passes the byte count, so the text need not end in a zero byte.
std::string Merge(const std::string& rtf, const PlaceholderTable& table, OutlineTable& outline)
{
    return std_string(MergePlaceholders(rtf.data(), int(rtf.size()), table, outline));
}

// The value [Datum] takes when no line supplies a date.
std::string Today()
{
    CDateValue today;
    today.SetToday();
    return std_string(today.Format());
}

struct MergeCase {
    const char* name;
    std::vector<const char*> lines;
    std::string in;
    std::string out;
};

TEST(PlaceholderTableTest, MergesPlaceholdersByteForByte)
{
    // Values are escaped for RTF: a byte above 127 becomes \'xx, braces and backslashes get a
    // backslash, and the street's CR LF becomes \line. Unknown names and unmatched brackets are
    // copied unchanged, and by default the first of two lines is used.
    const MergeCase cases[] = {
        {"no lines: only the page break and the date", {}, "[Firma] [Datum] [newpage]anbei",
         "[Firma] " + Today() + " \\page anbei"},
        {"values are escaped", {kContactLine}, "[Firma]|[Name]|[Strasse]",
         "M\\'fcller \\{GmbH\\}|Hans\\\\Peter|Hauptstr. 1\\line Hinterhaus"},
        {"the line's date replaces today's", {kContactLine}, "[Datum]", "01.02.2025"},
        {"an empty value writes nothing", {kContactLine}, "a[Firma-2]b", "ab"},
        {"case does not matter", {kContactLine}, "[FIRMA] [firma] [fIrMa]",
         "M\\'fcller \\{GmbH\\} M\\'fcller \\{GmbH\\} M\\'fcller \\{GmbH\\}"},
        {"an unknown bracket word stays with what follows", {kContactLine}, "x [Unbekannt] text\\par}",
         "x [Unbekannt] text\\par}"},
        {"no closing bracket", {kContactLine}, "[Fir", "[Fir"},
        {"a second opening bracket", {kContactLine}, "[a[Firma]", "[aM\\'fcller \\{GmbH\\}"},
        {"empty brackets", {}, "[][Datum]", "[]" + Today()},
        {"a short line leaves the missing fields empty", {"42;Firma X"}, "[Firma]/[Nachname]/[Land]", "Firma X//"},
        {"the second line", {"1;A", "2;B"}, "[Nummer][Firma]", "1A"},
        {"an empty text", {kContactLine}, "", ""},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        OutlineTable outline;
        EXPECT_EQ(Merge(c.in, *TableFor(c.lines), outline), c.out);
        // Plain placeholders add no outline entries.
        EXPECT_EQ(outline.GetCount(), 0);
    }
    OutlineTable outline;
    // nLine 1 selects the second line: number 2 and company B.
    EXPECT_EQ(Merge("[Nummer][Firma]", *TableFor({"1;A", "2;B"}, 1), outline), "2B");
}

TEST(PlaceholderTableTest, OutlineMarkersBecomeTheirTitleAndAnUnplacedEntry)
{
    OutlineTable outline;
    // Each +++ after the first becomes three blanks, and the marker is replaced by its title with
    // RTF escapes kept as they are.
    EXPECT_EQ(Merge("a[+++Konditionen+++Teil 2]b[+++Pr\\'e9ise]", *TableFor({}), outline),
              "aKonditionen   Teil 2bPr\\'e9ise");
    ASSERT_EQ(outline.GetCount(), 2);
    EXPECT_EQ(std_string(outline.m_texts[0]), "Konditionen   Teil 2");
    EXPECT_EQ(std_string(outline.m_texts[1]), "Pr\\'e9ise");
    // Merging alone never assigns a page, so every entry stays OutlineNotPlaced.
    for (int i = 0; i < outline.GetCount(); ++i)
        EXPECT_EQ(outline.m_pages[i], OutlineTable::OutlineNotPlaced);
}

TEST(PlaceholderTableTest, FindFoldsCaseAndAccentedE)
{
    PlaceholderTable table;
    // Names are stored with their brackets, while Find takes the bare token, so "[Firma]" finds
    // nothing.
    table.Add("[Pr\xE9nom]", "Anne");
    table.Add("[\xC4rger]", "X");
    table.Add("[Firma]", "first");
    table.Add("[FIRMA]", "second");
    struct Case {
        const char* token;
        int index;
    };
    const Case cases[] = {
        {"Pr\\'e9nom", 0}, {"Prenom", 0}, {"PRENOM", 0}, {"Pr\xE9nom", -1}, // é in the token is not folded
        {"\xE4rger", 1},   {"firma", 2},  {"[Firma]", -1}, {"", -1},
    };
    // A \'e9 escape or a plain e in the token matches the accented stored name, but the raw
    // accented byte does not. For the duplicate Firma names, the first one added wins with index
    // 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(table.Find(c.token), c.index);
    }
    // GetValue returns empty for any index out of range, -1 included; index 4 is one past the four
    // entries.
    EXPECT_EQ(std_string(table.GetValue(0)), "Anne");
    EXPECT_EQ(std_string(table.GetValue(4)), "");
    EXPECT_EQ(std_string(table.GetValue(-1)), "");
}

TEST(PlaceholderTableTest, GermanNamesStillMergeUnderAnotherLanguage)
{
    UiTextTable& languages = GetLanguageTable();
    // Under language 2 the table gets that language's names, with the German names added beside
    // them.
    SetCurrentLanguage(2);
    ASSERT_TRUE(LoadLanguageFile(languages, SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini"));
    const std::unique_ptr<PlaceholderTable> pTable = TableFor({kContactLine});
    const PlaceholderTable& table = *pTable;
    OutlineTable outline;
    const std::string merged = Merge("[Company]/[Firma]/[Last name]/[Nachname]/[Date]/[Datum]", table, outline);
    const std::string strEnglishName = std_string(table.m_names[3]);
    // Restores language 0 and empties the loaded texts for later tests.
    SetCurrentLanguage(0);
    languages.m_bLoaded = FALSE;
    for (CMyStringArray& column : languages.m_astrColumns)
        column.RemoveAll();

    EXPECT_EQ(merged, "M\\'fcller \\{GmbH\\}/M\\'fcller \\{GmbH\\}/Peter/Peter/01.02.2025/01.02.2025");
    EXPECT_EQ(strEnglishName, "[Name]");
    // "[Name]" is the same in both languages and is listed once; the page break and the date
    // are not added again.
    int nNames = 0;
    for (int i = 0; i < table.GetCount(); ++i)
        nNames += table.m_names[i] == "[Name]" ? 1 : 0;
    EXPECT_EQ(nNames, 1);
    // The page break stays the last entry, after the German names that were added.
    EXPECT_EQ(table.Find("newpage"), table.GetCount() - 1);
}

TEST(PlaceholderTableTest, AnOutsideReaderSeesTheValuesInPlace)
{
    OutlineTable outline;
    // A complete RTF document with a Windows-1252 code page, so the reader can turn the \'fc
    // escape back into the original byte.
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1252 {\\fonttbl{\\f0 Arial;}}\\f0 An [Firma]\\par z.H. [Name]\\par "
                            "[Strasse]\\par [Unbekannt] bleibt\\par}";
    test_support::TempDir dir;
    const std::string path = dir.write("merged.rtf", Merge(rtf, *TableFor({kContactLine}), outline));
    const test_support::ToolResult result = test_support::run_tool({"unrtf", "--text", path});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    // unrtf prints a header ending in a line of dashes, so only the text after the last such line
    // is compared.
    const std::string text = result.out.substr(result.out.rfind("-----\n") + 6);
    // The escapes decode to the original bytes and \line becomes a line break; the unknown
    // placeholder survives as plain text.
    EXPECT_EQ(text, "An M\xFCller {GmbH}\nz.H. Hans\\Peter\nHauptstr. 1\nHinterhaus\n[Unbekannt] bleibt\n");
}

} // namespace

} // namespace placeholder_table_test
} // namespace
