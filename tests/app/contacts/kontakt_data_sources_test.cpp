/*
 * Tests loading contacts from each source through CKontaktData. For each row of kRows, the model
 * writes three contacts into the source's record file. The test then checks the path that is
 * resolved, that the source counts as installed and that the countries load. It reads the contacts
 * by iteration and by id, and it checks that reading neither creates nor changes any file. Further
 * tests cover restarting the shared iteration, sources with no data and country indices outside
 * the list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/contacts/b10_gruppen.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/name_table.h"
#include "app/contacts/sibling_folders.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"

namespace {
namespace kontakt_data_sources_test {
using namespace contacts_test;
using test_support::std_string;

namespace {

/// One readable source: its layout in the model, its record file, and where its records keep
/// the contact's texts (number, company, second company line, name, street, town, country,
/// e-mail; -1 where it has none).
struct SourceRow {
    int nType;
    const char* pszLayout;
    const char* pszFile;
    int anTexts[CKontaktData::TextCount];
    // The client number that is set before the path is resolved. For example, 12 gives the folder
    // "0012" and 12345 gives "12345".
    ULONG nMandant = 0;
    /// Where the file lies when not at pszFile: a client folder, or another case.
    const char* pszWrittenAs = nullptr;
};

const SourceRow kRows[] = {
    {1, "domivar2", "daten/kontakte.vdt", {0, 1, -1, 2, 3, 4, 5, 10}},
    {2, "kunden3", "daten/belvano3.vdt", {0, 1, -1, 2, 3, 4, -1, 10}},
    {3, "kunden4", "daten/belvano4.vdt", {0, 1, 27, 2, 3, 4, -1, 10}},
    {4, "domivar3", "daten/kontakte3.vdt", {0, 1, 2, 3, 4, 5, 6, 11}},
    {5, "gremvo", "daten/gremvo.vdt", {0, 1, 2, 3, 4, 5, 6, 12}},
    {6, "kunden4", "daten/belvano5.vdt", {0, 1, 27, 2, 3, 4, -1, 10}},
    {7, "kunden6", "daten/belvano6.vdt", {0, 1, 27, 2, 3, 4, -1, 10}},
    {8, "kunden6", "daten/belvano7.vdt", {0, 1, 27, 2, 3, 4, -1, 10}},
    {9, "kunden6", "daten/belvano8.vdt", {0, 1, 27, 2, 3, 4, -1, 10}},
    {10, "kunden6", "daten/belvano9.vdt", {0, 1, 27, 2, 3, 4, -1, 10}},
    {10, "kunden6", "0012/daten/belvano9.vdt", {0, 1, 27, 2, 3, 4, -1, 10}, 12},
    {9, "kunden6", "12345/daten/belvano8.vdt", {0, 1, 27, 2, 3, 4, -1, 10}, 12345},
    {10, "kunden6", "daten/belvano9.vdt", {0, 1, 27, 2, 3, 4, -1, 10}, 0, "Daten/BELVANO9.VDT"},
    {11, "kunden10", "daten/belvano10.vdt", {0, 1, 27, 2, 3, 4, -1, 10}},
    {12, "kunden10", "0007/daten/belvano11.vdt", {0, 1, 27, 2, 3, 4, -1, 10}, 7},
};

// Index 3, the name, is given to the model as UTF-8.
const char* const kTextPrefixes[CKontaktData::TextCount] = {"N", "F", "Z", "Karl M\xC3\xBCller ", "Weg ", "Ort ", "Land ", "mail"};

// The name comes back from the record with the single byte 0xFC where the model was given 0xC3
// 0xBC. Every other text comes back as it was written.
std::string Expected(int nText, DWORD dwId)
{
    std::string text = std::string(kTextPrefixes[nText]) + std::to_string(dwId);
    if (nText == 3)
        text = "Karl M\xFCller " + std::to_string(dwId);
    return text;
}

/// Three contacts with the ids 3, 5 and 9, salutation id % 4, and groups 0, 99 and 100 + id
/// (the club members' keys are "anr" and "grp").
std::string SourceJson(const SourceRow& row)
{
    std::string json;
    for (const DWORD dwId : {3u, 5u, 9u}) {
        std::vector<std::string> texts(29);
        for (int i = 0; i < CKontaktData::TextCount; ++i) {
            if (row.anTexts[i] >= 0)
                texts[size_t(row.anTexts[i])] = kTextPrefixes[i] + std::to_string(dwId);
        }
        std::string list;
        for (const std::string& text : texts)
            list += (list.empty() ? "\"" : ", \"") + text + "\"";
        const std::string groups = "[0, 99, " + std::to_string(100 + dwId) + "]";
        json += (json.empty() ? "" : ", ") + std::string("{\"id\": ") + std::to_string(dwId) +
                ", \"anrede\": " + std::to_string(dwId % 4) + ", \"anr\": " + std::to_string(dwId % 4) +
                ", \"gruppen\": " + groups + ", \"grp\": " + groups + ", \"land\": 1, \"texts\": [" + list + "]}";
    }
    return "[" + json + "]";
}

void ExpectContact(const CKontaktData& contact, const SourceRow& row, DWORD dwId)
{
    EXPECT_EQ(contact.id, dwId);
    EXPECT_EQ(contact.anrede, int(dwId % 4));
    for (int i = 0; i < CKontaktData::TextCount; ++i) {
        const bool bText = row.anTexts[i] >= 0;
        // A source with no country text is checked below through its country index, not through
        // GetField.
        if (bText || i != 6) {
            EXPECT_EQ(std_string(contact.GetField(i)), bText ? Expected(i, dwId) : "") << i;
        }
    }
    // Invoicing records name their country by an index into the source's country list.
    if (row.anTexts[6] < 0) {
        // Types 11 and above take their country names from the B10 list, and the other types from
        // theCountries. The JSON always gives index 1.
        const CString strCountry = row.nType >= 11 ? GetB10Countries().GetNameByIndex(1) : theCountries.GetName(1);
        EXPECT_EQ(std_string(contact.land), std_string(strCountry));
    }
    // Sources 1, 4 and 5 keep only groups below 100, so group 100 + id is lost for them.
    const bool bHundredGroups = row.nType == 1 || row.nType == 4 || row.nType == 5;
    for (int nGroup = 0; nGroup < CKontaktData::GroupCount; ++nGroup) {
        const bool bSet = nGroup == 0 || nGroup == 99 || (!bHundredGroups && nGroup == int(100 + dwId));
        EXPECT_EQ(contact.gruppen[nGroup], bSet ? 1 : 0) << nGroup;
    }
}

std::vector<std::string> FolderListing(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        names.push_back(entry.path().string());
    return names;
}

} // namespace

TEST(KontaktDataSourcesTest, EverySourceLoadsAndIteratesItsContacts)
{
    for (const SourceRow& row : kRows) {
        SCOPED_TRACE(row.pszWrittenAs != nullptr ? row.pszWrittenAs : row.pszFile);
        SiblingFolder folder(row.nType);
        // The client number must be set before GetContactRecordPath, because it chooses the client
        // folder.
        SetMandant(row.nMandant);
        const std::string path = folder.file(row.pszWrittenAs != nullptr ? row.pszWrittenAs : row.pszFile);
        OracleWrite(path, row.pszLayout, SourceJson(row));
        EXPECT_EQ(std_string(GetContactRecordPath(row.nType)), folder.path() + "/" + row.pszFile);
        EXPECT_TRUE(IsContactSourceInstalled(row.nType));
        ASSERT_TRUE(theCountries.LoadCountries(row.nType));
        if (row.nType < 11) {
            EXPECT_FALSE(theCountries.GetName(1).IsEmpty());
        }
        const std::vector<std::string> listing = FolderListing(folder.path());
        const std::string bytes = test_support::read_file(path);

        CKontaktData contact;
        contact.Reset();
        for (const DWORD dwId : {3u, 5u, 9u}) {
            ASSERT_TRUE(contact.LoadNext());
            ExpectContact(contact, row, dwId);
        }
        EXPECT_FALSE(contact.LoadNext());
        // After the last record, a failed LoadNext leaves the contact holding record 9.
        ExpectContact(contact, row, 9);

        CKontaktData loaded;
        ASSERT_TRUE(loaded.Load(5));
        ExpectContact(loaded, row, 5);
        EXPECT_FALSE(loaded.Load(4));
        // A failed Load by id leaves the contact as it was loaded before.
        ExpectContact(loaded, row, 5);
        EXPECT_EQ(FolderListing(folder.path()), listing);
        EXPECT_EQ(test_support::read_file(path), bytes);
    }
}

TEST(KontaktDataSourcesTest, ResetStartsEveryIterationAnew)
{
    // Row 0 is source 1 with the ids 3, 5 and 9.
    const SourceRow& row = kRows[0];
    SiblingFolder folder(row.nType);
    OracleWrite(folder.file(row.pszFile), row.pszLayout, SourceJson(row));
    CKontaktData contact;
    contact.Reset();
    ASSERT_TRUE(contact.LoadNext());
    ASSERT_TRUE(contact.LoadNext());
    EXPECT_EQ(contact.id, 5u);
    // Any record's Reset restarts the shared iteration.
    CKontaktData().Reset();
    ASSERT_TRUE(contact.LoadNext());
    EXPECT_EQ(contact.id, 3u);
    contact.Reset();
}

TEST(KontaktDataSourcesTest, ASourceWithoutDataReadsNothingAndCreatesNothing)
{
    struct Case {
        const char* pszTrace;
        int nType;
        bool bFolder; ///< the source has a folder, but no record file
    };
    // Only the two cases with a folder count as installed, even though their record file is
    // missing.
    const Case cases[] = {
        {"no source", 0, false},
        {"beyond the sources", 13, false},
        {"not installed", 3, false},
        {"a missing file", 3, true},
        {"a missing file in a client folder", 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTrace);
        std::unique_ptr<SiblingFolder> pFolder;
        if (c.bFolder) {
            pFolder = std::make_unique<SiblingFolder>(c.nType);
            SetMandant(12);
        }
        // g_ContactTyp selects the source that CKontaktData reads. It is set back to 0 at the end
        // of each case.
        g_ContactTyp = c.nType;
        // An empty folder followed by the record file would name a file in this program's own
        // folders.
        const std::vector<std::string> ownFiles = FolderListing(app_test::base_folder());
        EXPECT_EQ(IsContactSourceInstalled(c.nType), c.bFolder);
        CKontaktData contact;
        contact.name = "unchanged";
        contact.Reset();
        contact.name = "unchanged";
        EXPECT_FALSE(contact.LoadNext());
        EXPECT_FALSE(contact.Load(1));
        EXPECT_EQ(std_string(contact.name), "unchanged");
        if (pFolder) {
            // A missing record file is not created by reading.
            EXPECT_TRUE(FolderListing(pFolder->path()).empty());
        }
        EXPECT_EQ(FolderListing(app_test::base_folder()), ownFiles);
        g_ContactTyp = 0;
    }
}

TEST(KontaktDataSourcesTest, ACountryIndexOutsideTheListGivesNoCountry)
{
    SiblingFolder folder(7);
    OracleWrite(folder.file("daten/belvano6.vdt"), "kunden6",
                "[{\"id\": 1, \"land\": 250}, {\"id\": 2, \"land\": -1}, {\"id\": 3, \"land\": 0}]");
    ASSERT_TRUE(theCountries.LoadCountries(7));
    CKontaktData contact;
    contact.Reset();
    for (const bool bCountry : {false, false, true}) {
        ASSERT_TRUE(contact.LoadNext());
        EXPECT_EQ(contact.land.IsEmpty(), !bCountry) << contact.id;
    }
    // The scan runs to its end, which closes the source's store: a scan left open keeps reading
    // this folder's file for the next test that reads the source.
    EXPECT_FALSE(contact.LoadNext());
}

} // namespace kontakt_data_sources_test
} // namespace
