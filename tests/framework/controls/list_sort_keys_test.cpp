/*
 * Checks the functions that turn a cell's text into a sort key: integer, date, day of year, time,
 * and lower-cased text without accents. Each case lists the key every function must give for one
 * text. The byte comparison used on text keys is checked as well.
 */
#include <gtest/gtest.h>

#include <climits>

#include "framework/controls/list_sort_keys.h"

namespace {
namespace list_sort_keys_test {
namespace {

TEST(ListSortKeysTest, IntegerAndDateKeysOfCellTexts)
{
    struct Case {
        const char* cell;
        int integer;
        DWORD date;
        int day_of_year;
    };
    // Digits are joined and everything else is dropped: "1.234,50 EUR" becomes 123450, and
    // overflow clamps to INT_MAX or INT_MIN. A date gives yyyymmdd, and the day-of-year key is
    // mmdd * 1000 + (year - 1800). "24.12.1980" gives 1224 * 1000 + 180 = 1224180, and text that
    // is not a date gives 0 for both.
    const Case cases[] = {
        { "", 0, 0, 0 },
        { "abc", 0, 0, 0 },
        { "1.234,50 EUR", 123450, 0, 0 },
        { "99.999.999.999", INT_MAX, 0, 0 },
        { "-99999999999", INT_MIN, 0, 0 },
        { "24.12.1980", 24121980, 19801224, 1224180 },
        // The day is cut to the month, February 29 only in a leap year.
        { "31.02.2024", 31022024, 20240229, 229224 },
        { "29.02.2023", 29022023, 20230228, 228223 },
        // Years before 1800 no longer break ties between equal days.
        { "01.03.1700", 1031700, 17000301, 301000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(MakeIntegerSortKey(c.cell), c.integer);
        EXPECT_EQ(MakeDateSortKey(c.cell), c.date);
        EXPECT_EQ(MakeDayOfYearKey(c.cell), c.day_of_year);
    }
}

TEST(ListSortKeysTest, NoTimeIsMidnightForIndexSortsAndBeforeItForValueSorts)
{
    struct Case {
        const char* cell;
        int index_key;
        int value_key;
    };
    // The index key is hhmm ("08:05" gives 805), while the value key counts minutes (8 * 60 + 5 =
    // 485). An empty or invalid time such as "25:00" gives 0 and -1.
    const Case cases[] = {
        { "", 0, -1 },
        { "25:00", 0, -1 },
        { "00:00", 0, 0 },
        { "08:05", 805, 485 },
        { "23:59", 2359, 1439 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(MakeTimeIndexKey(c.cell), c.index_key);
        EXPECT_EQ(MakeTimeValueKey(c.cell), c.value_key);
    }
}

TEST(ListSortKeysTest, TextKeysAreLowerCaseWithoutAccents)
{
    // Upper case, umlauts and spelled-out "ae" all reduce to the same key.
    for (const char* cell : { "Äpfel"_ansi, "AEPFEL", "aepfel", "ÄPFEL"_ansi })
        EXPECT_EQ(MakeTextSortKey(cell), "aepfel") << cell;
    EXPECT_EQ(MakeTextSortKey("Straße"_ansi), "strasse");
    // 'Z' (0x5A) is below 'a' (0x61), so no case folding happens in the comparison.
    EXPECT_LT(CompareSortTexts("Zebra", "apfel"), 0) << "texts compare by their bytes";
    EXPECT_GT(CompareSortTexts("\xE9", "z"), 0) << "bytes above 127 are unsigned";
}

} // namespace

} // namespace list_sort_keys_test
} // namespace
