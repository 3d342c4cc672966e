/*
 * Tests CMyDWordArray as an array of unsigned 32-bit values: list parsing, search, 64-bit sum,
 * removal by value, sorting and a sorted index. It also checks binary search against a table
 * produced by a script, and saving and loading the CR LF number file, including on a full disk.
 * fill and values_of set and read the array's contents for each check. Values of 2^31 and above
 * appear throughout, because they show whether a step treats the elements as unsigned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "framework/base/my_dword_array.h"
#include "framework/base/my_uint_array.h"
#include "tests/framework/base/dword_values.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace {
namespace my_dword_array_test {
namespace {

TEST(MyDWordArrayTest, ParseListReadsUnsignedValuesAndKeepsEmptyPieces)
{
    struct Case {
        const char* text;
        std::vector<DWORD> values;
    };
    // Each piece becomes an element even when it is empty or unparsable, so n commas give n + 1
    // elements, while an empty text gives none. Leading digits are kept ("12abc" gives 12). "x5",
    // "+5" and "-" give 0. Negative numbers become their two's-complement DWORD. Out-of-range
    // numbers are clamped.
    const Case cases[] = {
        {"", {}},
        {"12", {12}},
        {",", {0, 0}},
        {"1,,3,", {1, 0, 3, 0}},
        {" 7,\t8", {7, 8}},
        {"4294967295,2147483648", {0xFFFFFFFF, 0x80000000}},
        {"99999999999", {0xFFFFFFFF}},      // above 2^32 - 1: clamped
        {"-1,-2147483648", {0xFFFFFFFF, 0x80000000}},
        {"-99999999999", {0x80000000}},     // below -2^31: clamped
        {"12abc,x5,+5,-", {12, 0, 0, 0}},
    };
    // The array starts with 42 and is reused for every row, so each row also shows that ParseList
    // replaces the old contents.
    CMyDWordArray array;
    fill(array, {42});
    for (const Case& c : cases) {
        EXPECT_EQ(array.ParseList(c.text), static_cast<int>(c.values.size())) << c.text;
        EXPECT_EQ(values_of(array), c.values) << c.text;
    }
}

TEST(MyDWordArrayTest, SearchesSumsAndRemovesByUnsignedValue)
{
    CMyDWordArray array;
    fill(array, {5, 0xFFFFFFFF, 5, 1});
    EXPECT_EQ(array.Find(5), 0);
    EXPECT_EQ(array.Find(1), 3);
    EXPECT_EQ(array.Find(9), -1);
    // Sum64 adds in 64 bits: 5 + 0xFFFFFFFF + 5 + 1 = 0x100000000 + 10, a total that a 32-bit sum
    // would wrap.
    EXPECT_EQ(array.Sum64(), 0x100000000ULL + 10);
    // A bad index reads as 0 instead of failing.
    EXPECT_EQ(array.GetAt(-1), 0u);
    EXPECT_EQ(array.GetAt(4), 0u);
    // RemoveValue drops every element equal to the value, here both 5s. A value that is not
    // present leaves the array as it was.
    array.RemoveValue(5);
    EXPECT_EQ(values_of(array), (std::vector<DWORD>{0xFFFFFFFF, 1}));
    array.RemoveValue(7);
    EXPECT_EQ(values_of(array), (std::vector<DWORD>{0xFFFFFFFF, 1}));
}

TEST(MyDWordArrayTest, SortOrdersUnsignedValuesAndSortedIndexPointsAtThem)
{
    std::mt19937 generator(1101);
    // A third of the 1000 values come from this pool, so duplicates and the values around the
    // signed/unsigned boundary are sure to appear. The fixed seed gives the same list on every
    // run.
    const DWORD pool[] = {0, 1, 7, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    std::vector<DWORD> values;
    for (int i = 0; i < 1000; ++i)
        values.push_back(i % 3 == 0 ? pool[generator() % 7] : static_cast<DWORD>(generator()));

    CMyDWordArray array;
    fill(array, values);
    // The caller owns the returned array and frees it with delete[]. The array must be a
    // permutation of 0..n-1 that lists the values in non-descending unsigned order.
    int* index = array.GetSortedIndex();
    ASSERT_NE(index, nullptr);
    std::vector<int> order(index, index + values.size());
    delete[] index;
    std::vector<int> identity(values.size());
    for (size_t i = 0; i < identity.size(); ++i)
        identity[i] = static_cast<int>(i);
    EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), identity.begin()));
    for (size_t i = 1; i < order.size(); ++i)
        ASSERT_LE(values[static_cast<size_t>(order[i - 1])], values[static_cast<size_t>(order[i])]);

    array.Sort();
    std::vector<DWORD> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(values_of(array), sorted);

    // Fewer than two elements have no index and stay as they are.
    fill(array, {9});
    EXPECT_EQ(array.GetSortedIndex(), nullptr);
    array.Sort();
    EXPECT_EQ(values_of(array), std::vector<DWORD>{9});
    array.RemoveAll();
    EXPECT_EQ(array.GetSortedIndex(), nullptr);
}

TEST(MyDWordArrayTest, FindSortedAgreesWithBisect)
{
    CMyDWordArray array;
    std::vector<DWORD> values;
    int queries = 0;
    // Each line of the table is either "A" followed by new array contents, or a query giving a
    // value and the low and high bisect bounds. low == high means the value is absent.
    for (const std::string& line : test_support::oracle_lines("find_sorted_table.py")) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "A") {
            values.clear();
            for (DWORD value; fields >> value;)
                values.push_back(value);
            fill(array, values);
            continue;
        }
        DWORD value = 0;
        int low = 0;
        int high = 0;
        fields >> value >> low >> high;
        const int found = array.FindSorted(value);
        if (low == high) {
            EXPECT_EQ(found, -1) << "value " << value << " in " << line;
        } else {
            // With duplicates any index holding the value is right.
            EXPECT_GE(found, low) << "value " << value;
            EXPECT_LT(found, high) << "value " << value;
        }
        ++queries;
    }
    // Guards against an empty or truncated table, which would let the loop pass without checking
    // anything.
    EXPECT_GT(queries, 1000);
}

TEST(MyDWordArrayTest, NumberFileHasTheCountThenOneValuePerCrLfLine)
{
    test_support::TempDir dir;
    const std::string path = dir.file("ids.txt");
    CMyDWordArray array;
    fill(array, {5, 7});
    ASSERT_TRUE(array.SaveToFile(path.c_str()));
    // printf expands the escapes, producing the exact expected bytes: the count 2, then 5 and 7,
    // each followed by CR LF.
    const test_support::ToolResult expected = test_support::run_tool({"printf", "2\\r\\n5\\r\\n7\\r\\n"});
    ASSERT_EQ(expected.exit_status, 0);
    EXPECT_EQ(dir.read("ids.txt"), expected.out);

    CMyDWordArray loaded;
    // loaded starts as {1}, so the check shows that LoadFromFile replaces the contents rather than
    // appending to them.
    fill(loaded, {1});
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    EXPECT_EQ(values_of(loaded), (std::vector<DWORD>{5, 7}));

    // Ids of 2^31 and more come back unchanged.
    const std::vector<DWORD> large = {0x80000000, 0xFFFFFFFF, 0, 2147483647, 3000000000};
    fill(array, large);
    ASSERT_TRUE(array.SaveToFile(path.c_str()));
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    EXPECT_EQ(values_of(loaded), large);

    EXPECT_FALSE(array.SaveToFile(dir.file("missing/ids.txt").c_str()));
}

TEST(MyDWordArrayTest, SaveOnAFullDiskKeepsTheOldFile)
{
    test_support::SmallDisk disk;
    const std::string path = disk.file("ids.txt");
    CMyDWordArray array;
    fill(array, {5, 7});
    ASSERT_TRUE(array.SaveToFile(path.c_str()));
    // 3000 ten-digit values make a file far larger than the first one. expect_full_disk_keeps_file
    // checks that the failing save leaves the earlier file in place.
    fill(array, std::vector<DWORD>(3000, 4000000000u));
    test_support::expect_full_disk_keeps_file(disk, path, [&] { return array.SaveToFile(path.c_str()) != FALSE; });
}

TEST(MyDWordArrayTest, LoadFromFileReadsEveryLineAfterTheCount)
{
    struct Case {
        const char* name;
        const char* content; // null: no file
        BOOL result;
        std::vector<DWORD> values;
    };
    // The count line is not used: every later line becomes an element, so a count of 1 followed by
    // two values loads both. Blank and unparsable lines load as 0; -1 and too-large values load as
    // 0xFFFFFFFF. LF endings and a missing final line end also work. A missing or empty file
    // returns FALSE and still empties the array.
    const Case cases[] = {
        {"missing", nullptr, FALSE, {}},
        {"empty file", "", FALSE, {}},
        {"count only", "2\r\n", TRUE, {}},
        {"count ignored", "1\r\n4\r\n5\r\n", TRUE, {4, 5}},
        {"line rules", "6\r\n 12\r\n-1\r\n\r\n99999999999\r\n7x\r\nabc\r\n", TRUE,
         {12, 0xFFFFFFFF, 0, 0xFFFFFFFF, 7, 0}},
        {"LF and no last line end", "2\n8\n9", TRUE, {8, 9}},
    };
    test_support::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = c.content != nullptr ? dir.write(c.name, c.content) : dir.file(c.name);
        CMyDWordArray array;
        fill(array, {3});
        EXPECT_EQ(array.LoadFromFile(path.c_str()), c.result) << c.name;
        EXPECT_EQ(values_of(array), c.values) << c.name;
    }
}

// Checks the MFC runtime-class chain: CMyUIntArray derives from CUIntArray and not from
// CDWordArray.
TEST(MyDWordArrayTest, RunTimeClassesDeriveFromTheMfcArrays)
{
    CMyDWordArray dwords;
    CMyUIntArray uints;
    EXPECT_STREQ(dwords.GetRuntimeClass()->m_lpszClassName, "CMyDWordArray");
    EXPECT_TRUE(dwords.IsKindOf(RUNTIME_CLASS(CDWordArray)));
    EXPECT_STREQ(uints.GetRuntimeClass()->m_lpszClassName, "CMyUIntArray");
    EXPECT_TRUE(uints.IsKindOf(RUNTIME_CLASS(CUIntArray)));
    EXPECT_FALSE(uints.IsKindOf(RUNTIME_CLASS(CDWordArray)));
}

} // namespace

} // namespace my_dword_array_test
} // namespace
