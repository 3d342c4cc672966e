/*
 * Tests the rubric slot store on "katalog.txt" in the test's data folder: loading fixtures,
 * ignoring indexes outside the slots, saving a file that an outside script and iconv accept,
 * keeping the old file when a save fails, and ChangeRubricFile's load, change and save sequence.
 * Each file test holds a BaseFolderRestored, so copied fixtures and written files do not reach the
 * next case. The last tests cover the shared catalogue's defaults per UI language and the item
 * data FillCombo gives combo rows.
 */
#include "app/catalogue/gruppen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/catalogue/katalog.h"
#include "framework/base/file_error.h"
#include "framework/base/ui_language.h"
#include "tests/app/read_only_data_folder.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/parent_window_test.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace gruppen_test {
namespace {

namespace fs = std::filesystem;
using test_support::std_string;

// SCRIVLO_TEST_DIR comes from the build, so the fixtures are found from any working folder.
const std::string kFixtures = std::string(SCRIVLO_TEST_DIR) + "/catalogue/fixtures/";
const char kPrivate[] = "Private Dokumente";
// Split into two literals so the hex escape ends before "f", which is itself a hex digit.
const char kBusiness[] = "Gesch\xE4" "ftlich";

// Filled by RecordFileError while it is the installed reporter; the test that reads it clears it
// first.
std::vector<std::string> g_reported;

void RecordFileError(const char* pszFileName, const CString&)
{
    g_reported.emplace_back(pszFileName);
}

/// A catalogue on "katalog.txt" of the test's data folder, not the program's one.
struct Katalog : CKatalog {
    Katalog()
    {
        m_fileName = "katalog.txt";
        // Reset runs after the file name is set and leaves the defaults the cases expect: slot 0
        // kPrivate with symbol 6, slot 1 kBusiness with symbol 2.
        Reset();
    }
};

std::string katalog_path()
{
    return app_test::data_file("katalog.txt");
}

/// What the outside reader finds in the file: its line count, then "slot<TAB>name<TAB>symbol" of
/// every named slot, names in UTF-8.
std::vector<std::string> read_back()
{
    // The script gets the file's path and prints its findings as the lines compared.
    return test_support::oracle_lines("katalog_file.py", {katalog_path()});
}

struct Slot {
    int index;
    const char* name; ///< Windows-1252
    int symbol;
};

TEST(GruppenTest, LoadsWhatTheFileGivesAndKeepsTheRest)
{
    struct Case {
        const char* fixture; ///< nullptr: no file; "/": a folder in its place
        BOOL loaded;
        std::vector<Slot> slots;
        int free;
    };
    // Without a file, Load succeeds and the defaults stay; with a folder in its place, Load fails
    // and the defaults stay too. A free value of -1 means all 200 slots are named, as 201 lines
    // give.
    const Case cases[] = {
        {nullptr, TRUE, {{0, kPrivate, 6}, {1, kBusiness, 2}, {2, "", -1}}, 2},
        {"clear_slot_0.txt", TRUE, {{0, "", -1}, {1, kBusiness, 2}}, 0},
        {"no_separator.txt", TRUE, {{0, kPrivate, 6}, {1, kBusiness, 2}}, 2},
        {"lines_201.txt", TRUE, {{0, "R0", 0}, {199, "R199", 199}}, -1},
        {"line_ends_lf.txt", TRUE, {{0, "Briefe", 3}, {1, "Rechnungen", 4}, {2, "", -1}}, 2},
        {"line_ends_crlf.txt", TRUE, {{0, "Briefe", 3}, {1, "Rechnungen", 4}, {2, "", -1}}, 2},
        {"odd_numbers.txt",
         TRUE,
         {{0, "Name", 0}, {1, "Zwei", 12}, {2, "Blanks  ", 7}, {3, "", 0}, {4, "Minus", INT_MIN}},
         3},
        {"umlauts_cp1252.txt", TRUE, {{0, "Gr\xFC\xDF" "e", 5}, {1, "B\xFCro & Sch\xE4" "den", 1}}, 2},
        {"symbol_outside_strip.txt", TRUE, {{0, "Fern", 999}, {1, "Weit", 300}}, 2},
        {"/", FALSE, {{0, kPrivate, 6}, {1, kBusiness, 2}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture != nullptr ? c.fixture : "no file");
        const app_test::BaseFolderRestored restored;
        if (c.fixture != nullptr && std::string(c.fixture) == "/")
            fs::create_directory(katalog_path());
        else if (c.fixture != nullptr)
            fs::copy_file(kFixtures + c.fixture, katalog_path());
        Katalog katalog;
        // Every case's free slot is below 5 or -1, so this name never changes what FindFree
        // answers.
        katalog.SetName(5, "stale");
        EXPECT_EQ(katalog.Load(), c.loaded);
        for (const Slot& slot : c.slots) {
            EXPECT_EQ(std_string(katalog.GetName(slot.index)), slot.name) << "slot " << slot.index;
            EXPECT_EQ(katalog.GetSymbol(slot.index), slot.symbol) << "slot " << slot.index;
        }
        EXPECT_EQ(katalog.FindFree(), c.free);
    }
}

TEST(GruppenTest, IndexesOutsideTheSlotsGiveNothing)
{
    Katalog katalog;
    // -1, RubricSlotCount and 500 all fall outside; SetName does nothing, reads give "" and -1,
    // and EditEntry refuses without showing a dialog.
    for (const int nIndex : {-1, RubricSlotCount, 500}) {
        SCOPED_TRACE(nIndex);
        katalog.SetName(nIndex, "ignored");
        EXPECT_EQ(std_string(katalog.GetName(nIndex)), "");
        EXPECT_EQ(katalog.GetSymbol(nIndex), -1);
        EXPECT_FALSE(katalog.EditEntry(nIndex, nullptr));
    }
    // A plain CGruppen has no file name set, so both Load and Save fail.
    CGruppen without_file;
    EXPECT_FALSE(without_file.Load());
    EXPECT_FALSE(without_file.Save());
}

TEST(GruppenTest, SavesTwoHundredLinesAnOutsideReaderTakes)
{
    for (const char* fixture : {"umlauts_cp1252.txt", "symbol_outside_strip.txt", "lines_201.txt"}) {
        SCOPED_TRACE(fixture);
        const app_test::BaseFolderRestored restored;
        fs::copy_file(kFixtures + std::string(fixture), katalog_path());
        Katalog katalog;
        ASSERT_TRUE(katalog.Load());
        ASSERT_TRUE(katalog.Save());
        const std::vector<std::string> lines = read_back();
        ASSERT_FALSE(lines.empty());
        // Even the 201-line fixture is written back as 200 lines.
        EXPECT_EQ(lines[0], "lines 200");
        // The file is what it was read as: names and symbols, however odd, come back unchanged.
        Katalog again;
        ASSERT_TRUE(again.Load());
        for (int i = 0; i < RubricSlotCount; ++i) {
            EXPECT_EQ(std_string(again.GetName(i)), std_string(katalog.GetName(i))) << "slot " << i;
            EXPECT_EQ(again.GetSymbol(i), katalog.GetSymbol(i)) << "slot " << i;
        }
        // iconv fails on bytes that CP1252 leaves undefined, so exit status 0 shows that the saved
        // names are plain CP1252.
        const test_support::ToolResult iconv =
            test_support::run_tool({"iconv", "-f", "CP1252", "-t", "UTF-8", katalog_path()});
        EXPECT_EQ(iconv.exit_status, 0) << iconv.err;
    }

    const app_test::BaseFolderRestored restored;
    Katalog katalog;
    // The expected "Grüße undmehr" shows that saving drops ";" and the CR LF pair but keeps the
    // space.
    katalog.SetName(2, "Gr\xFC\xDF" "e; und\r\nmehr");
    katalog.m_symbols[2] = 999;
    katalog.SetName(199, "Letzte");
    // A named slot with symbol -1 is still written, while unnamed slots are left out of the
    // oracle's lines.
    katalog.m_symbols[199] = -1;
    ASSERT_TRUE(katalog.Save());
    const std::vector<std::string> expected = {
        "lines 200", "0\tPrivate Dokumente\t6", "1\tGeschäftlich\t2", "2\tGrüße undmehr\t999", "199\tLetzte\t-1",
    };
    EXPECT_EQ(read_back(), expected);
}

TEST(GruppenTest, AFailedSaveLeavesTheOldFile)
{
    const app_test::BaseFolderRestored restored;
    fs::copy_file(kFixtures + "umlauts_cp1252.txt", katalog_path());
    Katalog katalog;
    ASSERT_TRUE(katalog.Load());
    katalog.SetName(0, "Neu");
    // Made read-only only after Load, so the fixture was read; cmp then proves the failed Save
    // left every byte.
    const app_test::ReadOnlyDataFolder readOnly;
    ASSERT_TRUE(readOnly.active());
    EXPECT_FALSE(katalog.Save());
    const test_support::ToolResult cmp =
        test_support::run_tool({"cmp", kFixtures + "umlauts_cp1252.txt", katalog_path()});
    EXPECT_EQ(cmp.exit_status, 0) << cmp.out;
}

TEST(GruppenTest, AChangeGoesIntoTheFileAsItIsThen)
{
    const app_test::BaseFolderRestored restored;
    // The user's catalogue as loaded when the rubric dialog opened.
    Katalog mine;
    ASSERT_TRUE(mine.Load());
    // No file exists here, so only the two defaults are named and slot 2 is the first free one.
    const int nChosen = mine.FindFree();
    ASSERT_EQ(nChosen, 2);
    // Meanwhile another workstation files a rubric of its own in that very slot.
    Katalog other;
    ASSERT_TRUE(other.Load());
    ASSERT_EQ(InsertRubric(other, 2, "Fremd", 4), 2);
    ASSERT_TRUE(other.Save());

    int nTaken = -1;
    // ChangeRubricFile reloads the file before calling the change, so the lambda finds slot 2
    // taken by "Fremd" and InsertRubric moves on to slot 3.
    EXPECT_EQ(ChangeRubricFile(mine,
                               [&](CGruppen& gruppen) {
                                   nTaken = InsertRubric(gruppen, nChosen, "Angebote", 9);
                                   return nTaken >= 0;
                               }),
              RubricChangeResult::Saved);
    EXPECT_EQ(nTaken, 3);
    const std::vector<std::string> expected = {
        "lines 200", "0\tPrivate Dokumente\t6", "1\tGeschäftlich\t2", "2\tFremd\t4", "3\tAngebote\t9",
    };
    EXPECT_EQ(read_back(), expected);

    // A change that declines writes nothing.
    const std::string before = test_support::read_file(katalog_path());
    // A change returning FALSE gives Unchanged and leaves the file's bytes untouched.
    EXPECT_EQ(ChangeRubricFile(mine, [](CGruppen&) { return FALSE; }), RubricChangeResult::Unchanged);
    EXPECT_EQ(test_support::read_file(katalog_path()), before);
}

TEST(GruppenTest, NoChangeAfterAFailedLoad)
{
    const app_test::BaseFolderRestored restored;
    fs::create_directory(katalog_path());
    Katalog katalog;
    bool bRan = false;
    // Load fails on the folder, so the change is never called and the folder stays.
    EXPECT_EQ(ChangeRubricFile(katalog,
                               [&](CGruppen&) {
                                   bRan = true;
                                   return TRUE;
                               }),
              RubricChangeResult::Unchanged);
    EXPECT_FALSE(bRan);
    EXPECT_TRUE(fs::is_directory(katalog_path()));
}

TEST(GruppenTest, AFailedSaveOfAUserChangeIsShownAndForgotten)
{
    const app_test::BaseFolderRestored restored;
    fs::copy_file(kFixtures + "line_ends_crlf.txt", katalog_path());
    Katalog katalog;
    const app_test::ReadOnlyDataFolder readOnly;
    ASSERT_TRUE(readOnly.active());
    g_reported.clear();
    const FileErrorReporter pPrevious = SetFileErrorReporter(RecordFileError);
    // Load succeeds and then Save fails, so the reporter gets the file's path and the in-memory
    // rename is replaced by the file's "Briefe".
    const BOOL bSaved = ChangeRubricFileShown(katalog, [](CGruppen& gruppen) {
        gruppen.SetName(0, "Umbenannt");
        return TRUE;
    });
    // The previous reporter is restored right away, before any expectation could end the test
    // early.
    SetFileErrorReporter(pPrevious);
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(g_reported, std::vector<std::string>{katalog_path()});
    EXPECT_EQ(std_string(katalog.GetName(0)), "Briefe");
}

TEST(KatalogTest, TheDefaultRubricsSpeakTheUiLanguage)
{
    // Both calls return the same object, so the catalogue is shared process-wide.
    EXPECT_EQ(GetKatalog(), GetKatalog());
    EXPECT_EQ(std_string(GetKatalog()->m_fileName), "katalog.txt");

    UiTextTable& table = GetLanguageTable();
    const unsigned int nPrevious = GetCurrentLanguage();
    const BOOL bPreviousLoaded = table.m_bLoaded;
    CMyStringArray previous[UiTextTable::nLanguages];
    for (int i = 0; i < UiTextTable::nLanguages; ++i)
        previous[i].Copy(table.m_astrColumns[i]);
    std::vector<std::string> names;
    for (const unsigned int nLanguage : {0u, 1u, 2u, 3u, 4u}) {
        SetCurrentLanguage(nLanguage);
        if (nLanguage != 0) {
            // Languages 1 to 4 load the same file, yet each must give names different from
            // language 0; names[2] is English.
            EXPECT_TRUE(LoadLanguageFile(table, SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini")) << nLanguage;
        }
        Katalog katalog;
        names.push_back(std_string(katalog.GetName(0)) + "/" + std_string(katalog.GetName(1)));
        EXPECT_EQ(katalog.GetSymbol(0), 6);
        EXPECT_EQ(katalog.GetSymbol(1), 2);
    }
    SetCurrentLanguage(nPrevious);
    table.m_bLoaded = bPreviousLoaded;
    for (int i = 0; i < UiTextTable::nLanguages; ++i)
        table.m_astrColumns[i].Copy(previous[i]);
    EXPECT_EQ(names[0], std::string(kPrivate) + "/" + kBusiness);
    EXPECT_EQ(names[2], "Private documents/Business");
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_NE(names[i], names[0]) << i;
}

using GruppenComboTest = ParentWindowTest<>;

TEST_F(GruppenComboTest, ListsNamedSlotsWithSlotAndImageInTheItemData)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                             CRect(10, 10, 200, 200), &parent, 1017));
    combo.AddString("alt");
    Katalog katalog;
    katalog.SetName(1, "");
    katalog.SetName(5, "Zwei");
    katalog.m_symbols[5] = 300;
    katalog.SetName(7, "Ohne");
    katalog.m_symbols[7] = -1;
    katalog.SetName(199, "Letzte");
    katalog.m_symbols[199] = RubricSymbolCells - 1;
    // FillCombo removes the "alt" entry added before and leaves out slot 1, which was just
    // emptied.
    katalog.FillCombo(&combo);

    struct Item {
        const char* text;
        DWORD_PTR data;
    };
    const Item expected[] = {
        {kPrivate, 0x0006}, {"Zwei", 0x05FF}, {"Ohne", 0x07FF}, {"Letzte", 0xC700 | DWORD_PTR(RubricSymbolCells - 1)},
    };
    ASSERT_EQ(combo.GetCount(), int(std::size(expected)));
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString strText;
        combo.GetLBText(i, strText);
        EXPECT_EQ(std_string(strText), expected[i].text);
        EXPECT_EQ(combo.GetItemData(i), expected[i].data) << i;
        EXPECT_EQ(RubricSlotOfItem(combo.GetItemData(i)), RubricSlotOfItem(expected[i].data));
        // Every row is as high as the combo's selection field, which is what GetItemHeight(-1)
        // returns.
        EXPECT_EQ(combo.GetItemHeight(i), combo.GetItemHeight(-1));
    }
    // 51455 is 0xC8FF, which is slot 200 with no image in the layout above.
    EXPECT_EQ(RUBRIC_ITEM_EXTRA, DWORD_PTR(51455));
}

} // namespace
} // namespace gruppen_test
} // namespace
