/*
 * Exercises CTimeStamp in several areas: the fixed-position and separator-split ISO readers,
 * validity and Assign, unpacking of packed date and time words, ordering, the unsigned packed key,
 * SubtractTime, clock and zone reads checked against a zoneinfo oracle, and formatting in the
 * user's date format. The helpers Stamp and Iso turn ISO text into a stamp and back, so each case
 * reads as a pair of strings. Scoped time zones, virtual clocks and date format codes only hold
 * until the end of the block that creates them.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "framework/base/time_stamp.h"
#include "tests/framework/base/date_test_support.h"
#include "tests/support/environment.h"
#include "tests/support/oracle.h"

namespace {
namespace time_stamp_test {
namespace {

// ParseIso leaves m_nDay at 0 when it rejects the text, so this check catches a malformed fixture
// string where it is written.
CTimeStamp Stamp(const char* iso)
{
    CTimeStamp stamp;
    stamp.ParseIso(iso);
    EXPECT_TRUE(stamp.m_nDay != 0) << iso;
    return stamp;
}

std::string Iso(const CTimeStamp& stamp)
{
    return static_cast<const char*>(stamp.FormatIso());
}

} // namespace

TEST(TimeStampTest, ReadsIsoTextsAtFixedPositions)
{
    struct Case {
        const char* text;
        const char* stamp; // starting from 1999-09-09 09:09:09
    };
    // Every case starts from this stamp, so its result shows whether the reader left the stamp
    // alone, cleared it or set it.
    const char* const kUnchanged = "1999-09-09 09:09:09";
    const char* const kCleared = "0000-00-00 00:00:00";
    // Per the cases, text too short for the date or for a time it has started leaves the stamp
    // untouched. A complete text with a value out of range clears the stamp, and anything after
    // the seconds, such as fractions or a zone, is ignored.
    const Case cases[] = {
        {"2024-02-29", "2024-02-29 00:00:00"},
        {"2024-02-29 13:45", "2024-02-29 13:45:00"},
        {"2024-02-29T13:45:59", "2024-02-29 13:45:59"},
        {"2024-02-29 13:45:59.250+01:00", "2024-02-29 13:45:59"},
        {"1599-12-31", kCleared},
        {"2999-01-01 10:00", kCleared}, // the time forms take years up to 2998
        {"2024-13-01", kCleared},
        {"2024-02-29 24:00", kCleared},
        {"2024-02-29 13:45:60", kCleared},
        {"2024-02", kUnchanged},
        {"2024-02-29 13:4", kUnchanged},
        {"", kUnchanged},
    };
    for (const Case& c : cases) {
        CTimeStamp stamp = Stamp(kUnchanged);
        stamp.ParseIsoFixed(c.text);
        EXPECT_EQ(Iso(stamp), c.stamp) << c.text;
    }
    CTimeStamp stamp = Stamp(kUnchanged);
    stamp.ParseIsoFixed(nullptr);
    EXPECT_EQ(Iso(stamp), kUnchanged);
}

TEST(TimeStampTest, ReadsIsoTextsSplitAtTheirSeparators)
{
    struct Case {
        const char* text;
        const char* stamp;
    };
    const char* const kCleared = "0000-00-00 00:00:00";
    const Case cases[] = {
        {"2024-2-9 7:5:3", "2024-02-09 07:05:03"},
        {"2024-02-29", "2024-02-29 00:00:00"},
        {"2024-02-29 13", "2024-02-29 13:00:00"},
        {"2024-02-29 13:45", "2024-02-29 13:45:00"},
        {"", kCleared},
        {"2024-02", kCleared},
        {"1500-01-01", kCleared},
        {"2024-01-01 25:00", kCleared},
    };
    for (const Case& c : cases) {
        CTimeStamp stamp;
        // Day, month and year go into the low byte, next byte and upper word: day 1, month 2, year
        // 2003, then hour 4, minute 5, second 6. Unlike with the fixed reader, every failing case
        // below clears this stamp.
        stamp.SetPacked(1 | 2 << 8 | 2003 << 16, 4 | 5 << 8 | 6 << 16);
        stamp.ParseIso(c.text);
        EXPECT_EQ(Iso(stamp), c.stamp) << c.text;
    }
}

TEST(TimeStampTest, ValidityBoundsAndAssign)
{
    struct Case {
        int day, month, year, hour, minute, second;
        BOOL valid;
    };
    // The valid ranges per case are years 1600 to 3000, months 1 to 12, days up to 31, hours 0 to
    // 23, and minutes and seconds 0 to 59.
    const Case cases[] = {
        {1, 1, 1600, 0, 0, 0, TRUE},     {31, 12, 3000, 23, 59, 59, TRUE}, {1, 1, 1599, 0, 0, 0, FALSE},
        {1, 1, 3001, 0, 0, 0, FALSE},    {1, 13, 2024, 0, 0, 0, FALSE},    {32, 1, 2024, 0, 0, 0, FALSE},
        {1, 1, 2024, 24, 0, 0, FALSE},   {1, 1, 2024, 0, 60, 0, FALSE},    {1, 1, 2024, 0, 0, -1, FALSE},
        {0, 99, -5, 99, 99, 99, TRUE}, // day 0 is the empty stamp, whatever the rest holds
    };
    for (const Case& c : cases) {
        CTimeStamp stamp;
        stamp.m_nDay = c.day;
        stamp.m_nMonth = c.month;
        stamp.m_nYear = c.year;
        stamp.m_nHour = c.hour;
        stamp.m_nMinute = c.minute;
        stamp.m_nSecond = c.second;
        SCOPED_TRACE(Iso(stamp));
        EXPECT_EQ(stamp.IsValid(), c.valid);
        CTimeStamp copy = Stamp("2020-01-01 00:00:00");
        copy.Assign(stamp);
        // Assign copies a valid stamp and clears the target when the source is invalid.
        EXPECT_EQ(Iso(copy), c.valid ? Iso(stamp) : "0000-00-00 00:00:00");
    }
}

TEST(TimeStampTest, UnpacksDateAndTimeWords)
{
    CTimeStamp stamp;
    stamp.SetPacked(29 | 2 << 8 | 2024 << 16, 13 | 45 << 8 | 59 << 16);
    EXPECT_EQ(Iso(stamp), "2024-02-29 13:45:59");
    // A date word of 0 gives the empty date while the time word is still unpacked.
    stamp.SetPacked(0, 13 | 45 << 8);
    EXPECT_EQ(Iso(stamp), "0000-00-00 13:45:00");
    stamp.SetPacked(29 | 2 << 8 | 2024 << 16, 0);
    EXPECT_EQ(Iso(stamp), "2024-02-29 00:00:00");
}

TEST(TimeStampTest, ComparesFieldByFieldAndGivesItsDate)
{
    const std::vector<CTimeStamp> rising = {Stamp("2023-12-31 23:59:59"), Stamp("2024-01-01 00:00:00"), Stamp("2024-01-01 00:00:01"),
                                            Stamp("2024-01-01 00:01:00"), Stamp("2024-01-01 01:00:00"), Stamp("2024-01-02 00:00:00"),
                                            Stamp("2024-02-01 00:00:00")};
    for (size_t i = 1; i < rising.size(); ++i) {
        EXPECT_TRUE(rising[i] > rising[i - 1]) << Iso(rising[i]);
        EXPECT_TRUE(rising[i] >= rising[i - 1]) << Iso(rising[i]);
        EXPECT_FALSE(rising[i - 1] >= rising[i]) << Iso(rising[i]);
    }
    EXPECT_TRUE(rising[0] >= rising[0]);
    EXPECT_FALSE(rising[0] > rising[0]);

    EXPECT_STREQ(Stamp("2024-02-29 10:00:00").GetDate().FormatStored(), "29.02.2024");
    CTimeStamp invalid_date = Stamp("2024-02-29 10:00:00");
    invalid_date.m_nMonth = 13;
    // A date taken from a stamp with an invalid month reads as 0 in yyyymmdd form.
    EXPECT_EQ(invalid_date.GetDate().ToYyyymmdd(), 0u);
}

TEST(TimeStampTest, PackedKeyRisesUnsignedFrom2000UntilApril2085)
{
    CDateValue day(1, 1, 2000);
    // Per the key layout checked below, the month count since January 2000 sits from bit 22 in 10
    // bits. April 2085 is month 85*12+3 = 1023, the last count that fits.
    const CDateValue last(30, 4, 2085);
    struct Time {
        int hour, minute, second;
    };
    const Time times[] = {{0, 0, 0}, {12, 30, 30}, {23, 59, 59}};
    DWORD previous = 0;
    bool passed_int_range = false;
    // Walks every day in the range at three times of day. Each key must be strictly greater than
    // the one before when compared unsigned, and the walk must pass beyond the signed int range.
    for (; day <= last; day.AddDays(1)) {
        for (const Time& time : times) {
            CTimeStamp stamp;
            stamp.SetPacked(DWORD(day.m_nDay | day.m_nMonth << 8 | day.m_nYear << 16),
                            DWORD(time.hour | time.minute << 8 | time.second << 16));
            const DWORD key = stamp.PackedKey();
            ASSERT_GT(key, previous) << Iso(stamp);
            previous = key;
            passed_int_range = passed_int_range || key > 0x7FFFFFFFu;
        }
    }
    // The key holds seconds in the low 6 bits, minutes from bit 6, hours from bit 12 and the day
    // from bit 17. Month 512 shifted by 22 is 0x80000000, since 42*12+8 = 512.
    EXPECT_TRUE(passed_int_range);
    // September 2042 is the 512th month: the first key with the top bit set.
    EXPECT_EQ(Stamp("2042-09-01 00:00:00").PackedKey(), 0x80000000u | 1u << 17);
    // Years before 2000 keep the formula's value, which the peers share.
    EXPECT_EQ(Stamp("1999-12-31 23:59:59").PackedKey(), 11u << 22 | 31u << 17 | 23u << 12 | 59u << 6 | 59u);
}

TEST(TimeStampTest, SubtractTimeBorrowsBackwardAndCarriesForward)
{
    struct Case {
        const char* start;
        int days, minutes, seconds;
        const char* result;
    };
    // Subtracting 31 seconds from 00:00:30 borrows across midnight into February 29 of the leap
    // year. The negative cases carry forward across the ends of days, months and years.
    const Case cases[] = {
        {"2024-03-01 00:00:30", 0, 0, 31, "2024-02-29 23:59:59"},
        {"2024-03-01 00:00:30", 1, 0, 0, "2024-02-29 00:00:30"},
        {"2024-03-01 00:00:30", 0, 60, 0, "2024-02-29 23:00:30"},
        {"2024-03-01 00:00:30", 366, 0, 0, "2023-03-01 00:00:30"},
        {"2024-03-01 00:00:30", 1, 1440, 0, "2024-02-28 00:00:30"},
        {"2024-01-01 00:00:00", 0, 0, 1, "2023-12-31 23:59:59"},
        {"2024-03-31 12:00:00", 0, 0, 0, "2024-03-31 12:00:00"},
        // Negative amounts move forward.
        {"2024-03-01 00:00:30", 0, 0, -30, "2024-03-01 00:01:00"},
        {"2024-03-01 00:00:30", 0, -60, 0, "2024-03-01 01:00:30"},
        {"2024-02-28 23:59:59", 0, 0, -1, "2024-02-29 00:00:00"},
        {"2024-02-29 23:00:00", 0, -1440, 0, "2024-03-01 23:00:00"},
        {"2024-12-31 22:00:00", 0, -300, 0, "2025-01-01 03:00:00"},
        {"2024-12-31 22:00:00", -1, 0, 0, "2025-01-01 22:00:00"},
        {"2025-01-01 03:00:00", 0, 300, 0, "2024-12-31 22:00:00"},
    };
    for (const Case& c : cases) {
        CTimeStamp stamp = Stamp(c.start);
        stamp.SubtractTime(c.days, c.minutes, c.seconds);
        EXPECT_EQ(Iso(stamp), c.result) << c.start << " - " << c.days << "d " << c.minutes << "min " << c.seconds << "s";
    }
    // The long form ignores its second, third and fourth arguments.
    CTimeStamp stamp = Stamp("2024-03-01 00:00:30");
    // Only the first and last arguments act here: one day and 30 seconds take 2024-03-01 00:00:30
    // to 2024-02-29 00:00:00.
    stamp.SubtractTime(1, 99, 99, 99, 0, 30);
    EXPECT_EQ(Iso(stamp), "2024-02-29 00:00:00");
}

TEST(TimeStampTest, ClockAndZonesAgreeWithTheTzDatabase)
{
    struct Case {
        const char* zone;
        const char* utc;
    };
    // Each zone is tested just before and at its daylight-saving changes. Kolkata and Chatham have
    // offsets that are not whole hours.
    const Case cases[] = {
        {"Europe/Berlin", "2024-01-14 23:30:00"},    // 00:30 local, a day later: +60
        {"Europe/Berlin", "2024-03-31 00:59:59"},    {"Europe/Berlin", "2024-03-31 01:00:00"},
        {"Europe/Berlin", "2024-10-27 00:59:59"},    {"Europe/Berlin", "2024-10-27 01:00:00"},
        {"America/New_York", "2024-01-15 03:00:00"}, // 22:00 local, a day earlier: -300
        {"America/New_York", "2024-03-10 06:59:59"}, {"America/New_York", "2024-03-10 07:00:00"},
        {"America/New_York", "2024-11-03 05:59:59"}, {"America/New_York", "2024-11-03 06:00:00"},
        {"Asia/Kolkata", "2024-06-30 20:00:00"},     {"Asia/Kolkata", "2024-12-31 18:29:59"},
        {"Pacific/Chatham", "2024-04-06 13:59:59"},  {"Pacific/Chatham", "2024-04-06 14:00:00"},
        {"Pacific/Chatham", "2024-09-28 13:59:59"},  {"Pacific/Chatham", "2024-09-28 14:00:00"},
        {"Pacific/Chatham", "2024-12-31 11:00:00"},
    };
    std::vector<std::string> args;
    for (const Case& c : cases) {
        args.push_back(c.zone);
        args.push_back(c.utc);
    }
    // Each line the oracle prints for a zone and UTC pair holds the Unix seconds, the UTC offset
    // in minutes and the local ISO time, in the same order as the cases.
    const std::vector<std::string> lines = test_support::oracle_lines("dates_zoneinfo.py", args);
    ASSERT_EQ(lines.size(), std::size(cases));

    for (size_t i = 0; i < lines.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.utc);
        const std::vector<std::string> fields = test_support::split_fields(lines[i]);
        ASSERT_EQ(fields.size(), 3u);
        const test_support::ScopedTimeZone zone(c.zone);
        // The virtual clock takes milliseconds, so the oracle's seconds are scaled by 1000.
        const date_test::ScopedVirtualClock clock(std::stoll(fields[0]) * 1000);

        EXPECT_EQ(GetUtcOffsetMinutes(), std::stoi(fields[1]));
        CTimeStamp stamp;
        stamp.SetUtcNow();
        EXPECT_EQ(Iso(stamp), c.utc);
        stamp.SetNow();
        EXPECT_EQ(Iso(stamp), fields[2]);
        CTimeStamp converted = Stamp(c.utc);
        EXPECT_TRUE(converted.UtcToLocal());
        EXPECT_EQ(Iso(converted), fields[2]);
    }
}

TEST(TimeStampTest, UtcToLocalRefusesWhatTheSystemRejects)
{
    CTimeStamp stamp = Stamp("2024-02-29 10:00:00");
    stamp.m_nMonth = 13;
    EXPECT_FALSE(stamp.UtcToLocal());
    // A rejected conversion leaves the fields as they were.
    EXPECT_EQ(stamp.m_nMonth, 13);
    stamp.m_nMonth = -1;
    EXPECT_FALSE(stamp.UtcToLocal());
}

TEST(TimeStampTest, TakesTheLocalFieldsOfACTime)
{
    const test_support::ScopedTimeZone zone("Europe/Berlin");
    CTimeStamp stamp;
    stamp.SetFromTime(CTime(1719784800)); // 2024-06-30 22:00:00 UTC
    EXPECT_EQ(Iso(stamp), "2024-07-01 00:00:00");
    stamp.SetFromTime(CTime(-1)); // before the span CTime covers
    // Per the expected text, an out-of-range CTime leaves the date empty and sets hour, minute and
    // second to -1.
    EXPECT_EQ(Iso(stamp), "0000-00-00 -1:-1:-1");
}

TEST(TimeStampTest, FormatsDateInTheUserFormatAndTime)
{
    // Date format codes 0, 5 and 3 give day.month.year, ISO order and month/day/year, followed by
    // the time as hours and minutes with " Uhr".
    const struct {
        CTimeStamp stamp;
        int date_format;
        const char* text;
    } cases[] = {
        {{}, 0, " 00:00 Uhr"}, // no date; the time of an empty stamp is midnight
        {Stamp("2025-03-14 09:05:07"), 0, "14.03.2025 09:05 Uhr"},
        {Stamp("2025-03-14 09:05:07"), 5, "2025-03-14 09:05 Uhr"},
        {Stamp("2025-03-14 09:05:07"), 3, "03/14/2025 09:05 Uhr"},
    };
    for (const auto& c : cases) {
        const date_test::ScopedDateFormatCode code(c.date_format);
        EXPECT_STREQ(c.stamp.Format(), c.text) << c.text;
    }

    CTimeStamp invalid = Stamp("2025-03-14 09:05:07");
    invalid.m_nHour = 24;
    // An invalid time drops the time part but keeps the space after the date. An invalid date
    // leaves only the space before the time.
    EXPECT_STREQ(invalid.Format(), "14.03.2025 ");
    invalid.m_nHour = 9;
    invalid.m_nMinute = 60;
    EXPECT_STREQ(invalid.Format(), "14.03.2025 ");
    invalid.m_nMinute = 5;
    invalid.m_nMonth = 13;
    EXPECT_STREQ(invalid.Format(), " 09:05 Uhr");
}

} // namespace time_stamp_test
} // namespace
