/*
 * Checks XTableArray: finding tables by name, applying live messages, and saving and loading the
 * tables' cache files in the data folder. Added appends a table holding the given rows and returns
 * a reference to it. Each table is owned by a unique_ptr, so the reference stays valid as more are
 * appended. Find answers with the last table of exactly the given name, or with an empty spare
 * table. ApplyLiveMessage passes a change to that same table. SaveAll writes only tables that are
 * both loaded and changed, and LoadAll reads the caches back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/base/program_folders.h"
#include "framework/online/x_table_array.h"
#include "tests/framework/online/table_rows.h"
#include "tests/support/temp_dir.h"

namespace {
namespace x_table_array_test {
namespace {

XTable& Added(XTableArray& tables, const char* pszName, const char* pszRows)
{
    tables.push_back(std::make_unique<XTable>());
    XTable& table = *tables.back();
    table.m_strName = pszName;
    table.m_Rows = Parsed(pszRows);
    return table;
}

} // namespace

TEST(XTableArrayTest, TheLaterOfTwoTablesOfOneNameAnswers)
{
    XTableArray tables;
    XTable& first = Added(tables, "kunden", "{\"1\":{\"id\":1}}");
    XTable& later = Added(tables, "kunden", "{\"2\":{\"id\":2}}");
    Added(tables, "option", "{}");
    // Of two tables named "kunden", IndexOf gives the later one's index, 1.
    EXPECT_EQ(tables.IndexOf("kunden"), 1);
    EXPECT_EQ(tables.IndexOf("option"), 2);
    EXPECT_EQ(tables.IndexOf("Kunden"), -1) << "names compare with case";
    EXPECT_EQ(&tables.Find("kunden"), &later);

    // An unknown name gets a spare table, separate from the others, with no name and no rows.
    XTable& spare = tables.Find("missing");
    EXPECT_NE(&spare, &first);
    EXPECT_NE(&spare, &later);
    EXPECT_TRUE(spare.m_strName.IsEmpty());
    EXPECT_EQ(spare.m_Rows.GetCount(), 0);

    // The insert reaches only the later "kunden"; the first keeps its single row.
    EXPECT_TRUE(tables.ApplyLiveMessage(Parsed("{\"class\":\"kunden\",\"op\":\"insert\",\"items\":[{\"id\":3}]}")));
    EXPECT_STREQ(later.m_Rows.ToJson(), "{\"2\":{\"id\":2},\"3\":{\"id\":3}}");
    EXPECT_STREQ(first.m_Rows.ToJson(), "{\"1\":{\"id\":1}}");

    struct Case {
        const char* message;
    };
    // Each is refused and changes nothing: an unknown class, a class differing in case, an empty
    // or missing class, and an op that is not known.
    const Case ignored[] = {
        { "{\"class\":\"missing\",\"op\":\"delete\",\"ids\":[]}" },
        { "{\"class\":\"KUNDEN\",\"op\":\"delete\",\"ids\":[]}" },
        { "{\"class\":\"\",\"op\":\"delete\",\"ids\":[]}" },
        { "{\"op\":\"delete\",\"ids\":[]}" },
        { "{\"class\":\"kunden\",\"op\":\"merge\",\"items\":[{\"id\":4}]}" },
    };
    for (const Case& c : ignored) {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(tables.ApplyLiveMessage(Parsed(c.message)));
    }
    EXPECT_STREQ(later.m_Rows.ToJson(), "{\"2\":{\"id\":2},\"3\":{\"id\":3}}");
    // The ignored message for "missing" did not fill the spare table either.
    EXPECT_EQ(tables.Find("missing").m_Rows.GetCount(), 0);

    tables.Clear();
    EXPECT_TRUE(tables.empty());
}

TEST(XTableArrayTest, SavesTheChangedLoadedTablesAndLoadsThemAgain)
{
    // The cache files are removed when the test ends, so a rerun starts without them.
    test_support::RemovedAtScopeEnd removed { std::string(DataFolderFile("saved_t.bson")),
                                              std::string(DataFolderFile("unloaded_t.bson")),
                                              std::string(DataFolderFile("unchanged_t.bson")) };
    XTableArray tables;
    XTable& saved = Added(tables, "saved_t", "{\"1\":{\"id\":1,\"n\":\"a\"}}");
    // Only this table is both loaded and changed. The changed but unloaded one is skipped, so it
    // cannot overwrite a cache that was never read, and the loaded but unchanged one is skipped
    // too.
    saved.m_bLoaded = TRUE;
    saved.m_bChanged = TRUE;
    XTable& unloaded = Added(tables, "unloaded_t", "{\"2\":{\"id\":2}}");
    unloaded.m_bChanged = TRUE;
    Added(tables, "unchanged_t", "{\"3\":{\"id\":3}}").m_bLoaded = TRUE;
    EXPECT_TRUE(tables.SaveAll());
    // A successful save clears the changed flag.
    EXPECT_FALSE(saved.m_bChanged);
    EXPECT_TRUE(std::filesystem::exists(std::string(DataFolderFile("saved_t.bson"))));
    EXPECT_FALSE(std::filesystem::exists(std::string(DataFolderFile("unloaded_t.bson"))))
        << "a table whose cache was never read would overwrite it";
    EXPECT_FALSE(std::filesystem::exists(std::string(DataFolderFile("unchanged_t.bson"))));

    XTableArray again;
    Added(again, "saved_t", "{}");
    // unloaded_t has no cache file. Loading it leaves the table empty, dropping row 9, and still
    // marks it loaded.
    Added(again, "unloaded_t", "{\"9\":{\"id\":9}}");
    EXPECT_TRUE(again.LoadAll());
    EXPECT_STREQ(again.Find("saved_t").m_Rows.ToJson(), "{\"1\":{\"id\":1,\"n\":\"a\"}}");
    EXPECT_EQ(again.Find("unloaded_t").m_Rows.GetCount(), 0) << "no cache: an empty table";
    EXPECT_TRUE(again.Find("unloaded_t").m_bLoaded);

    // A cache that cannot be written makes the result FALSE and keeps the table changed.
    XTable& unwritable = Added(again, "no_folder/t", "{\"4\":{\"id\":4}}");
    unwritable.m_bLoaded = TRUE;
    unwritable.m_bChanged = TRUE;
    EXPECT_FALSE(again.SaveAll());
    EXPECT_TRUE(unwritable.m_bChanged);
}

} // namespace x_table_array_test
} // namespace
