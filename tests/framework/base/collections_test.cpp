/*
 * Tests the framework's collection classes against fixed cases, Python oracle tables and external
 * tool output. The numeric arrays are exercised on parsing, searching, sorting and their
 * count-then-values text file, including a full small disk. The string array is checked on split,
 * join, case-insensitive find and formatting, and the owning pointer arrays on hit-testing,
 * copying and their fallback for a bad index. The vector templates and the key-command table are
 * checked on the same fallback. The helpers values_of and fill move values between std::vector and
 * any array with GetSize/GetAt or RemoveAll/Add, and Counted lets ownership tests see that each
 * element is destroyed once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "framework/base/class_vector.h"
#include "framework/base/int_vector_pair.h"
#include "framework/base/key_command_table.h"
#include "framework/base/my_dword_array.h"
#include "framework/base/my_string_array.h"
#include "framework/base/my_uint_array.h"
#include "framework/base/rect_array.h"
#include "framework/base/string_ptr_array.h"
#include "framework/base/uni_array.h"
#include "tests/support/oracle.h"
#include "tests/support/small_disk.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

// Reads through GetAt, so the result shows what the array's public accessor returns for each
// index.
template <class Array>
std::vector<DWORD> values_of(const Array& array)
{
    std::vector<DWORD> values;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        values.push_back(array.GetAt(i));
    return values;
}

template <class Array>
void fill(Array& array, const std::vector<DWORD>& values)
{
    // Clears first so that values left by an earlier step never mix with the new ones.
    array.RemoveAll();
    for (DWORD value : values)
        array.Add(value);
}

// Copies exactly GetLength bytes of each element rather than stopping at the first zero.
std::vector<std::string> strings_of(const CStringArray& array)
{
    std::vector<std::string> strings;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        strings.emplace_back(array.GetAt(i).GetString(), static_cast<size_t>(array.GetAt(i).GetLength()));
    return strings;
}

// --- CMyDWordArray and CMyUIntArray ---------------------------------------------------------

TEST(MyDWordArrayTest, ParseListReadsUnsignedValuesAndKeepsEmptyPieces)
{
    struct Case {
        const char* text;
        std::vector<DWORD> values;
    };
    // Empty text gives no elements, but a lone comma gives two empty pieces that read as 0.
    // Leading whitespace is skipped. Values above the unsigned range clamp to 0xFFFFFFFF, and
    // negative values keep their two's-complement bits, clamping at 0x80000000. "12abc" keeps its
    // leading digits, while "x5", "+5" and a bare minus read as 0.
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
    CMyDWordArray array;
    // The array starts with 42, so each ParseList must replace the old contents; its return value
    // is the new element count.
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
    // Sum64 adds in 64 bits: 0xFFFFFFFF + 5 + 5 + 1 is 0x100000000 + 10, which in 32 bits would
    // wrap to 10.
    EXPECT_EQ(array.Sum64(), 0x100000000ULL + 10);
    // A bad index reads as 0 instead of failing.
    EXPECT_EQ(array.GetAt(-1), 0u);
    EXPECT_EQ(array.GetAt(4), 0u);
    // Both copies of 5 go, so RemoveValue removes every occurrence, not just the first.
    array.RemoveValue(5);
    EXPECT_EQ(values_of(array), (std::vector<DWORD>{0xFFFFFFFF, 1}));
    // Removing a value that is not present leaves the array unchanged.
    array.RemoveValue(7);
    EXPECT_EQ(values_of(array), (std::vector<DWORD>{0xFFFFFFFF, 1}));
}

TEST(MyDWordArrayTest, SortOrdersUnsignedValuesAndSortedIndexPointsAtThem)
{
    // The fixed seed makes the 1000 values the same on every run.
    std::mt19937 generator(1101);
    const DWORD pool[] = {0, 1, 7, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    std::vector<DWORD> values;
    for (int i = 0; i < 1000; ++i)
        values.push_back(i % 3 == 0 ? pool[generator() % 7] : static_cast<DWORD>(generator()));

    CMyDWordArray array;
    fill(array, values);
    // GetSortedIndex returns an array made with new[] that the caller must delete[]. It is copied
    // into a vector first so the checks below need no raw pointer.
    int* index = array.GetSortedIndex();
    ASSERT_NE(index, nullptr);
    std::vector<int> order(index, index + values.size());
    delete[] index;
    std::vector<int> identity(values.size());
    for (size_t i = 0; i < identity.size(); ++i)
        identity[i] = static_cast<int>(i);
    // The index must name each position exactly once, and the values reached through it must never
    // decrease when compared as unsigned.
    EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), identity.begin()));
    for (size_t i = 1; i < order.size(); ++i)
        ASSERT_LE(values[static_cast<size_t>(order[i - 1])], values[static_cast<size_t>(order[i])]);

    // Sort reorders in place and must agree with std::sort on unsigned DWORD.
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
    // An "A" line replaces the array with the values that follow. Every other line gives a query
    // value with the half-open range [low, high) of the positions that hold it.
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
        // An empty range means the value is absent, so FindSorted must return -1.
        if (low == high) {
            EXPECT_EQ(found, -1) << "value " << value << " in " << line;
        } else {
            // With duplicates any index holding the value is right.
            EXPECT_GE(found, low) << "value " << value;
            EXPECT_LT(found, high) << "value " << value;
        }
        ++queries;
    }
    // Guards against a truncated or empty oracle table, which would otherwise let the test pass
    // with no queries.
    EXPECT_GT(queries, 1000);
}

TEST(MyDWordArrayTest, NumberFileHasTheCountThenOneValuePerCrLfLine)
{
    test_support::TempDir dir;
    const std::string path = dir.file("ids.txt");
    CMyDWordArray array;
    fill(array, {5, 7});
    ASSERT_TRUE(array.SaveToFile(path.c_str()));
    // printf turns the escaped text into the expected bytes: the count 2, then 5 and 7, each line
    // ended by CR LF.
    const test_support::ToolResult expected = test_support::run_tool({"printf", "2\\r\\n5\\r\\n7\\r\\n"});
    ASSERT_EQ(expected.exit_status, 0);
    EXPECT_EQ(dir.read("ids.txt"), expected.out);

    CMyDWordArray loaded;
    // Starting from {1} shows that loading replaces the old contents instead of appending.
    fill(loaded, {1});
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    EXPECT_EQ(values_of(loaded), (std::vector<DWORD>{5, 7}));

    // Ids of 2^31 and more come back unchanged.
    const std::vector<DWORD> large = {0x80000000, 0xFFFFFFFF, 0, 2147483647, 3000000000};
    fill(array, large);
    ASSERT_TRUE(array.SaveToFile(path.c_str()));
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    EXPECT_EQ(values_of(loaded), large);

    // Saving into a directory that does not exist must report failure.
    EXPECT_FALSE(array.SaveToFile(dir.file("missing/ids.txt").c_str()));
}

TEST(MyDWordArrayTest, SaveOnAFullDiskKeepsTheOldFile)
{
    test_support::SmallDisk disk;
    const std::string path = disk.file("ids.txt");
    CMyDWordArray array;
    fill(array, {5, 7});
    ASSERT_TRUE(array.SaveToFile(path.c_str()));
    // 3000 lines of "4000000000\r\n" come to 36000 bytes, far more than the first two-value file.
    // The lambda reports the save's result to expect_full_disk_keeps_file together with the disk
    // and the earlier file's path.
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
    // The first line is a count that is never used: "count ignored" says 1 but yields both values.
    // A missing or empty file fails. For each line, leading space is skipped, -1 wraps to
    // 0xFFFFFFFF, a blank or non-numeric line reads 0, an overflow clamps and "7x" keeps its 7.
    // Bare LF and a final line without an end are accepted.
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
        // The array starts with 3, and even the failing cases expect it empty afterwards, so
        // loading clears before it can fail.
        fill(array, {3});
        EXPECT_EQ(array.LoadFromFile(path.c_str()), c.result) << c.name;
        EXPECT_EQ(values_of(array), c.values) << c.name;
    }
}

TEST(MyUIntArrayTest, SharesTheOperationsOfTheDWordArray)
{
    test_support::TempDir dir;
    CMyUIntArray array;
    // The duplicate 3 still counts, so ParseList returns 4. After sorting, the largest unsigned
    // value is last, at index 3.
    EXPECT_EQ(array.ParseList("3,4294967295,1,3"), 4);
    array.Sort();
    EXPECT_EQ(values_of(array), (std::vector<DWORD>{1, 3, 3, 0xFFFFFFFF}));
    EXPECT_EQ(array.FindSorted(0xFFFFFFFF), 3);
    EXPECT_EQ(array.GetAt(4), 0u);
    ASSERT_TRUE(array.SaveToFile(dir.file("uint.txt").c_str()));
    CMyUIntArray loaded;
    ASSERT_TRUE(loaded.LoadFromFile(dir.file("uint.txt").c_str()));
    EXPECT_EQ(values_of(loaded), values_of(array));
}

TEST(MyDWordArrayTest, RunTimeClassesDeriveFromTheMfcArrays)
{
    CMyDWordArray dwords;
    CMyUIntArray uints;
    // The MFC runtime-class names are checked, and CMyUIntArray derives from CUIntArray but not
    // from CDWordArray.
    EXPECT_STREQ(dwords.GetRuntimeClass()->m_lpszClassName, "CMyDWordArray");
    EXPECT_TRUE(dwords.IsKindOf(RUNTIME_CLASS(CDWordArray)));
    EXPECT_STREQ(uints.GetRuntimeClass()->m_lpszClassName, "CMyUIntArray");
    EXPECT_TRUE(uints.IsKindOf(RUNTIME_CLASS(CUIntArray)));
    EXPECT_FALSE(uints.IsKindOf(RUNTIME_CLASS(CDWordArray)));
}

// --- CMyStringArray ------------------------------------------------------------------------

TEST(MyStringArrayTest, SplitMatchesPythonAndJoinPutsTheTextBackTogether)
{
    CMyStringArray parts;
    // Each oracle line holds the text, the separator and then the expected pieces. More than 100
    // lines are required so a short table cannot pass unnoticed.
    const std::vector<std::string> lines = test_support::oracle_lines("split_table.py");
    ASSERT_GT(lines.size(), 100u);
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = test_support::split_fields(line);
        ASSERT_GE(fields.size(), 3u) << line;
        const std::vector<std::string> expected(fields.begin() + 2, fields.end());
        const CString text(fields[0].c_str());
        EXPECT_EQ(parts.Split(text, fields[1].c_str()), static_cast<int>(expected.size())) << line;
        EXPECT_EQ(strings_of(parts), expected) << "text '" << fields[0] << "' separator '" << fields[1] << "'";
        // Joining with empty pieces kept must give back the original text exactly, which holds
        // only if Split keeps every empty piece.
        EXPECT_STREQ(parts.Join(fields[1].c_str(), TRUE), text) << line;
    }

    // Without a separator the whole text is the one element.
    EXPECT_EQ(parts.Split("a,b", ""), 1);
    EXPECT_EQ(strings_of(parts), std::vector<std::string>{"a,b"});
    EXPECT_EQ(parts.Split("", nullptr), 1);
    EXPECT_EQ(strings_of(parts), std::vector<std::string>{""});
}

TEST(MyStringArrayTest, JoinSkipsEmptyElementsOnlyWhenAsked)
{
    struct Case {
        std::vector<const char*> items;
        const char* separator;
        BOOL keep_empty;
        const char* joined;
    };
    // With keep_empty FALSE an empty element is dropped along with its separator, so two empty
    // elements join to "". An empty array joins to "" either way.
    const Case cases[] = {
        {{"a", "", "b"}, ",", TRUE, "a,,b"},
        {{"a", "", "b"}, ",", FALSE, "a,b"},
        {{"", "b"}, ",", TRUE, ",b"},
        {{"", "b"}, ",", FALSE, "b"},
        {{"a", ""}, ",", TRUE, "a,"},
        {{"", ""}, ",", FALSE, ""},
        {{"x", "y", "z"}, " - ", FALSE, "x - y - z"},
        {{}, ",", TRUE, ""},
    };
    for (const Case& c : cases) {
        CMyStringArray array;
        for (const char* item : c.items)
            array.Add(item);
        EXPECT_STREQ(array.Join(c.separator, c.keep_empty), c.joined) << c.joined;
    }
}

TEST(MyStringArrayTest, FindIgnoresCaseThroughTheAnsiCodePage)
{
    CMyStringArray array;
    array.Add("Abc");
    array.Add("\xC4rger");        // "Ärger"
    array.Add("\x8C" "uvre");     // "Œuvre"
    array.Add("Stra\xDF" "e");    // "Straße"
    array.Add("abc");
    // Find returns the first match, so "aBC" finds index 0 before the identical "abc" at 4. It
    // matches whole strings only, so "ab" and "" find nothing.
    EXPECT_EQ(array.Find("aBC"), 0);
    EXPECT_EQ(array.Find("\xE4RGER"), 1);  // "äRGER"
    EXPECT_EQ(array.Find("\x9C" "UVRE"), 2); // "œUVRE"
    EXPECT_EQ(array.Find("STRA\xDF" "E"), 3);
    EXPECT_EQ(array.Find("STRASSE"), -1);  // ß has no upper-case partner
    EXPECT_EQ(array.Find("ab"), -1);
    EXPECT_EQ(array.Find(""), -1);
}

TEST(MyStringArrayTest, AddFormatAndGetAtOrEmpty)
{
    CMyStringArray array;
    // AddFormat returns the index of the new element, and %lu prints the full unsigned DWORD, not
    // a negative number.
    EXPECT_EQ(array.AddFormat("%lu-%s", DWORD(4294967295u), CString("x")), 0);
    EXPECT_EQ(array.AddFormat("%d", -5), 1);
    EXPECT_STREQ(array.GetAtOrEmpty(0), "4294967295-x");
    EXPECT_STREQ(array.GetAtOrEmpty(1), "-5");
    // GetAtOrEmpty gives an empty string for any index outside the array, on either side.
    EXPECT_STREQ(array.GetAtOrEmpty(2), "");
    EXPECT_STREQ(array.GetAtOrEmpty(-1), "");
}

// --- Owning pointer arrays -----------------------------------------------------------------

TEST(RectArrayTest, HitTestFindsTheFirstRectangleWithRightAndBottomExclusive)
{
    CRectArray rects;
    // Left and top edges are inside, right and bottom are not. (7,7) lies in both rectangles and
    // the first wins with 0; (10,10) is past the first one's right edge, so it gives 1; (20,20) is
    // outside both.
    EXPECT_EQ(rects.Add(RECT{0, 0, 10, 10}), 0);
    EXPECT_EQ(rects.Add(RECT{5, 5, 20, 20}), 1);
    EXPECT_EQ(rects.HitTest(POINT{7, 7}), 0);
    EXPECT_EQ(rects.HitTest(POINT{10, 10}), 1);
    EXPECT_EQ(rects.HitTest(POINT{19, 5}), 1);
    EXPECT_EQ(rects.HitTest(POINT{20, 20}), -1);
    EXPECT_EQ(rects.HitTest(POINT{-1, 0}), -1);

    CRectArray copy;
    {
        // The source is destroyed before the copy is read, so Append must leave the copy with
        // rectangles that outlive the source.
        CRectArray source;
        source.Add(RECT{1, 2, 3, 4});
        source.Add(RECT{5, 6, 7, 8});
        copy.Add(RECT{0, 0, 1, 1});
        copy.Append(source);
    }
    ASSERT_EQ(copy.GetSize(), 3);
    EXPECT_EQ(copy.GetRect(2).left, 5);
    EXPECT_EQ(copy.GetRect(2).bottom, 8);
    // A bad index on either side gives a reference to an all-zero rectangle instead of failing.
    for (const INT_PTR bad : {INT_PTR(-1), INT_PTR(3)}) {
        const RECT& empty = copy.GetRect(bad);
        EXPECT_TRUE(empty.left == 0 && empty.top == 0 && empty.right == 0 && empty.bottom == 0);
    }
    copy.RemoveAll();
    EXPECT_EQ(copy.GetSize(), 0);
    EXPECT_EQ(copy.HitTest(POINT{0, 0}), -1);
}

TEST(RectArrayTest, DeletePtrArrayItemsFreesPlainBlocksAndSkipsNull)
{
    CPtrArray blocks;
    // Blocks from std::malloc mixed with a null entry; the test checks that the array ends empty.
    blocks.Add(std::malloc(16));
    blocks.Add(nullptr);
    blocks.Add(std::malloc(1));
    DeletePtrArrayItems(blocks);
    EXPECT_EQ(blocks.GetSize(), 0);
}

TEST(StringPtrArrayTest, OwnsItsStringsAndAnswersABadIndexWithAnEmptyOne)
{
    CStringPtrArray strings;
    EXPECT_EQ(strings.Add("one"), 0);
    // A null string still takes an index, and it reads back as an empty string.
    EXPECT_EQ(strings.Add(nullptr), 1);
    EXPECT_EQ(strings.Add("three"), 2);
    EXPECT_STREQ(strings.GetString(0), "one");
    EXPECT_STREQ(strings.GetString(1), "");
    EXPECT_STREQ(strings.GetString(3), "");
    EXPECT_STREQ(strings.GetString(-1), "");
    strings.RemoveAll();
    EXPECT_EQ(strings.GetSize(), 0);
    // This string is left in the array so the destructor must free it.
    strings.Add("left for the destructor");
}

// --- Vector templates ----------------------------------------------------------------------

/// Counts live objects, so that tests see every element deleted exactly once.
struct Counted {
    // The count is shared by every test in the process, so tests record it first and compare
    // against that rather than against zero.
    static inline int live = 0;
    int value = -1;
    Counted() { ++live; }
    explicit Counted(int v) : value(v) { ++live; }
    // Copying is deleted so that no copy can change the count behind a test's back.
    Counted(const Counted&) = delete;
    ~Counted() { --live; }
};

TEST(UniArrayTest, PlainValuesWithNeutralReadsOutside)
{
    Uni::ArrayT<int> numbers;
    EXPECT_EQ(numbers.Add(10), 0);
    EXPECT_EQ(numbers.Add(20), 1);
    EXPECT_EQ(numbers.Add(30), 2);
    numbers.SetAt(1, 21);
    // SetAt at index 3, equal to the count, is ignored, so the array keeps 3 elements.
    numbers.SetAt(3, 99);
    EXPECT_EQ(numbers.GetCount(), 3);
    EXPECT_EQ(numbers.GetAt(1), 21);
    EXPECT_EQ(numbers.GetAt(3), 0);
    EXPECT_EQ(numbers.GetAt(-1), 0);
    // Removing 10 elements from index 1 stops at the end, so only the element at index 0 is left.
    numbers.RemoveAt(1, 10);
    EXPECT_EQ(numbers.GetCount(), 1);
    int sum = 0;
    for (int value : numbers)
        sum += value;
    EXPECT_EQ(sum, 10);
    numbers.RemoveAll();
    EXPECT_TRUE(numbers.IsEmpty());

    Uni::ArrayT<HWND> windows;
    EXPECT_EQ(windows.GetAt(0), nullptr);

    Uni::StringArray strings;
    strings.Add("a");
    EXPECT_STREQ(strings.GetAt(0), "a");
    EXPECT_STREQ(strings.GetAt(1), "");
    // Both bad indexes return the same object, so each array has one spare.
    EXPECT_EQ(&strings.GetAt(1), &strings.GetAt(-1)); // one spare per array
}

TEST(UniArrayTest, BasicClassArrayOwnsItsElementsAndHasOneSpare)
{
    const int before = Counted::live;
    {
        Uni::BasicClassArrayT<Counted> items;
        EXPECT_EQ(items.Add(new Counted(1)), 0);
        EXPECT_EQ(items.Add(nullptr), 1);
        EXPECT_EQ(items.Add(new Counted(3)), 2);
        EXPECT_EQ(items.GetAt(2).value, 3);
        // A null element and indexes outside the array all give the same spare, a default Counted
        // with value -1.
        Counted& spare = items.GetAt(-1);
        EXPECT_EQ(spare.value, -1);
        EXPECT_EQ(&items.GetAt(1), &spare);
        EXPECT_EQ(&items.GetAt(3), &spare);
        // Two real elements plus the spare make three live objects.
        EXPECT_EQ(Counted::live, before + 3);
        // DeleteItems destroys the elements but keeps the spare, which leaves one extra live
        // object.
        items.DeleteItems();
        EXPECT_EQ(items.GetCount(), 0);
        EXPECT_EQ(Counted::live, before + 1);
        // This element is left for the destructor, which must delete it together with the spare.
        items.Add(new Counted(4));
    }
    EXPECT_EQ(Counted::live, before);
}

TEST(ClassVectorTest, AtGivesTheSpareForEveryBadIndex)
{
    const int before = Counted::live;
    {
        ClassVector<Counted> vector;
        vector.push_back(std::make_unique<Counted>(7));
        vector.push_back(std::make_unique<Counted>(8));
        EXPECT_EQ(vector.At(1)->value, 8);
        EXPECT_EQ(vector.At(-1), &vector.Spare());
        EXPECT_EQ(vector.At(2), &vector.Spare());
        // As above, the count covers the two pushed elements plus the one spare.
        EXPECT_EQ(Counted::live, before + 3);
    }
    EXPECT_EQ(Counted::live, before);
}

TEST(KeyCommandTableTest, CommandsByKeyIndexAndZeroOutside)
{
    KeyCommandTable table;
    // A new table starts with m_nLastIndex at -1.
    EXPECT_EQ(table.m_nLastIndex, -1);
    table.m_Keys.Add(0x70);
    table.m_Commands.Add(32771);
    table.m_Keys.Add(0x2E);
    table.m_Commands.Add(32772);
    // GetCommandAt reads m_Commands by position and returns 0 for any index outside it.
    EXPECT_EQ(table.GetCommandAt(1), 32772u);
    EXPECT_EQ(table.GetCommandAt(2), 0u);
    EXPECT_EQ(table.GetCommandAt(-1), 0u);

    const IntVectorPair states{{4, 9}, {1, 0}};
    // IntVectorGetAt reads the second vector of the pair: index 0 gives 1, not 4. Indexes outside
    // it give 0.
    EXPECT_EQ(IntVectorGetAt(states, 0), 1);
    EXPECT_EQ(IntVectorGetAt(states, 2), 0);
    EXPECT_EQ(IntVectorGetAt(states, -1), 0);
}

} // namespace
