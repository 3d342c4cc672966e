/*
 * Checks how CNameTable fills its indexed name and number entries from a source's group file, its
 * country file or its options. Each test points a source at a temporary folder through
 * SiblingFolder, writes the file there with Python, loads by source type and compares the entries
 * index by index. The cases cover the field order of each kind, trimming, the 200-line limit,
 * built-in defaults and the refusal of unknown types.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/contacts/name_table.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/support/cstring.h"
#include "tests/support/run_tool.h"

namespace {
namespace name_table_test {
using namespace contacts_test;
using test_support::std_string;

namespace {

/// Lines (UTF-8 here) written as a cp1252 file with CR LF by Python.
void WriteCp1252(const std::string& path, const std::string& lines)
{
    const test_support::ToolResult result = test_support::run_tool(
        {"python3", "-c",
         "import sys; open(sys.argv[1], 'wb').write(sys.stdin.buffer.read().decode('utf-8').replace('\\n', '\\r\\n')"
         ".encode('cp1252'))",
         path},
        lines);
    // A fatal assertion here only returns from this helper, so the calling test goes on and fails
    // later on its expectations.
    ASSERT_EQ(result.exit_status, 0) << result.err;
}

struct Entry {
    int nIndex;
    const char* pszName;
    int nNumber;
};

// Indexes past the loaded lines, and negative ones, are expected to read as an empty name with
// number -1.
void ExpectEntries(const CNameTable& table, std::initializer_list<Entry> entries)
{
    for (const Entry& e : entries) {
        EXPECT_EQ(std_string(table.GetName(e.nIndex)), e.pszName) << e.nIndex;
        EXPECT_EQ(table.GetNumber(e.nIndex), e.nNumber) << e.nIndex;
    }
}

} // namespace

TEST(NameTableTest, GroupFilesOfEachKind)
{
    struct Case {
        const char* pszTrace;
        int nType;
        const char* pszFile;
        std::string lines;
        std::initializer_list<Entry> expected;
    };
    // Types 7 and 9 read the number first, types 4 and 5 the name first. In the type 4 case the
    // outer spaces are trimmed and the number "x" reads as 0. In the type 9 case the empty third
    // line keeps index 2 empty, and the fourth line still goes to index 3.
    const Case cases[] = {
        {"invoicing: symbol first", 7, "daten/kundengruppen.txt", "7;Standard\n3;Stammkunden \xC3\x84\n",
         {{0, "Standard", 7}, {1, "Stammkunden \xC4", 3}, {2, "", -1}}},
        {"address book: name first", 4, "daten/gruppen.txt", "  Freunde;5  \nB\xC3\xBCro;x\n",
         {{0, "Freunde", 5}, {1, "B\xFCro", 0}}},
        {"club: flag 134 names the standard group", 5, "daten/gruppen.txt", "A;1\nB;2\nC;3\n;4\n;9;134\n",
         {{3, "", 4}, {4, "Standardgruppe", 9}}},
        {"an empty line leaves its entry", 9, "daten/kundengruppen.txt", "1;Eins\n2;Zwei\n\n4;Vier\n",
         {{1, "Zwei", 2}, {2, "", -1}, {3, "Vier", 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTrace);
        SiblingFolder folder(c.nType);
        WriteCp1252(folder.file(c.pszFile), c.lines);
        CNameTable table;
        ASSERT_TRUE(table.LoadGroups(c.nType));
        ExpectEntries(table, c.expected);
    }
}

TEST(NameTableTest, AtMostTwoHundredLinesAndIndexesOutsideAreEmpty)
{
    SiblingFolder folder(2);
    std::string lines;
    for (int i = 0; i < 201; ++i)
        lines += std::to_string(i) + ";G" + std::to_string(i) + "\n";
    WriteCp1252(folder.file("daten/kundengruppen.txt"), lines);
    CNameTable table;
    ASSERT_TRUE(table.LoadGroups(2));
    ExpectEntries(table, {{199, "G199", 199}, {200, "", -1}, {-1, "", -1}});
}

TEST(NameTableTest, DefaultsWithoutAFileOrWithoutTheSource)
{
    {
        SiblingFolder folder(4);
        CNameTable table;
        ASSERT_TRUE(table.LoadGroups(4));
        ExpectEntries(table, {{0, "Private Adressen", 6}, {1, "Gesch\xE4" "ftlich", 2}, {2, "", -1}});
        ASSERT_TRUE(table.LoadGroups(5)) << "source 5 is not installed: the defaults of a missing file";
        ExpectEntries(table, {{0, "", -1}});
    }
    // Once the block ends the sources are restored. Type 3 still yields its one default group, 0
    // and 13 are refused, and the failed country load leaves index 0 empty.
    CNameTable table;
    ASSERT_TRUE(table.LoadGroups(3));
    ExpectEntries(table, {{0, "Standardgruppe", 7}});
    EXPECT_FALSE(table.LoadGroups(0));
    EXPECT_FALSE(table.LoadGroups(13));
    EXPECT_FALSE(table.LoadCountries(3)) << "an uninstalled source has no countries";
    EXPECT_EQ(std_string(table.GetName(0)), "");
}

TEST(NameTableTest, CountriesFromTheFileOrBuiltIn)
{
    SiblingFolder folder(7);
    CNameTable table;
    // Without a country file the built-in list fills indexes 0 to 18; countries carry no number,
    // so each one reads -1.
    ASSERT_TRUE(table.LoadCountries(7));
    ExpectEntries(table, {{0, "Deutschland", -1}, {1, "\xD6sterreich", -1}, {18, "Luxemburg", -1}, {19, "", -1}});

    // The name is the second field. A line without a semicolon leaves its entry empty, and the
    // spaces around the fields are dropped.
    WriteCp1252(folder.file("daten/laender.txt"), "D;Deutschland\nA\n CH;Schweiz \n");
    ASSERT_TRUE(table.LoadCountries(7));
    ExpectEntries(table, {{0, "Deutschland", -1}, {1, "", -1}, {2, "Schweiz", -1}, {3, "", -1}});

    // The address books and the club always take the built-in list, also after a file was read.
    SiblingFolder club(5);
    ASSERT_TRUE(table.LoadCountries(5));
    ExpectEntries(table, {{2, "Schweiz", -1}, {1, "\xD6sterreich", -1}, {16, "Griechenland", -1}});
}

TEST(NameTableTest, InvoicingTenGroupsComeFromItsOptions)
{
    struct Case {
        const char* pszTrace;
        const char* pszValue;
        std::initializer_list<Entry> expected;
    };
    // Index and symbol are read from strings as well as numbers. When two items share index 3 the
    // later one is kept, and text that is not JSON leaves only the default group at index 0.
    const Case cases[] = {
        {"numbers as strings, the later index wins",
         R"({"items":[{"index":"3","name":"Alt","symbol":"4"},{"index":3,"name":"Gro\u00dfkunden","symbol":999},)"
         R"({"index":250,"name":"au\u00dferhalb"}]})",
         {{0, "Standardgruppe", 7}, {3, "Gro\xDFkunden", 999}}},
        {"index 0 replaces the standard group", R"({"items":[{"index":0,"name":"Alle","symbol":1}]})",
         {{0, "Alle", 1}}},
        {"no JSON", "kein JSON", {{0, "Standardgruppe", 7}, {1, "", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTrace);
        SiblingFolder folder(11);
        // Type 11 takes its groups as JSON from the value kundengruppen.txt in the [GLOBAL]
        // section of data.ini, written here with CR LF line ends.
        std::ofstream(folder.file("daten/data.ini"), std::ios::binary)
            << "[GLOBAL]\r\nkundengruppen.txt=" << c.pszValue << "\r\n";
        CNameTable table;
        ASSERT_TRUE(table.LoadGroups(11));
        ExpectEntries(table, c.expected);
    }
}

} // namespace name_table_test
} // namespace
