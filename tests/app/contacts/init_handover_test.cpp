/*
 * Tests ReadInitHandover, which reads init.txt in the data folder. From it, the function returns a
 * selected id, sets the filter flag, fills g_HandoverIds, stores hand-over keys in the settings
 * and sets the client number. Each test saves the base folder, the contact sources and the
 * handed-over ids, and restores them afterwards. reset_state starts every case from settings that
 * hold only ContactTyp 1. The results are read back through handed_ids and stored_handover_keys.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/contacts/init_handover.h"
#include "app/contacts/sibling_folders.h"
#include "app/settings/stammdaten.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace init_handover_test {
namespace {

using test_support::std_string;

// These are the only settings keys that stored_handover_keys looks for.
const char* const kHandoverKeys[] = {"ContactTyp", "FilterGruppen", "ListenGruppen", "FilterLand", "ListeLand"};

// Fixtures live in the source tree under contacts/fixtures/init.
std::string fixture(const std::string& name)
{
    return test_support::read_file(std::string(SCRIVLO_TEST_DIR) + "/contacts/fixtures/init/" + name);
}

/// Gives back the handed-over ids that a test replaced: while any are set, the contact list shows
/// only those contacts.
struct HandoverIdsRestored {
    CDWordArray saved;
    HandoverIdsRestored() { saved.Copy(g_HandoverIds); }
    ~HandoverIdsRestored() { g_HandoverIds.Copy(saved); }
};

/// Starts from settings with source 1 and no list filter, no handed-over ids and no client.
void reset_state()
{
    // Deleting data.ini drops every stored setting, so after ContactTyp is set again, any other
    // key found later was written by the hand-over.
    std::remove(app_test::data_file("data.ini").c_str());
    CStammdaten().SetInt("ContactTyp", 1);
    g_HandoverIds.RemoveAll();
    SetMandant(0);
}

void write_handover(const std::string& bytes)
{
    const std::string path = app_test::data_file("init.txt");
    // The file is opened in binary mode, so the fixture bytes reach it unchanged, including CRLF
    // line ends and UTF-16 data.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

/// The hand-over keys that are stored in the settings, with their values.
std::map<std::string, std::string> stored_handover_keys()
{
    std::map<std::string, std::string> values;
    CStammdaten settings;
    for (const char* key : kHandoverKeys) {
        // The "(missing)" default tells a key that is absent apart from one stored with an empty
        // value.
        const CString value = settings.GetString(key, "(missing)");
        if (value != "(missing)")
            values[key] = std_string(value);
    }
    return values;
}

std::vector<DWORD> handed_ids()
{
    std::vector<DWORD> ids;
    for (INT_PTR i = 0; i < g_HandoverIds.GetSize(); ++i)
        ids.push_back(g_HandoverIds[i]);
    return ids;
}

} // namespace

TEST(InitHandoverTest, FilesAreReadLineByLineAndStayInPlace)
{
    const app_test::BaseFolderRestored baseFolder;
    const contacts_test::ContactSourcesRestored sources;
    const HandoverIdsRestored handoverIds;
    struct Case {
        const char* fixture;
        DWORD result;
        BOOL filter;
        std::vector<DWORD> ids;
        std::map<std::string, std::string> settings;
        ULONG mandant;
    };
    // Each case gives the expected return value, filter flag, handed-over ids, stored keys and
    // client number for one fixture.
    const Case cases[] = {
        {"empty.txt", 0, FALSE, {}, {{"ContactTyp", "1"}}, 0},
        {"malformed_lines.txt", 17, FALSE, {0, 9}, {{"ContactTyp", "1"}}, 0}, // no source: stays 1
        {"mixed_case_keys.txt", 17, FALSE, {4, 5}, {{"ContactTyp", "3"}}, 0},
        {"contact_with_country_filter.txt", 0, TRUE, {}, {{"ContactTyp", "3"}, {"FilterLand", "1"}}, 0},
        {"source_13.txt", 17, FALSE, {}, {{"ContactTyp", "1"}}, 0},
        {"mandant.txt", 0, FALSE, {}, {{"ContactTyp", "1"}}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        reset_state();
        // No case expects 99, not even empty.txt, so any existing file replaces the earlier list.
        // Only a missing file keeps it, as the next test shows.
        g_HandoverIds.Add(99); // a list of an earlier reading goes
        write_handover(fixture(c.fixture));
        // The flag starts out as the opposite of the expected value, which proves ReadInitHandover
        // sets it in both directions.
        BOOL bFilter = !c.filter;
        EXPECT_EQ(ReadInitHandover(bFilter), c.result);
        EXPECT_EQ(bFilter, c.filter);
        EXPECT_EQ(handed_ids(), c.ids);
        EXPECT_EQ(stored_handover_keys(), c.settings);
        // The client number is set in both nBelvano9 and nBelvano10.
        EXPECT_EQ(g_Mandant.nBelvano9, c.mandant);
        EXPECT_EQ(g_Mandant.nBelvano10, c.mandant);
        EXPECT_TRUE(std::filesystem::exists(app_test::data_file("init.txt")));
    }
}

TEST(InitHandoverTest, WithoutAFileNothingChanges)
{
    const app_test::BaseFolderRestored baseFolder;
    const contacts_test::ContactSourcesRestored sources;
    const HandoverIdsRestored handoverIds;
    reset_state();
    std::remove(app_test::data_file("init.txt").c_str());
    g_HandoverIds.Add(5);
    // Even without a file, the flag is cleared.
    BOOL bFilter = TRUE;
    EXPECT_EQ(ReadInitHandover(bFilter), 0u);
    EXPECT_FALSE(bFilter);
    // Without a file, the earlier id list stays as it was.
    EXPECT_EQ(handed_ids(), std::vector<DWORD>{5});
    EXPECT_EQ(stored_handover_keys(), (std::map<std::string, std::string>{{"ContactTyp", "1"}}));
}

TEST(InitHandoverTest, AnOverlongLineDoesNotHideTheLinesAfterIt)
{
    const app_test::BaseFolderRestored baseFolder;
    const contacts_test::ContactSourcesRestored sources;
    const HandoverIdsRestored handoverIds;
    reset_state();
    // The first line is 600 KiB long. The id 17 and ContactTyp 3 must still come from the two
    // lines after it, so the reader must go on past a line of any length.
    write_handover("Comment=" + std::string(600 * 1024, 'x') + "\r\nSelectId=17\r\nSelectTyp=3\r\n");
    BOOL bFilter = TRUE;
    EXPECT_EQ(ReadInitHandover(bFilter), 17u);
    EXPECT_FALSE(bFilter);
    EXPECT_EQ(stored_handover_keys(), (std::map<std::string, std::string>{{"ContactTyp", "3"}}));
}

TEST(InitHandoverTest, TheCountryArrivesInTheAnsiCodePageFromEveryEncoding)
{
    const app_test::BaseFolderRestored baseFolder;
    const contacts_test::ContactSourcesRestored sources;
    const HandoverIdsRestored handoverIds;
    // The same country line appears in four encodings, and each one must be stored as the same
    // CP1252 bytes.
    for (const char* name : {"select_land_cp1252.txt", "select_land_utf8.txt", "select_land_utf8_bom.txt",
                             "select_land_utf16le_bom.txt"}) {
        SCOPED_TRACE(name);
        reset_state();
        write_handover(fixture(name));
        BOOL bFilter = FALSE;
        EXPECT_EQ(ReadInitHandover(bFilter), 0u);
        EXPECT_TRUE(bFilter);
        const std::string stored = std_string(CStammdaten().GetListeLand());
        // iconv turns the stored CP1252 bytes into UTF-8 so they can be compared with a fixed
        // string. Exit status 0 means the bytes were valid CP1252.
        const test_support::ToolResult decoded = test_support::run_tool({"iconv", "-f", "CP1252", "-t", "UTF-8"}, stored);
        EXPECT_EQ(decoded.exit_status, 0) << decoded.err;
        EXPECT_EQ(decoded.out, "\xC3\x96sterreich"); // "Österreich" in UTF-8
    }
}

} // namespace init_handover_test
} // namespace
