/*
 * Tests CUniStammdaten, a settings store kept as an INI file. It has a GLOBAL default section, a
 * section named after the computer, and freely named sections. Values go in through typed setters:
 * ints, unsigned values, dd.mm.yyyy dates, and list groups that pack a 40x5 flag grid into 25
 * comma-separated bytes. The stored text is checked with an independent INI reader, and reads are
 * checked for empty, missing and malformed values. Other tests check that line breaks and
 * structural characters are refused, that values have a length limit, and that a subclass
 * replacing the string operations receives every typed access.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/base/computer_name.h"
#include "framework/base/program_folders.h"
#include "framework/base/uni_stammdaten.h"
#include "tests/framework/base/ini_items_oracle.h"
#include "tests/support/cstring.h"
#include "tests/support/temp_dir.h"

namespace {
namespace uni_stammdaten_test {
namespace {

using test_support::std_string;

/// The flags that are set, by number (5 * row + column).
std::vector<int> set_flags(const int flags[40][5])
{
    // Flag k is cell [k / 5][k % 5]; for example k = 23 is flags[4][3]. Any nonzero cell counts as
    // set.
    std::vector<int> numbers;
    for (int k = 0; k < 200; ++k) {
        if (flags[k / 5][k % 5] != 0)
            numbers.push_back(k);
    }
    return numbers;
}

std::string computer_section()
{
    // The section name is derived from the name of the machine running the test, so expectations
    // hold on any machine.
    return std_string(MakeSectionName(GetComputerNameString()));
}

} // namespace

TEST(SettingsStoreTest, SectionNamesKeepOnlyPlainLetters)
{
    struct Case {
        const char* name;
        const char* section;
    };
    // Letters with marks fold to plain letters (the second case shows this). Characters such as
    // '.', '~' and an unmapped letter are dropped, while letters, digits, space, '-' and '_' stay.
    // A name left empty falls back to GLOBAL.
    const Case cases[] = {
        {"B\xDCRO-PC 2", "BURO-PC 2"},          // BÜRO-PC 2
        {"\xE4\xF6\xFC\xDF\xC4\xD6\xDC\xE9\xE8", "aousAOUee"},
        {"a.b_c~d\xEA", "ab_cd"},               // ê has no plain form here
        {"#+*.\xEA", "GLOBAL"},
        {"", "GLOBAL"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(MakeSectionName(c.name), c.section) << c.name;
}

TEST(SettingsStoreTest, WritesTheStoredForms)
{
    test_support::TempDir dir;
    const std::string path = dir.file("data.ini");
    CUniStammdaten store(path.c_str());

    // Flag 199 is the last flag: bit 7 of byte 24, so the stored list ends in 128 after 24 zeros.
    int flags[40][5] = {};
    flags[39][4] = 1;
    // The minimum int is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // an int.
    EXPECT_TRUE(store.SetInt("Int", -2147483647 - 1));
    EXPECT_TRUE(store.SetUnsigned("LastDocID", 4294967295u));
    EXPECT_TRUE(store.SetDate("Date", CDateValue(3, 4, 2025)));
    // A default-constructed date is stored as an empty value.
    EXPECT_TRUE(store.SetDate("NoDate", CDateValue()));
    EXPECT_TRUE(store.SetString("Text", "Gr\xFC\xDF" "e = b=c"));
    EXPECT_TRUE(store.SetString("Gone", "x"));
    // Deleting the key removes it from the file, so "Gone" does not appear in the expected
    // triples.
    EXPECT_TRUE(store.DeleteKey("Gone"));
    EXPECT_TRUE(store.WriteListenGruppen(flags));
    EXPECT_TRUE(store.SetComputerInt("Port", 7));
    EXPECT_TRUE(store.SetComputerDate("Until", CDateValue(31, 12, 1999)));
    EXPECT_TRUE(store.SetSectionString("Other", "Key", "v"));

    // Keys appear in the order they were written. Computer values go to the machine's own section,
    // and the named section is placed last.
    const std::vector<IniTriple> expected = {
        {"GLOBAL", "Int", "-2147483648"},
        {"GLOBAL", "LastDocID", "4294967295"},
        {"GLOBAL", "Date", "03.04.2025"},
        {"GLOBAL", "NoDate", ""},
        {"GLOBAL", "Text", "Gr\xFC\xDF" "e = b=c"},
        {"GLOBAL", "ListenGruppen", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,128"},
        {computer_section(), "Port", "7"},
        {computer_section(), "Until", "31.12.1999"},
        {"Other", "Key", "v"},
    };
    // configparser_items reads the file on its own and reports (section, key, value) triples in
    // file order. Equality therefore checks both the text and its layout, including the '='
    // characters kept inside the "Text" value.
    EXPECT_EQ(configparser_items(path), expected);
}

TEST(SettingsStoreTest, ReadsEmptyValuesAsEmptyAndMissingOnesAsTheDefault)
{
    test_support::TempDir dir;
    // The file is written with CRLF line ends, and its computer section is named after this
    // machine.
    const std::string path = dir.write("data.ini", "[GLOBAL]\r\nEmpty=\r\nDate=05.06.2024\r\n[" + computer_section()
                                                       + "]\r\nNum=12abc\r\nBlank=\r\nDay=07.08.2023\r\n");
    CUniStammdaten store(path.c_str());
    // The missing folder means this file can't exist, so every read from this store falls back to
    // the default.
    CUniStammdaten missing(dir.file("missing/data.ini").c_str());
    const CDateValue fallback(1, 1, 2000);

    // A key that is present but empty reads as "", not as the default.
    EXPECT_STREQ(store.GetString("Empty", "default"), "");
    EXPECT_STREQ(store.GetString("Absent", "default"), "default");
    EXPECT_STREQ(missing.GetString("Empty", "default"), "default");

    // Only the leading digits of "12abc" are read, giving 12. Blank and absent values give 0.
    EXPECT_EQ(store.GetComputerInt("Num"), 12);
    EXPECT_EQ(store.GetComputerInt("Blank"), 0);
    EXPECT_EQ(store.GetComputerInt("Absent"), 0);

    EXPECT_EQ(store.GetDate("Date", fallback), CDateValue(5, 6, 2024));
    // An empty date, like an absent one, yields the given fallback. The computer form without a
    // fallback yields a default CDateValue.
    EXPECT_EQ(store.GetDate("Empty", fallback), fallback);
    EXPECT_EQ(store.GetDate("Absent", fallback), fallback);
    EXPECT_EQ(store.GetComputerDate("Day"), CDateValue(7, 8, 2023));
    EXPECT_EQ(store.GetComputerDate("Absent"), CDateValue());
}

TEST(SettingsStoreTest, ReadsListGroupsFromTheirBytes)
{
    struct Case {
        const char* text;
        std::vector<int> flags;
    };
    // Flag number = 8 * byte index + bit. "1,0,128" sets bit 0 of byte 0 (flag 0) and bit 7 of
    // byte 2 (flag 23). In "x,,3, 2", "x" is byte 0 with value 0, the empty token is skipped, 3
    // sets flags 8 and 9, and " 2" sets flag 17. Values are cut to 8 bits, so 257 becomes 1 and -1
    // becomes 255.
    const Case cases[] = {
        {"1,0,128", {0, 23}},
        {"", {}},
        {"x,,3, 2", {8, 9, 17}}, // empty tokens are skipped, "x" is 0
        {"257,-1", {0, 8, 9, 10, 11, 12, 13, 14, 15}}, // cut to 8 bits
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,128,255", {199}}, // a 26th number is ignored
    };
    test_support::TempDir dir;
    CUniStammdaten store(dir.file("data.ini").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(store.SetString("ListenGruppen", c.text));
        // Every cell starts at 7, so any cell the read doesn't write would show as set. This
        // proves ReadListenGruppen writes all 200 cells.
        int flags[40][5];
        for (auto& row : flags) {
            for (int& flag : row)
                flag = 7;
        }
        store.ReadListenGruppen(flags);
        EXPECT_EQ(set_flags(flags), c.flags);
    }

    int written[40][5] = {};
    // Each written cell holds k, and any nonzero value counts as set. Cell 0 holds 0, so it reads
    // back clear, and the expected list starts at 3.
    for (int k = 0; k < 200; k += 3)
        written[k / 5][k % 5] = k;
    ASSERT_TRUE(store.WriteListenGruppen(written));
    int read[40][5] = {};
    store.ReadListenGruppen(read);
    std::vector<int> every_third;
    for (int k = 3; k < 200; k += 3) // flag 0 held the value 0
        every_third.push_back(k);
    EXPECT_EQ(set_flags(read), every_third);
}

TEST(SettingsStoreTest, RefusesTextsThatWouldChangeTheFilesStructure)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each case would add a line or a section, or split a key: a line break in a value, an '=' in
    // a key, or a ']' in a section name.
    const Case cases[] = {
        {"GLOBAL", "Key", "line\r\n[Injected]"},
        {"GLOBAL", "Key", "line\nOther=1"},
        {"GLOBAL", "Key=", "v"},
        {"Sec]tion", "Key", "v"},
    };
    test_support::TempDir dir;
    const std::string before = "[GLOBAL]\r\nKey=old\r\n";
    const std::string path = dir.write("data.ini", before);
    CUniStammdaten store(path.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FALSE(store.SetSectionString(c.section, c.key, c.value));
        // A refused write must leave the file byte for byte as it was.
        EXPECT_EQ(test_support::read_file(path), before);
    }
    EXPECT_FALSE(store.SetString("Key", "a\r\nb"));
    EXPECT_FALSE(store.SetComputerString("Key", "a\nb"));
    EXPECT_EQ(test_support::read_file(path), before);
}

TEST(SettingsStoreTest, RefusesAValueTooLongToBeReadBackWhole)
{
    test_support::TempDir dir;
    const std::string path = dir.file("data.ini");
    CUniStammdaten store(path.c_str());
    // 59999 characters is the longest value accepted. One more character is refused, leaving the
    // file and the stored value unchanged, in every kind of section.
    const std::string longest(59999, 'x');
    const std::string too_long = longest + "y";
    const struct {
        const char* name;
        std::function<BOOL(const char*)> set;
        std::function<CString()> get;
    } setters[] = {
        {"default section", [&](const char* v) { return store.SetString("Key", v); },
         [&] { return store.GetString("Key", ""); }},
        {"computer section", [&](const char* v) { return store.SetComputerString("Key", v); },
         [&] { return store.GetComputerString("Key", ""); }},
        {"named section", [&](const char* v) { return store.SetSectionString("Other", "Key", v); },
         [&] { return store.GetSectionString("Other", "Key", ""); }},
    };
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.name);
        EXPECT_TRUE(setter.set(longest.c_str()));
        EXPECT_EQ(std_string(setter.get()), longest);
        const std::string before = test_support::read_file(path);
        EXPECT_FALSE(setter.set(too_long.c_str()));
        EXPECT_EQ(test_support::read_file(path), before);
        EXPECT_EQ(std_string(setter.get()), longest);
    }
}

TEST(SettingsStoreTest, DefaultsToDataIniInTheDataFolder)
{
    CUniStammdaten store;
    // Without a path, the store uses data.ini in the data folder.
    EXPECT_STREQ(store.GetIniPath(), DataFolderFile("data.ini"));
}

namespace {

/// Keeps the default and computer sections in memory, as a store of another kind does.
class CMemoryStammdaten : public CUniStammdaten {
public:
    using CUniStammdaten::CUniStammdaten;

    // Only the default and computer string operations are replaced. Named-section calls still
    // reach the file, but this test uses none.
    CString GetString(const char* pszKey, const char* pszDefault) override
    {
        return Find(m_Values, pszKey, pszDefault);
    }
    BOOL SetString(const char* pszKey, const char* pszValue) override
    {
        m_Values[pszKey] = pszValue;
        return TRUE;
    }
    CString GetComputerString(const char* pszKey, const char* pszDefault) override
    {
        return Find(m_ComputerValues, pszKey, pszDefault);
    }
    BOOL SetComputerString(const char* pszKey, const char* pszValue) override
    {
        m_ComputerValues[pszKey] = pszValue;
        return TRUE;
    }

    // Public so the test can compare the stored text directly.
    std::map<std::string, std::string> m_Values;
    std::map<std::string, std::string> m_ComputerValues;

private:
    // An absent key returns pszDefault, the same as a missing key in the file-backed store.
    static CString Find(const std::map<std::string, std::string>& values, const char* pszKey, const char* pszDefault)
    {
        const auto found = values.find(pszKey);
        return found != values.end() ? CString(found->second.c_str()) : CString(pszDefault);
    }
};

} // namespace

TEST(SettingsStoreTest, TypedAccessorsGoThroughTheReplaceableOperations)
{
    test_support::TempDir dir;
    const std::string path = dir.file("data.ini");
    CMemoryStammdaten store(path.c_str());
    int flags[40][5] = {};
    flags[0][0] = 1;

    // Each typed setter formats its value and then calls the overridden SetString or
    // SetComputerString, so the maps receive the same text a file would.
    store.SetInt("Int", 5);
    store.SetUnsigned("Unsigned", 6);
    store.SetDate("Date", CDateValue(2, 3, 2004));
    store.WriteListenGruppen(flags);
    store.SetComputerInt("Int", 8);
    store.SetComputerDate("Date", CDateValue(9, 10, 2011));

    // The stored forms match the file store's: dd.mm.yyyy dates, and list groups as 25 byte
    // values.
    const std::map<std::string, std::string> values = {
        {"Date", "02.03.2004"},
        {"Int", "5"},
        {"ListenGruppen", "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"Unsigned", "6"},
    };
    EXPECT_EQ(store.m_Values, values);
    const std::map<std::string, std::string> computer_values = {{"Date", "09.10.2011"}, {"Int", "8"}};
    EXPECT_EQ(store.m_ComputerValues, computer_values);

    EXPECT_EQ(store.GetDate("Date", CDateValue()), CDateValue(2, 3, 2004));
    EXPECT_EQ(store.GetComputerInt("Int"), 8);
    EXPECT_EQ(store.GetComputerDate("Date"), CDateValue(9, 10, 2011));
    int read[40][5] = {};
    store.ReadListenGruppen(read);
    EXPECT_EQ(set_flags(read), std::vector<int>{0});
    // No file was created, which proves no typed accessor reached the INI file directly.
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace uni_stammdaten_test
} // namespace
