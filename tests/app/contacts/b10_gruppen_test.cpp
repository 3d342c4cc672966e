/*
 * Tests the option lists of the sibling's versions 10 and 11. B10Gruppen turns a JSON item list
 * into indexed names. Plain options and lists are read from the GLOBAL section of the sibling's
 * "daten/data.ini". The country list is loaded once per version and folder. The fixture gives each
 * source its own temp folder and selects it with UseSource. Each test writes that folder's ini
 * with WriteOptions and then selects the source again before reading.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/contacts/b10_gruppen.h"
#include "app/contacts/b10_option_text.h"
#include "app/contacts/sibling_folders.h"
#include "app/settings/stammdaten.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/support/cstring.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace {
namespace b10_gruppen_test {
using test_support::std_string;

namespace {

// Contact source numbers: 11 is version 10 and 12 is version 11. UseSource stores them in
// g_ContactTyp, and the folder names "b11" and "b12" are built from them.
constexpr int kBelvano10Source = 11;
constexpr int kBelvano11Source = 12;

/// Versions 10 and 11 with folders of their own, each holding the "daten/data.ini" written.
class B10OptionsTest : public testing::Test {
protected:
    // HOME points into the temp folder so that only the folders set here are found. Version 10 is
    // selected last, so it stays current for tests that never call UseSource.
    void SetUp() override
    {
        // A home without default sibling folders.
        m_environment.set("HOME", m_dir.file("home").c_str());
        // Source 11 gets "<temp>/b11" and source 12 gets "<temp>/b12", the same names WriteOptions
        // writes to.
        for (int nSource : {kBelvano10Source, kBelvano11Source})
            CStammdaten().SetSourcePath(nSource, 1, m_dir.file("b" + std::to_string(nSource)).c_str());
        SetMandant(0);
        UseSource(kBelvano11Source);
        UseSource(kBelvano10Source);
    }
    // The path GetBelvano10Path returns is discarded; the call is made only for its effect on the
    // newly current source.
    static void UseSource(int nSource)
    {
        g_ContactTyp = nSource;
        GetBelvano10Path("", TRUE);
    }
    // The caller's lines follow the section header as they are, so each one must end in "\r\n"
    // itself.
    void WriteOptions(int nSource, const std::string& lines)
    {
        m_dir.write("b" + std::to_string(nSource) + "/daten/data.ini", "[GLOBAL]\r\n" + lines);
    }

    // Members are destroyed in reverse order, so the environment and temp folder go first and the
    // contact sources are restored last.
    contacts_test::ContactSourcesRestored m_sources;
    test_support::TempDir m_dir;
    test_support::ScopedEnvironment m_environment;
};

} // namespace

TEST_F(B10OptionsTest, ListsParseNumbersAsTextAndTheLaterIndexWins)
{
    B10Gruppen list;
    ASSERT_TRUE(list.ParseItems(R"({"items":[{"index":"3","name":"Stamm","symbol":"12"},)"
                                R"({"index":1,"name":"\u00d6sterreich"},{"index":3,"name":"Neu","symbol":4}]})"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->m_nIndex, 3);
    EXPECT_EQ(list[0]->m_nSymbol, 12);
    EXPECT_EQ(list[1]->m_nSymbol, -1) << "a missing symbol keeps the new entry's -1";
    EXPECT_EQ(std_string(list.GetNameByIndex(1)), "\xD6sterreich");
    EXPECT_EQ(std_string(list.GetNameByIndex(3)), "Neu");
    // An index that no entry has gives an empty name rather than a failure.
    EXPECT_EQ(std_string(list.GetNameByIndex(7)), "");

    // "{}" has no items, so it parses and adds nothing. Text that is not JSON is rejected.
    EXPECT_TRUE(list.ParseItems("{}"));
    EXPECT_EQ(list.size(), 3u) << "parsing appends";
    EXPECT_FALSE(list.ParseItems("kein JSON"));
}

TEST_F(B10OptionsTest, OptionsComeFromTheSiblingsIniAndNeverFromOurOwn)
{
    // The ini holds one JSON list with a UTF-8 "ß", one plain value and one value that is broken
    // JSON.
    WriteOptions(kBelvano10Source, "kundengruppen.txt={\"items\":[{\"index\":2,\"name\":\"Gro\xC3\x9F" "handel\"}]}\r\n"
                                   "Papier=Brief.pdf\r\nkaputt={nein\r\n");
    UseSource(kBelvano10Source);
    EXPECT_EQ(std_string(GetB10OptionText("Papier")), "Brief.pdf");
    EXPECT_EQ(std_string(GetB10OptionText("fehlt")), "");

    B10Gruppen groups;
    ASSERT_TRUE(groups.Load("kundengruppen.txt"));
    // The UTF-8 "ß" from the ini is returned as the single byte 0xDF.
    EXPECT_EQ(std_string(groups.GetNameByIndex(2)), "Gro\xDFhandel");
    // Unlike ParseItems, Load first drops the entries it had. A missing key loads as an empty list
    // and succeeds; broken JSON fails and also leaves the list empty.
    EXPECT_TRUE(groups.Load("fehlt"));
    EXPECT_TRUE(groups.empty());
    EXPECT_FALSE(groups.Load("kaputt"));
    EXPECT_TRUE(groups.empty());
}

// Each version reads its own folder's "laender.txt". After version 10's ini is rewritten, the list
// it already loaded is still returned. Only changing the folder of version 10 makes it load again.
TEST_F(B10OptionsTest, CountriesAreLoadedOncePerVersionAndFolder)
{
    WriteOptions(kBelvano10Source, "laender.txt={\"items\":[{\"index\":0,\"name\":\"Zehn\"}]}\r\n");
    WriteOptions(kBelvano11Source, "laender.txt={\"items\":[{\"index\":0,\"name\":\"Elf\"}]}\r\n");
    UseSource(kBelvano10Source);
    EXPECT_EQ(std_string(GetB10Countries().GetNameByIndex(0)), "Zehn");
    UseSource(kBelvano11Source);
    EXPECT_EQ(std_string(GetB10Countries().GetNameByIndex(0)), "Elf");

    WriteOptions(kBelvano10Source, "laender.txt={\"items\":[{\"index\":0,\"name\":\"Neu\"}]}\r\n");
    UseSource(kBelvano10Source);
    EXPECT_EQ(std_string(GetB10Countries().GetNameByIndex(0)), "Zehn");

    // Version 10 pointed at another folder reads that folder's list, not the one it had.
    m_dir.write("anderswo/daten/data.ini", "[GLOBAL]\r\nlaender.txt={\"items\":[{\"index\":0,\"name\":\"Anderswo\"}]}\r\n");
    // Version 10 is moved to "<temp>/anderswo". Selecting it again gives the new folder's list
    // instead of the cached "Zehn".
    CStammdaten().SetSourcePath(kBelvano10Source, 1, m_dir.file("anderswo").c_str());
    UseSource(kBelvano10Source);
    EXPECT_EQ(std_string(GetB10Countries().GetNameByIndex(0)), "Anderswo");
}

} // namespace b10_gruppen_test
} // namespace
