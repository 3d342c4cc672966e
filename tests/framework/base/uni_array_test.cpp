/*
 * Tests the Uni array containers. ArrayT holds plain values: reads outside its range give a zero
 * or null value, and writes outside it are dropped. StringArray and BasicClassArrayT return one
 * spare element for every index that has no element. BasicClassArrayT owns the objects it is given
 * and deletes them, which the tests track through Counted::live.
 */
#include <gtest/gtest.h>

#include "framework/base/uni_array.h"
#include "tests/framework/base/counted.h"

namespace {
namespace uni_array_test {
namespace {

TEST(UniArrayTest, PlainValuesWithNeutralReadsOutside)
{
    Uni::ArrayT<int> numbers;
    EXPECT_EQ(numbers.Add(10), 0);
    EXPECT_EQ(numbers.Add(20), 1);
    EXPECT_EQ(numbers.Add(30), 2);
    numbers.SetAt(1, 21);
    // Index 3 is past the end, so the write is dropped; the count stays 3 and GetAt(3) still reads
    // 0.
    numbers.SetAt(3, 99);
    EXPECT_EQ(numbers.GetCount(), 3);
    EXPECT_EQ(numbers.GetAt(1), 21);
    EXPECT_EQ(numbers.GetAt(3), 0);
    EXPECT_EQ(numbers.GetAt(-1), 0);
    // Removing 10 elements from index 1 when only 2 remain there removes just those 2, leaving the
    // count at 1.
    numbers.RemoveAt(1, 10);
    EXPECT_EQ(numbers.GetCount(), 1);
    int sum = 0;
    for (int value : numbers)
        sum += value;
    EXPECT_EQ(sum, 10);
    numbers.RemoveAll();
    EXPECT_TRUE(numbers.IsEmpty());

    Uni::ArrayT<HWND> windows;
    // For a pointer element type, the neutral value is nullptr.
    EXPECT_EQ(windows.GetAt(0), nullptr);

    Uni::StringArray strings;
    strings.Add("a");
    EXPECT_STREQ(strings.GetAt(0), "a");
    EXPECT_STREQ(strings.GetAt(1), "");
    // The out-of-range reads at 1 and -1 return the same object, the array's single spare.
    EXPECT_EQ(&strings.GetAt(1), &strings.GetAt(-1)); // one spare per array

    Uni::StringArray names;
    for (const char* psz : { "id", "A", "id", "stamp", "id" })
        names.Add(psz);
    // All three exact "id" entries are removed, and the order of the rest is kept.
    names.RemoveValue("id");
    EXPECT_EQ(names.GetCount(), 2) << "every copy goes, and only exact ones";
    EXPECT_STREQ(names.GetAt(0), "A");
    EXPECT_STREQ(names.GetAt(1), "stamp");
}

TEST(UniArrayTest, BasicClassArrayOwnsItsElementsAndHasOneSpare)
{
    // Counted::live counts living Counted objects; comparing against this baseline keeps other
    // tests' objects out of the sums.
    const int before = Counted::live;
    {
        Uni::BasicClassArrayT<Counted> items;
        EXPECT_EQ(items.Add(new Counted(1)), 0);
        EXPECT_EQ(items.Add(nullptr), 1);
        EXPECT_EQ(items.Add(new Counted(3)), 2);
        EXPECT_EQ(items.GetAt(2).value, 3);
        Counted& spare = items.GetAt(-1);
        EXPECT_EQ(spare.value, -1);
        EXPECT_EQ(&items.GetAt(1), &spare);
        EXPECT_EQ(&items.GetAt(3), &spare);
        // The two added objects plus the spare give 3 above the baseline.
        EXPECT_EQ(Counted::live, before + 3);
        items.DeleteItems();
        EXPECT_EQ(items.GetCount(), 0);
        // DeleteItems deletes the owned objects and empties the array, but the spare stays alive.
        EXPECT_EQ(Counted::live, before + 1);
        items.Add(new Counted(4));
    }
    // Leaving the scope destroys the array, which deletes Counted(4) and the spare, so the count
    // returns to the baseline.
    EXPECT_EQ(Counted::live, before);

    // An element type without a default gets its spare from the arguments given.
    struct Named {
        explicit Named(const char* psz) : name(psz) {}
        CString name;
    };
    // std::in_place passes "spare" to Named's constructor to build the spare, because Named has no
    // default constructor.
    Uni::BasicClassArrayT<Named> named(std::in_place, "spare");
    named.Add(new Named("first"));
    EXPECT_STREQ(named.GetAt(0).name, "first");
    EXPECT_STREQ(named.GetAt(1).name, "spare");
}

} // namespace

TEST(UniArrayTest, GetAtOrZeroGivesZeroOutsideTheArray)
{
    Uni::ArrayT<int> array;
    array.Add(5);
    array.Add(-7);
    EXPECT_EQ(array.GetAtOrZero(0), 5);
    EXPECT_EQ(array.GetAtOrZero(1), -7);
    // Unlike GetAt, which returns a reference to the spare, GetAtOrZero returns 0 for any index
    // outside the array.
    EXPECT_EQ(array.GetAtOrZero(2), 0);
    EXPECT_EQ(array.GetAtOrZero(-1), 0);
}

} // namespace uni_array_test
} // namespace
