/*
 * Tests loading, storing and template titles of the program options against data.ini and the
 * document store in the test's data folder. Loading is checked row by row, from an empty file up
 * to one holding every key. Storing is checked by reading the file back with an external Python
 * configparser script, which pins the format as another INI reader sees it. The fixture points
 * g_DefaultVarBase at a fresh file and restores its earlier name afterwards.
 */
#include "app/options/program_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/documents/text_data.h"
#include "app/settings/stammdaten.h"
#include "framework/base/program_folders.h"
#include "framework/base/var_base.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/oracle.h"
#include "tests/support/strings.h"

namespace {
namespace program_options_test {
namespace {

using test_support::std_string;

// Same order as the stored margin values: RECT {25, 20, 15, 10} gives "25,20,15,10".
std::string Margins(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

/// The GLOBAL items of the settings file as Python's configparser reads it as cp1252.
std::map<std::string, std::string> GlobalItems()
{
    std::map<std::string, std::string> items;
    // The script prints one line per item with section, key and value as hex fields, decoded here.
    for (const std::string& line : test_support::oracle_lines("ini_items_cp1252.py", {app_test::data_file("data.ini")})) {
        const std::vector<std::string> fields = test_support::split_fields(line);
        // Only the GLOBAL section is compared; other sections are ignored.
        if (test_support::from_hex(fields.at(0)) == "GLOBAL")
            items[test_support::from_hex(fields.at(1))] = test_support::from_hex(fields.at(2));
    }
    return items;
}

/// The document store in the test's data folder, given back as it was.
class ProgramOptionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Renamed before RemoveFile, so only the test's own file is deleted.
        g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
        g_DefaultVarBase.RemoveFile();
        std::filesystem::remove(app_test::data_file("data.ini"));
    }
    void TearDown() override
    {
        g_DefaultVarBase.RemoveFile();
        g_DefaultVarBase.SetFileName(m_strStore);
    }

    app_test::BaseFolderRestored m_baseFolder;
    // Initialised at construction, before SetUp changes the name, so TearDown can give it back.
    CString m_strStore = g_DefaultVarBase.GetFileName();
};

TEST_F(ProgramOptionsTest, LoadsEachValueOrItsDefault)
{
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, const char*>> stored;
        const char* font;
        int nSize;
        int nPaper;
        int nVorlage;
        DWORD dwVorlageId;
        const char* defRand;
        const char* listenRand;
        const char* mailText; // null: the translated default
    };
    // In "every key" the stored "<br>" comes back as CRLF, and VorlageId 4000000000 lies above the
    // int range, so it must be read unsigned.
    const Row rows[] = {
        {"nothing stored", {}, "Arial", 12, 0, 0, 0, "20,20,20,20", "10,10,10,10", nullptr},
        {"every key",
         {{"DefFont", "Verdana"},
          {"DefFontSize", "14"},
          {"DefPaper", "3"},
          {"Vorlage", "1"},
          {"VorlageId", "4000000000"},
          {"DefRand", "25,15,10,5"},
          {"ListenRand", "8,9,10,11"},
          {"MailText", "Hallo<br><br>Gruss"}},
         "Verdana", 14, 3, 1, 4000000000u, "25,15,10,5", "8,9,10,11", "Hallo\r\n\r\nGruss"},
        // "No stationery" is the first entry of the sheet's list; incomplete margins are unset.
        {"no stationery, two margins", {{"DefPaper", "-1"}, {"DefRand", "15,15"}}, "Arial", 12, -1, 0, 0,
         "20,20,20,20", "10,10,10,10", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty file so keys of an earlier row do not carry over.
        std::filesystem::remove(app_test::data_file("data.ini"));
        CStammdaten settings;
        for (const auto& [pszKey, pszValue] : row.stored)
            settings.SetString(pszKey, pszValue);
        const ProgramOptions options = LoadProgramOptions();
        EXPECT_EQ(std_string(options.m_strFont), row.font);
        EXPECT_EQ(options.m_nFontSize, row.nSize);
        EXPECT_EQ(options.m_nPaper, row.nPaper);
        EXPECT_EQ(options.m_nVorlage, row.nVorlage);
        EXPECT_EQ(options.m_dwVorlageId, row.dwVorlageId);
        EXPECT_EQ(Margins(options.m_rcDefRand), row.defRand);
        EXPECT_EQ(Margins(options.m_rcListenRand), row.listenRand);
        // The default mail text is translated, so it is taken from a fresh CStammdaten rather than
        // written here.
        const CString strDefaultMail = CStammdaten().GetMailText();
        EXPECT_EQ(std_string(options.m_strMailText), row.mailText != nullptr ? row.mailText : std_string(strDefaultMail));
        // Stored or default, the loaded text always uses CRLF line breaks.
        EXPECT_NE(std_string(options.m_strMailText).find("\r\n"), std::string::npos);
    }
}

TEST_F(ProgramOptionsTest, StoresTheEightKeysAsAnIniReaderSeesThem)
{
    // Set beforehand and still expected afterwards: storing keeps other GLOBAL keys and adds
    // exactly eight.
    CStammdaten().SetString("RememberDoc", "0");
    ProgramOptions options;
    options.m_strFont = "Courier New";
    options.m_nFontSize = 9;
    options.m_nPaper = -1;
    options.m_nVorlage = 1;
    options.m_dwVorlageId = 4000000000u;
    options.m_rcDefRand = RECT {25, 20, 15, 10};
    options.m_rcListenRand = RECT {5, 6, 7, 8};
    options.m_strMailText = "Guten Tag [Name],\r\n\r\nanbei der Brief.";
    StoreProgramOptions(options);

    const std::map<std::string, std::string> expected = {
        {"RememberDoc", "0"},
        {"DefFont", "Courier New"},
        {"DefFontSize", "9"},
        {"DefPaper", "-1"},
        {"Vorlage", "1"},
        {"VorlageId", "4000000000"},
        {"DefRand", "25,20,15,10"},
        {"ListenRand", "5,6,7,8"},
        {"MailText", "Guten Tag [Name],<br><br>anbei der Brief."},
    };
    EXPECT_EQ(GlobalItems(), expected);
}

TEST_F(ProgramOptionsTest, TheTemplateTitleComesFromItsRecord)
{
    CTextData record;
    record.SetTitle("Vorlage Rechnung");
    record.SetFileName("vorlage.rtf");
    // The id asked for below is the one the record holds after insertion.
    ASSERT_TRUE(g_DefaultVarBase.InsertRecord(record, TRUE));
    EXPECT_EQ(std_string(TemplateTitle(record.m_dwId)), "Vorlage Rechnung");
    // An id with no record, and id 0, both give an empty title.
    EXPECT_EQ(std_string(TemplateTitle(record.m_dwId + 1)), "");
    EXPECT_EQ(std_string(TemplateTitle(0)), "");
}

} // namespace
} // namespace program_options_test
} // namespace
