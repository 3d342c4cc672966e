/*
 * Tests the icon name table. Find matches names without regard to case and returns the first index
 * or -1. The shared table holds 135 names, with FolderDocument listed twice. BuildIconNameArray
 * appends names in the given order without dropping duplicates.
 */
#include "framework/controls/icon_name_table.h"

#include <gtest/gtest.h>

namespace {
namespace icon_name_table_test {
namespace {

TEST(IconNameTableTest, NamesFindTheirImageIndexWithoutRegardToCase)
{
    struct Case { const char* pszName; int nIndex; };
    const Case cases[] = {
        {"FolderDocument", 46}, // listed again at 73; a lookup always finds the first
        {"FOLDERDOCUMENT", 46},
        {"UNDO", 0},
        {"undo", 0},
        {"Printer", 9},
        {"Adressbook", 49},
        {"Addressbook", -1},
        {"Stop", 134},
        {"Stop ", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(IconNameTable().Find(c.pszName), c.nIndex);
    }
}

TEST(IconNameTableTest, HoldsTheWholeSetOnceWithOnlyTheKnownDuplicate)
{
    const CMyStringArray& arrNames = IconNameTable();
    // Two calls give the same address, so the table is one shared array.
    EXPECT_EQ(&arrNames, &IconNameTable());
    ASSERT_EQ(arrNames.GetSize(), 135);
    EXPECT_STREQ(arrNames[134], "Stop");
    EXPECT_STREQ(arrNames[73], "FolderDocument");

    // Every other name finds its own index, so no name hides another.
    for (int nIndex = 0; nIndex < arrNames.GetSize(); ++nIndex) {
        // Index 73 is skipped because Find returns 46 for its name, the first of the pair.
        if (nIndex != 73) {
            EXPECT_EQ(arrNames.Find(arrNames[nIndex]), nIndex) << arrNames[nIndex];
        }
    }
}

TEST(IconNameTableTest, BuildAppendsInTheGivenOrder)
{
    CMyStringArray arrNames;
    arrNames.Add("kept");
    // The names are appended after "kept" with the duplicate "b" kept at indices 1 and 3, and a
    // lookup of "B" finds index 1.
    BuildIconNameArray(arrNames, {"b", "a", "b"});
    ASSERT_EQ(arrNames.GetSize(), 4);
    EXPECT_STREQ(arrNames[1], "b");
    EXPECT_STREQ(arrNames[2], "a");
    EXPECT_EQ(arrNames.Find("B"), 1);
}

} // namespace

} // namespace icon_name_table_test
} // namespace
