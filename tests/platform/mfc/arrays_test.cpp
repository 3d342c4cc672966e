/*
 * Exercises the MFC-style array classes. Bad indexes throw CInvalidArgException pointers and leave
 * the contents unchanged. Insert, grow, remove and copy are checked against expected contents,
 * including values that are elements of the array itself. CStringArray keeps its texts through
 * growth, and the integer and pointer arrays keep their element widths. The helpers values and
 * texts flatten an array into a std::vector for comparison, and fill resets an array to given
 * items.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/mfc/arrays.h"
#include "platform/mfc/exception.h"

namespace {
namespace arrays_test {
namespace {

std::vector<DWORD> values(const CDWordArray& array)
{
    return std::vector<DWORD>(array.GetData(), array.GetData() + array.GetSize());
}

std::vector<std::string> texts(const CStringArray& array)
{
    std::vector<std::string> result;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        result.emplace_back(array[i]);
    return result;
}

// Returns its argument so a filled array can be used inline, as in &fill(b, {8, 9}).
CDWordArray& fill(CDWordArray& array, std::initializer_list<DWORD> items)
{
    array.RemoveAll();
    for (DWORD item : items)
        array.Add(item);
    return array;
}

TEST(MfcArraysTest, BadIndexThrowsInvalidArgAndLeavesTheArray)
{
    CDWordArray array;
    fill(array, {1, 2, 3});
    CDWordArray other;
    // Each lambda makes one out-of-range call. RemoveAt(2, 2) on three elements reaches one past
    // the end, InsertAt takes a negative count or a null source array, and other is empty, so
    // index 0 is already bad.
    const std::function<void()> operations[] = {
        [&] { array.GetAt(-1); },
        [&] { array.GetAt(3); },
        [&] { array.SetAt(3, 9); },
        [&] { array.ElementAt(3); },
        [&] { static_cast<void>(array[3]); },
        [&] { static_cast<void>(static_cast<const CDWordArray&>(array)[-1]); },
        [&] { array.SetAtGrow(-1, 9); },
        [&] { array.SetSize(-1); },
        [&] { array.InsertAt(-1, 9); },
        [&] { array.InsertAt(0, 9, -1); },
        [&] { array.InsertAt(0, static_cast<CDWordArray*>(nullptr)); },
        [&] { array.RemoveAt(-1); },
        [&] { array.RemoveAt(3); },
        [&] { array.RemoveAt(2, 2); },
        [&] { array.RemoveAt(0, -1); },
        [&] { other.GetAt(0); },
    };
    for (size_t i = 0; i < std::size(operations); ++i) {
        SCOPED_TRACE(i);
        // Errors arrive as heap pointers and are released with Delete; any other exception type
        // escapes and fails the test.
        try {
            operations[i]();
            ADD_FAILURE() << "no exception";
        } catch (CInvalidArgException* e) {
            e->Delete();
        }
    }
    // All the failed calls together leave {1, 2, 3}, so each call checks its arguments before
    // changing anything.
    EXPECT_EQ(values(array), (std::vector<DWORD>{1, 2, 3}));
}

TEST(MfcArraysTest, InsertAtGrowsPastTheEnd)
{
    struct Case {
        const char* name;
        std::function<void(CDWordArray&)> change;
        std::vector<DWORD> expected;
    };
    // Each row starts from {1, 2, 3}. InsertAt(5, 7, 2) first pads indexes 3 and 4 with zeros,
    // then inserts two 7s. "own element" passes a[2] by reference while the array grows, so the
    // value must survive reallocation. Inserting the array into itself copies the original three
    // elements.
    const Case cases[] = {
        {"value in the middle", [](CDWordArray& a) { a.InsertAt(1, 7, 2); }, {1, 7, 7, 2, 3}},
        {"value at the end", [](CDWordArray& a) { a.InsertAt(3, 7); }, {1, 2, 3, 7}},
        {"value past the end", [](CDWordArray& a) { a.InsertAt(5, 7, 2); }, {1, 2, 3, 0, 0, 7, 7}},
        {"no copies", [](CDWordArray& a) { a.InsertAt(1, 7, 0); }, {1, 2, 3}},
        {"literal zero", [](CDWordArray& a) { a.InsertAt(0, 0); }, {0, 1, 2, 3}},
        {"own element", [](CDWordArray& a) { a.InsertAt(0, a[2], 3); }, {3, 3, 3, 1, 2, 3}},
        {"array in the middle",
         [](CDWordArray& a) { CDWordArray b; a.InsertAt(1, &fill(b, {8, 9})); }, {1, 8, 9, 2, 3}},
        {"array past the end",
         [](CDWordArray& a) { CDWordArray b; a.InsertAt(4, &fill(b, {8, 9})); }, {1, 2, 3, 0, 8, 9}},
        {"empty array past the end", [](CDWordArray& a) { CDWordArray b; a.InsertAt(9, &b); }, {1, 2, 3}},
        {"itself", [](CDWordArray& a) { a.InsertAt(1, &a); }, {1, 1, 2, 3, 2, 3}},
        {"SetAtGrow past the end", [](CDWordArray& a) { a.SetAtGrow(4, 5); }, {1, 2, 3, 0, 5}},
        {"SetAtGrow own element", [](CDWordArray& a) { a.SetAtGrow(1000, a[1]); EXPECT_EQ(a[1000], 2u); a.SetSize(4); }, {1, 2, 3, 0}},
        {"SetSize grows with zeros", [](CDWordArray& a) { a.SetSize(5, 16); }, {1, 2, 3, 0, 0}},
        {"SetSize shrinks", [](CDWordArray& a) { a.SetSize(1); }, {1}},
        {"RemoveAt range", [](CDWordArray& a) { a.RemoveAt(0, 2); }, {3}},
        {"RemoveAt nothing at the end", [](CDWordArray& a) { a.RemoveAt(3, 0); }, {1, 2, 3}},
        {"Append itself", [](CDWordArray& a) { EXPECT_EQ(a.Append(a), 3); }, {1, 2, 3, 1, 2, 3}},
        {"Copy", [](CDWordArray& a) { CDWordArray b; a.Copy(fill(b, {4})); }, {4}},
        {"ElementAt writes", [](CDWordArray& a) { a.ElementAt(0) = 9; a[1] = 8; }, {9, 8, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDWordArray array;
        c.change(fill(array, {1, 2, 3}));
        EXPECT_EQ(values(array), c.expected);
        // Every change must keep GetUpperBound at one below the size.
        EXPECT_EQ(array.GetUpperBound(), array.GetSize() - 1);
    }
}

TEST(MfcArraysTest, StringArrayKeepsItsTextsThroughGrowth)
{
    CStringArray array;
    EXPECT_TRUE(array.IsEmpty());
    EXPECT_EQ(array.GetUpperBound(), -1);
    array.Add("first");
    array.Add(CString("second"));
    // The value is an element of the array itself, and growing moves it.
    array.SetAtGrow(200, array[0]);
    array.InsertAt(1, array.GetAt(1), 2);
    array.SetSize(5);
    // After InsertAt puts two more "second" at 1, index 4 holds what was index 2 after the growth,
    // an empty string.
    EXPECT_EQ(texts(array), (std::vector<std::string>{"first", "second", "second", "second", ""}));

    // Removing indexes 1 to 3 of the five leaves {"first", ""}.
    array.RemoveAt(1, 3);
    array.FreeExtra();
    EXPECT_EQ(array.GetCount(), 2);
    EXPECT_EQ(array.GetAt(0), "first");
    EXPECT_TRUE(array.GetAt(1).IsEmpty());
}

TEST(MfcArraysTest, ElementWidthsAndPointers)
{
    CUIntArray numbers;
    numbers.Add(0xFFFFFFFFu);
    // Elements are 4 bytes wide, so 0xFFFFFFFF round-trips unchanged.
    static_assert(sizeof(*numbers.GetData()) == 4);
    EXPECT_EQ(numbers[0], 0xFFFFFFFFu);

    int item = 0;
    CPtrArray pointers;
    EXPECT_EQ(pointers.Add(&item), 0);
    // Growing a pointer array fills the new slot with nullptr.
    pointers.SetSize(2);
    EXPECT_EQ(pointers.GetAt(0), &item);
    EXPECT_EQ(pointers.GetAt(1), nullptr);
}

} // namespace

} // namespace arrays_test
} // namespace
