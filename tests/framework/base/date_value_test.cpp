/*
 * Tests CDateValue's calendar arithmetic, clamping, keys, formatting and reading. Day arithmetic
 * is compared line by line with the output of a Python oracle for every date from 1900 to 2100.
 * The other tests are tables whose cases start from a known date and compare the stored
 * day.month.year text afterwards. Date format code and clock are process-wide, so the scoped
 * helpers set them per case and put them back.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/base/date_value.h"
#include "tests/framework/base/date_test_support.h"
#include "tests/support/oracle.h"

namespace {
namespace date_value_test {
namespace {

// Saturday, 15 March 2025, 10:00 UTC (the tests run with TZ=UTC).
constexpr std::int64_t kToday = 1742032800LL * 1000;

// Writes the fields directly, without Set's checks, clamping or two-digit year expansion.
CDateValue Date(int day, int month, int year)
{
    CDateValue date;
    date.m_nDay = day;
    date.m_nMonth = month;
    date.m_nYear = year;
    return date;
}

// FormatStored gives the day.month.year form whatever the date format code is, and an empty text
// for no date. That makes it the common yardstick for every table here.
std::string Stored(const CDateValue& date)
{
    return static_cast<const char*>(date.FormatStored());
}

} // namespace

TEST(DateValueTest, DayArithmeticMatchesPythonOverEveryDateFrom1900To2100)
{
    // The counts cover zero, single days, month lengths, a plain and a leap year, four years, a
    // century and four centuries (146097 days). -200000 leaves the 1900 to 2100 range entirely.
    const std::vector<int> counts = {0, 1, -1, 28, -29, 31, 59, -60, 365, -366, 1461, -36524, 146097, -200000};
    const std::vector<CDateValue> references = {Date(1, 1, 1900), Date(29, 2, 2000), Date(31, 12, 2100)};
    std::vector<std::string> args;
    for (int n : counts)
        args.push_back(std::to_string(n));
    // The oracle's arguments are the day counts, then "--", then the reference dates as yyyymmdd.
    args.push_back("--");
    for (const CDateValue& reference : references)
        args.push_back(std::to_string(reference.ToYyyymmdd()));

    const std::vector<std::string> lines = test_support::oracle_lines("dates_calendar.py", args);
    // 201 years of 365 days make 73365, plus 49 leap days, since 1900 and 2100 are no leap years
    // but 2000 is: 73414 lines.
    ASSERT_EQ(lines.size(), 73414u); // 201 years, 49 of them leap years
    // Only the first ten mismatching lines are printed to keep the output short. Every mismatch is
    // still counted and checked at the end.
    int failures = 0;
    // A default date is no date (key 0), so the first line skips the ordering checks.
    CDateValue previous;
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        int yyyymmdd = 0;
        fields >> yyyymmdd;
        // Each line begins with the yyyymmdd date. The rest must equal, in order, the date moved
        // by each count, then its distance in days to each reference date.
        const CDateValue date(yyyymmdd);
        ASSERT_EQ(date.ToYyyymmdd(), unsigned(yyyymmdd));
        std::ostringstream actual;
        actual << yyyymmdd;
        for (int n : counts) {
            // AddDays changes the date it is called on, so each count starts from a fresh copy.
            CDateValue moved = date;
            actual << ' ' << moved.AddDays(n).ToYyyymmdd();
        }
        for (const CDateValue& reference : references)
            actual << ' ' << date.DaysSince(reference);
        // Comparing whole lines checks every count and reference of a date at once.
        if (actual.str() != line && ++failures <= 10)
            ADD_FAILURE() << "expected " << line << "\n     got " << actual.str();

        // Consecutive dates order alike by comparison and by both keys.
        if (previous.ToYyyymmdd() != 0) {
            EXPECT_TRUE(previous < date && date > previous && previous != date) << line;
            // The packed key must grow with the date just as the comparison operators do.
            EXPECT_LT(previous.PackedKey(), date.PackedKey()) << line;
            EXPECT_EQ(date.DaysSince(previous), 1) << line;
        }
        previous = date;
    }
    EXPECT_EQ(failures, 0);
}

TEST(DateValueTest, SetCutsTheDayToTheMonthAndExpandsTwoDigitYears)
{
    struct Case {
        int day, month, year;
        BOOL ok;
        const char* stored; // unchanged from 01.01.1999 when Set fails
    };
    // Years 0 to 50 become 2000 to 2050, 51 to 99 become 1951 to 1999, and 100 stays year 100.
    // Years above 2100 or below 0 fail, as do day 0 and months 0 and 13. A day past the month's
    // end is cut to its last day: 31.02.2024 gives 29, 30.02.2023 gives 28, 40.04 gives 30.
    const Case cases[] = {
        {31, 2, 2024, TRUE, "29.02.2024"},
        {30, 2, 2023, TRUE, "28.02.2023"},
        {29, 2, 2100, TRUE, "28.02.2100"}, // 2100 is no leap year
        {29, 2, 2000, TRUE, "29.02.2000"},
        {40, 4, 2024, TRUE, "30.04.2024"},
        {1, 1, 24, TRUE, "01.01.2024"},
        {1, 1, 50, TRUE, "01.01.2050"},
        {1, 1, 51, TRUE, "01.01.1951"},
        {1, 1, 0, TRUE, "01.01.2000"},
        {1, 1, 100, TRUE, "01.01.0100"},
        {1, 1, 2101, FALSE, "01.01.1999"},
        {1, 1, -1, FALSE, "01.01.1999"},
        {0, 1, 2024, FALSE, "01.01.1999"},
        {1, 0, 2024, FALSE, "01.01.1999"},
        {1, 13, 2024, FALSE, "01.01.1999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
        // Starting from a known date shows a failing Set as an unchanged 01.01.1999.
        CDateValue date(1, 1, 1999);
        EXPECT_EQ(date.Set(c.day, c.month, c.year), c.ok);
        EXPECT_EQ(Stored(date), c.stored);
    }
}

TEST(DateValueTest, UncheckedDaysAreReadClamped)
{
    // The yyyymmdd constructor keeps day 31 for April. Reads, comparison and the yyyymmdd key all
    // use the clamped 30.
    const CDateValue april31(20240431);
    EXPECT_EQ(april31.m_nDay, 31);
    EXPECT_EQ(april31.GetClampedDay(), 30);
    EXPECT_EQ(april31.ClampedCopy().m_nDay, 30);
    EXPECT_TRUE(april31 == CDateValue(30, 4, 2024));
    EXPECT_EQ(april31.ToYyyymmdd(), 20240430u);
    // A month outside 1..12 has no length to cut to.
    EXPECT_EQ(CDateValue(20241399).GetClampedDay(), 99);
    // Not above 10000000: an ordinary (failing) Set.
    EXPECT_EQ(CDateValue(10000000).ToYyyymmdd(), 0u);

    // Counting forward starts from the stored day, backward from the clamped one.
    CDateValue forward(20240431);
    // The stored 31 April counts as 1 May, so one day on gives 2 May. Going back starts from the
    // clamped 30th and gives the 29th.
    EXPECT_EQ(Stored(forward.AddDays(1)), "02.05.2024");
    CDateValue backward(20240431);
    EXPECT_EQ(Stored(backward.AddDays(-1)), "29.04.2024");
}

TEST(DateValueTest, NoDateStaysNoDate)
{
    // A default date stays no date through AddDays and Subtract and formats as empty text.
    CDateValue none;
    none.AddDays(10);
    none.Subtract(3, 2, 1);
    EXPECT_EQ(none.ToYyyymmdd(), 0u);
    EXPECT_EQ(Stored(none), "");
    EXPECT_STREQ(none.Format(), "");
}

TEST(DateValueTest, SubtractMovesMonthsWithTheDayKeptThenDays)
{
    struct Case {
        CDateValue start;
        int days, months, years;
        const char* stored;
    };
    // Years count as twelve months and are taken together with the months: 15.03.2024 less 14
    // months and 1 year is 26 months back, 15.01.2022. Negative months move forward. Days are
    // taken from the clamped day after the months. 31.03 less one month is read as 29.02, so one
    // more day gives 28.02. 01.03.2024 less 31 days passes February's 29 days and gives 30.01.
    const Case cases[] = {
        {CDateValue(15, 3, 2024), 0, 3, 0, "15.12.2023"},
        {CDateValue(15, 3, 2024), 0, 14, 1, "15.01.2022"},
        {CDateValue(15, 12, 2024), 0, -1, 0, "15.01.2025"},
        {CDateValue(31, 3, 2024), 0, 1, 0, "29.02.2024"},
        {CDateValue(31, 3, 2024), 1, 1, 0, "28.02.2024"},
        {CDateValue(1, 3, 2024), 31, 0, 0, "30.01.2024"},
        {CDateValue(1, 3, 2024), 366, 0, 0, "01.03.2023"},
        {CDateValue(1, 3, 2024), -5, 0, 0, "01.03.2024"}, // only positive day counts move
    };
    for (const Case& c : cases) {
        CDateValue date = c.start;
        date.Subtract(c.days, c.months, c.years);
        EXPECT_EQ(Stored(date), c.stored) << Stored(c.start) << " - " << c.days << "d " << c.months << "m " << c.years << "y";
    }
    // The day is kept: February 31 is stored and read as the 29th.
    CDateValue kept(31, 3, 2024);
    kept.Subtract(0, 1, 0);
    EXPECT_EQ(kept.m_nDay, 31);
}

TEST(DateValueTest, MonthsBetweenCountsWholeMonthsInEitherOrder)
{
    struct Case {
        CDateValue a, b;
        int months;
    };
    // The order of the two dates does not matter. A month counts once the later day reaches the
    // earlier one, or when both are the last days of their months. 31.01 to 29.02.2024 counts 1,
    // but 30.01 is not January's last day, so 30.01 to 29.02 counts 0.
    const Case cases[] = {
        {CDateValue(31, 1, 2024), CDateValue(29, 2, 2024), 1}, // both last days of their month
        {CDateValue(31, 1, 2023), CDateValue(28, 2, 2023), 1},
        {CDateValue(30, 1, 2024), CDateValue(29, 2, 2024), 0},
        {CDateValue(15, 1, 2024), CDateValue(14, 2, 2024), 0},
        {CDateValue(15, 1, 2024), CDateValue(15, 2, 2024), 1},
        {CDateValue(15, 1, 2024), CDateValue(15, 3, 2025), 14},
        {CDateValue(15, 1, 2024), CDateValue(15, 1, 2024), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.MonthsBetween(c.b), c.months) << Stored(c.a) << " " << Stored(c.b);
        EXPECT_EQ(c.b.MonthsBetween(c.a), c.months) << Stored(c.b) << " " << Stored(c.a);
    }
}

TEST(DateValueTest, DaysSinceALaterDateIsNegative)
{
    // No 29 February lies between 1 March 2024 and 1 March 2025, so the distance is 365 days.
    EXPECT_EQ(CDateValue(1, 3, 2024).DaysSince(CDateValue(1, 3, 2025)), -365);
    // Unlike AddDays forward, DaysSince reads the stored 31 April as the clamped 30th.
    EXPECT_EQ(CDateValue(20240431).DaysSince(CDateValue(30, 4, 2024)), 0);
}

TEST(DateValueTest, KeysFollowTheirFormulas)
{
    const CDateValue date(24, 12, 2024);
    EXPECT_EQ(date.ToYyyymmdd(), 20241224u);
    // Year above bit 9, month in bits 5 to 8, day in the low five bits: 2024·512 + 12·32 + 24 =
    // 1036696. No date packs to 0.
    EXPECT_EQ(date.PackedKey(), 2024 << 9 | 12 << 5 | 24);
    EXPECT_EQ(CDateValue().PackedKey(), 0);
}

TEST(DateValueTest, FormatsInEveryDateFormat)
{
    struct Case {
        int code;
        const char* text;
    };
    // Codes 0 to 5 differ in separator and field order, and code 9 formats like code 0. For every
    // code, Format reads the stored day clamped, gives empty text for no date, and FormatStored
    // keeps day.month.year.
    const Case cases[] = {
        {0, "05.03.2024"}, {1, "05-03-2024"}, {2, "05/03/2024"}, {3, "03/05/2024"},
        {4, "03-05-2024"}, {5, "2024-03-05"}, {9, "05.03.2024"},
    };
    for (const Case& c : cases) {
        // The scoped code is restored at the end of each case, so the cases do not leak into one
        // another.
        date_test::ScopedDateFormatCode code(c.code);
        EXPECT_STREQ(CDateValue(5, 3, 2024).Format(), c.text) << c.code;
        EXPECT_STREQ(CDateValue(20240331).Format(), CDateValue(31, 3, 2024).Format()) << c.code;
        EXPECT_STREQ(CDateValue().Format(), "") << c.code;
        EXPECT_STREQ(CDateValue(5, 3, 2024).FormatStored(), "05.03.2024") << c.code;
    }
}

TEST(DateValueTest, ReadsTypedAndStoredDates)
{
    // Parse follows the current date format code and ParseStored reads day.month.year.
    // ParseCompact and ParseIso return nothing, so only the resulting date is checked for them.
    enum class Reader { Parse, ParseStored, ParseCompact, ParseIso };
    struct Case {
        int code;
        Reader reader;
        const char* text;
        BOOL ok;            // not checked for ParseCompact and ParseIso, which return nothing
        const char* stored; // what the date holds afterwards, starting from 01.01.1999
    };
    const char* const kUnchanged = "01.01.1999";
    // Under code 0, parts left out come from today, 15.03.2025. Two-digit years below 50 go to
    // 20xx and 50 to 99 to 19xx, so "24.12.50" gives 1950. "199" gives 1999, while "500" and "0"
    // keep today's year. Runs of digits read as DDMMYY, DDMMYYYY, DDMM or a bare day. A text
    // shaped like yyyy-mm-dd goes to the ISO reader, which clears the date on failure. Ranges give
    // their start date, with the year taken from the range's end. Compact and ISO readers clear
    // the date on any text they reject.
    const Case cases[] = {
        // Date format 0: day.month.year, today 15.03.2025.
        {0, Reader::Parse, "24.12.", TRUE, "24.12.2025"},
        {0, Reader::Parse, "24.12", TRUE, "24.12.2025"},
        {0, Reader::Parse, "24.", TRUE, "24.03.2025"},
        {0, Reader::Parse, "24.12.99", TRUE, "24.12.1999"},
        {0, Reader::Parse, "24.12.49", TRUE, "24.12.2049"},
        {0, Reader::Parse, "24.12.50", TRUE, "24.12.1950"},
        {0, Reader::Parse, "24.12.199", TRUE, "24.12.1999"},
        {0, Reader::Parse, "24.12.500", TRUE, "24.12.2025"},
        {0, Reader::Parse, "24.12.0", TRUE, "24.12.2025"},
        {0, Reader::Parse, "31.02.2024", TRUE, "29.02.2024"},
        {0, Reader::Parse, "0.1.2024", FALSE, kUnchanged},
        {0, Reader::Parse, "1.13.2024", FALSE, kUnchanged},
        {0, Reader::Parse, "241224", TRUE, "24.12.2024"},
        {0, Reader::Parse, "241250", TRUE, "24.12.2050"},
        {0, Reader::Parse, "24122024", TRUE, "24.12.2024"},
        {0, Reader::Parse, "2412", TRUE, "24.12.2025"},
        {0, Reader::Parse, "5", TRUE, "05.03.2025"},
        {0, Reader::Parse, "24", TRUE, "24.03.2025"},
        {0, Reader::Parse, "32", FALSE, kUnchanged},
        {0, Reader::Parse, "241317", FALSE, kUnchanged},
        {0, Reader::Parse, "24121799", FALSE, kUnchanged},
        {0, Reader::Parse, "abc", FALSE, kUnchanged},
        {0, Reader::Parse, "2412202", FALSE, kUnchanged},
        {0, Reader::Parse, "", FALSE, kUnchanged},
        {0, Reader::Parse, "2024-12-24", TRUE, "24.12.2024"},
        {0, Reader::Parse, "2024-13-24", FALSE, ""}, // the ISO reader gives no date
        {0, Reader::Parse, "28.12-03.01.2025", TRUE, "28.12.2024"},
        {0, Reader::Parse, "28.11-03.01.2025", TRUE, "28.11.2025"},
        {0, Reader::Parse, "24.12.2024-31.12.2024", TRUE, "24.12.2024"},
        {0, Reader::Parse, "28.12-03.01.1700", TRUE, "28.12.2001"}, // no plausible range: cut at "."
        // Date formats 1 to 5.
        {1, Reader::Parse, "24-12-2024", TRUE, "24.12.2024"},
        {1, Reader::Parse, "24,12,2024", TRUE, "24.12.2024"},
        {1, Reader::Parse, "24.12", TRUE, "24.12.2025"},
        {1, Reader::Parse, "24-12-0", TRUE, "24.12.2025"},
        {1, Reader::Parse, "24-12-1799", FALSE, kUnchanged},
        {1, Reader::Parse, "", FALSE, kUnchanged},
        {2, Reader::Parse, "24/12/2024 10:30", TRUE, "24.12.2024"},
        {2, Reader::Parse, "2024-12-24", TRUE, "24.12.2024"},
        {3, Reader::Parse, "12/24", TRUE, "24.12.2025"},
        {3, Reader::Parse, "12/24/24", TRUE, "24.12.2024"},
        {3, Reader::Parse, "12", TRUE, "15.12.2025"},
        {3, Reader::Parse, "24/12/2024", FALSE, kUnchanged},
        {4, Reader::Parse, "12-24-2024", TRUE, "24.12.2024"},
        {5, Reader::Parse, "2024/12", TRUE, "15.12.2024"},
        {5, Reader::Parse, "2024/2/30", TRUE, "29.02.2024"},
        {5, Reader::Parse, "2024", TRUE, "15.03.2024"},
        // The stored form, whatever the date format.
        {3, Reader::ParseStored, "24.12.2024", TRUE, "24.12.2024"},
        {0, Reader::ParseStored, "24.12", TRUE, "24.12.2025"},
        {0, Reader::ParseStored, "24.12.99", TRUE, "24.12.1999"},
        {0, Reader::ParseStored, "24.12.1799", FALSE, kUnchanged},
        {0, Reader::ParseStored, "", FALSE, kUnchanged},
        // The online services' compact forms.
        {0, Reader::ParseCompact, "20240229", TRUE, "29.02.2024"},
        {0, Reader::ParseCompact, "2024-02-29", TRUE, "29.02.2024"},
        {0, Reader::ParseCompact, "2024-02-29 10:11:12", TRUE, "29.02.2024"},
        {0, Reader::ParseCompact, "2024-02-00", TRUE, ""},
        {0, Reader::ParseCompact, "20241301", TRUE, ""},
        {0, Reader::ParseCompact, "30000101", TRUE, ""},
        {0, Reader::ParseCompact, "2024-02-29 10:11", TRUE, ""},
        {0, Reader::ParseCompact, "", TRUE, ""},
        // ISO forms.
        {0, Reader::ParseIso, "21001231", TRUE, "31.12.2100"},
        {0, Reader::ParseIso, "19000101", TRUE, ""},
        {0, Reader::ParseIso, "2024-2-13", TRUE, "13.02.2024"},
        {0, Reader::ParseIso, "24-2-3", TRUE, "03.02.2024"},
        {0, Reader::ParseIso, "0-2-3", TRUE, ""},
        {0, Reader::ParseIso, "2024-02", TRUE, ""},
        {0, Reader::ParseIso, "", TRUE, ""},
    };
    // The clock stands at 15.03.2025 for the whole loop, so every filled-in part is predictable.
    const date_test::ScopedVirtualClock clock(kToday);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " text '" << c.text << "'");
        const date_test::ScopedDateFormatCode code(c.code);
        // Each case starts from 01.01.1999: a rejected text leaves that date, a clearing reader
        // leaves empty text.
        CDateValue date(1, 1, 1999);
        switch (c.reader) {
        case Reader::Parse: EXPECT_EQ(date.Parse(c.text), c.ok); break;
        case Reader::ParseStored: EXPECT_EQ(date.ParseStored(c.text), c.ok); break;
        case Reader::ParseCompact: date.ParseCompact(c.text); break;
        case Reader::ParseIso: date.ParseIso(c.text); break;
        }
        EXPECT_EQ(Stored(date), c.stored);
    }
}

TEST(DateValueTest, TodayComesFromTheClock)
{
    const date_test::ScopedVirtualClock clock(kToday);
    CDateValue today;
    // SetToday takes the date from the clock and returns its year.
    EXPECT_EQ(today.SetToday(), 2025);
    EXPECT_EQ(Stored(today), "15.03.2025");
}

} // namespace date_value_test
} // namespace
