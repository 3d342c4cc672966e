/*
 * Tests how IniArray reads ini text into section, name and value items, writes them back as one
 * line per section header and item, and leaves out items whose text would change the file's
 * structure. The two helpers turn an IniArray into triples and triples into items, so every test
 * can compare a whole array with one expected list. Written files are also read by Python's
 * configparser, and in one test by IniArray itself, to check that the output keeps the items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/ini_array.h"
#include "tests/framework/base/ini_items_oracle.h"
#include "tests/support/cstring.h"
#include "tests/support/temp_dir.h"

namespace {
namespace ini_array_test {
namespace {

using test_support::std_string;

// Copies each item's section, name and value into a triple, in index order, so the array compares
// element by element with an expected list.
std::vector<IniTriple> items_of(const IniArray& items)
{
    std::vector<IniTriple> triples;
    for (int i = 0; i < items.GetCount(); ++i) {
        const IniItem& item = items.GetAt(i);
        triples.push_back({std_string(item.m_strSection), std_string(item.m_strName), std_string(item.m_strValue)});
    }
    return triples;
}

// Adds one IniItem per triple, in the order given.
void add_items(IniArray& items, const std::vector<IniTriple>& triples)
{
    for (const IniTriple& t : triples)
        items.Add(IniItem(t[0].c_str(), t[1].c_str(), t[2].c_str()));
}

} // namespace

TEST(IniArrayTest, ReadsItemsAsTheLinesHoldThem)
{
    test_support::TempDir dir;
    const std::string path = dir.write("options.ini",
                                       "first=1\r\n"
                                       "[Zeta]\r\n"
                                       " name = value \r\n"
                                       "a=b=c\r\n"
                                       "token=YWI=\r\n"
                                       "no separator\r\n"
                                       "\r\n"
                                       "[x=y]\r\n"
                                       "empty=\r\n"
                                       "=nameless\r\n"
                                       "[\r\n"
                                       "last=\xE4\n");
    IniArray items;
    // The "Old" item is absent from the expected list, so a successful ReadFile replaces what the
    // array held before.
    add_items(items, {{"Old", "old", "old"}});
    ASSERT_TRUE(items.ReadFile(path.c_str()));
    // Lines before any header go to "Global". Blanks around names and values are kept. The split
    // is at the first '=', so "a=b=c" gives name "a" and value "b=c". Lines without '=' and blank
    // lines give no item. A lone "[" gives an empty section. A last line ending in a bare \n is
    // still read.
    const std::vector<IniTriple> expected = {
        {"Global", "first", "1"},
        {"Zeta", " name ", " value "},
        {"Zeta", "a", "b=c"},
        {"Zeta", "token", "YWI="},
        {"x=y", "empty", ""},
        {"x=y", "", "nameless"},
        {"", "last", "\xE4"},
    };
    EXPECT_EQ(items_of(items), expected);

    // A failed read leaves the array empty.
    EXPECT_FALSE(items.ReadFile(dir.file("missing.ini").c_str()));
    EXPECT_EQ(items.GetCount(), 0);
}

TEST(IniArrayTest, WritesOneSectionLineForEachSectionInSortedOrder)
{
    test_support::TempDir dir;
    const std::string path = dir.file("options.ini");
    IniArray items;
    // "global" and "Global" share one header line, spelled as first added, and sections sort
    // without regard to case. Items keep their insertion order within a section, and every line
    // ends in \r\n.
    add_items(items, {{"global", "k1", "v1"}, {"Zeta", "k2", "v2=x"}, {"Global", "k3", "\xE4\xF6"}});
    ASSERT_TRUE(items.WriteFile(path.c_str()));
    EXPECT_EQ(test_support::read_file(path), "[global]\r\nk1=v1\r\nk3=\xE4\xF6\r\n[Zeta]\r\nk2=v2=x\r\n");
    const std::vector<IniTriple> expected = {{"global", "k1", "v1"}, {"global", "k3", "\xE4\xF6"}, {"Zeta", "k2", "v2=x"}};
    EXPECT_EQ(configparser_items(path), expected);

    // Items of an empty section come first, before any section line.
    IniArray unnamed;
    add_items(unnamed, {{"S", "a", "1"}, {"", "top", "2"}});
    ASSERT_TRUE(unnamed.WriteFile(path.c_str()));
    EXPECT_EQ(test_support::read_file(path), "top=2\r\n[S]\r\na=1\r\n");
}

TEST(IniArrayTest, WritingLeavesOutItemsThatWouldChangeTheStructure)
{
    test_support::TempDir dir;
    const std::string path = dir.file("options.ini");
    IniArray items;
    add_items(items, {{"S", "kept", "1"},
                      {"S", "a=b", "2"},
                      {"S", "line", "3\r\n[Injected]"},
                      {"S]", "section", "4"},
                      {"S", "[name", "5"},
                      {"S", "also kept", "6"}});
    // WriteFile reports FALSE when it leaves any item out, yet it still writes the items that are
    // kept.
    EXPECT_FALSE(items.WriteFile(path.c_str()));
    const std::vector<IniTriple> expected = {{"S", "kept", "1"}, {"S", "also kept", "6"}};
    EXPECT_EQ(configparser_items(path), expected);

    EXPECT_FALSE(items.WriteFile(dir.file("missing/options.ini").c_str()));
}

TEST(IniArrayTest, WrittenItemsReadBackUnchanged)
{
    test_support::TempDir dir;
    const std::string path = dir.file("options.ini");
    const std::vector<IniTriple> triples = {
        {"Global", " blank ", " both sides "}, {"Global", "json", "{\"a\":\"=\"}"}, {"Konto", "\xFC" "ber", ""}};
    IniArray written;
    add_items(written, triples);
    ASSERT_TRUE(written.WriteFile(path.c_str()));
    IniArray read;
    ASSERT_TRUE(read.ReadFile(path.c_str()));
    EXPECT_EQ(items_of(read), triples);
}

} // namespace ini_array_test
} // namespace
