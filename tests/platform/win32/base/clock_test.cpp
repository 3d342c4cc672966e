/*
 * Tests the win32 clock layer. A virtual clock, set and advanced by the tests, has a 32-bit
 * millisecond tick count and a wall time in milliseconds since 1970; the tests also switch back to
 * the real clock and check UTC-to-local conversion against a Python zoneinfo oracle. ClockTest's
 * TearDown restores the real clock after each test, so a virtual clock never carries into the next
 * one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/base/clock.h"
#include "platform/win32/base/errors.h"
#include "tests/support/environment.h"
#include "tests/support/oracle.h"

namespace {
namespace clock_test {
namespace {

class ClockTest : public testing::Test {
protected:
    void TearDown() override { platform::base::use_real_clock(); }
};

// Prints every field, weekday included, so one string comparison checks them all and shows a
// readable difference on failure.
std::string describe(const SYSTEMTIME& t)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u weekday %u", t.wYear, t.wMonth,
                  t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
    return text;
}

SYSTEMTIME system_time(int year, int month, int day, int hour, int minute, int second, int ms)
{
    // wDayOfWeek stays 0; callers that compare weekdays set it themselves.
    SYSTEMTIME t{};
    t.wYear = WORD(year);
    t.wMonth = WORD(month);
    t.wDay = WORD(day);
    t.wHour = WORD(hour);
    t.wMinute = WORD(minute);
    t.wSecond = WORD(second);
    t.wMilliseconds = WORD(ms);
    return t;
}

TEST_F(ClockTest, VirtualTickWrapsAndSleepAdvancesBothClocks)
{
    // Starts the tick count 256 ms below the 32-bit limit, with a wall time of 1,000,000 ms.
    platform::base::use_virtual_clock(0xFFFFFF00, 1'000'000);
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);

    // Sleep advances the virtual clock without waiting: 0xFFFFFF00 + 0x180 = 0x100000080 wraps to
    // 0x80, and wall time becomes 1,000,384 ms.
    Sleep(0x180);
    EXPECT_EQ(GetTickCount(), 0x80u);
    EXPECT_EQ(platform::base::wall_time_ms(), 1'000'000 + 0x180);

    // Advancing moves both clocks: 0x80 + 0x20 = 0xA0 ticks and 1,000,416 ms of wall time.
    platform::base::advance_virtual_clock(0x20);
    EXPECT_EQ(GetTickCount(), 0xA0u);
    EXPECT_EQ(platform::base::wall_time_ms(), 1'000'000 + 0x1A0);

    Sleep(0);
    EXPECT_EQ(GetTickCount(), 0xA0u);

    // Setting the wall time leaves the tick count alone. -1500 ms is 1.5 s before 1970, which is
    // 58.500 s into the last minute of 1969, a Wednesday (weekday 3).
    platform::base::set_virtual_wall_time(-1500);
    EXPECT_EQ(GetTickCount(), 0xA0u);
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    EXPECT_EQ(describe(utc), "1969-12-31 23:59:58.500 weekday 3");
}

TEST_F(ClockTest, RealSleepLetsTheTickCountRunOn)
{
    // Entering the virtual clock and then leaving it must give the real clock back, so this Sleep
    // actually waits.
    platform::base::use_virtual_clock(5, 0);
    platform::base::use_real_clock();
    const DWORD before = GetTickCount();
    Sleep(20);
    // Whole milliseconds of a clock that moved at least 20 ms differ by at least 20.
    EXPECT_GE(DWORD(GetTickCount() - before), 20u);
}

// Local times around every offset change of these zones and years, as Python's zoneinfo computes
// them: old and new rules, half-hour and 45-minute offsets, a half-hour daylight shift, dates
// before 1970 and after 2038.
TEST_F(ClockTest, LocalTimeMatchesZoneinfo)
{
    // Each oracle line holds the zone, seconds since 1970, and the local year, month, day, hour,
    // minute, second and weekday.
    const std::string oracle = test_support::oracle_output(
        "local_time.py",
        {"Europe/Berlin:1960,1980,1995,1996,2024,2040,2100", "America/New_York:1960,2006,2007,2024,2100",
         "Australia/Lord_Howe:2024", "Asia/Kolkata:1960,2024", "Pacific/Chatham:2024,2060",
         "America/Sao_Paulo:2018,2019", "Europe/Dublin:2024"});

    struct Expected {
        long long seconds;
        SYSTEMTIME local;
    };
    std::map<std::string, std::vector<Expected>> by_zone;
    std::istringstream lines(oracle);
    std::string zone;
    long long seconds = 0;
    int year, month, day, hour, minute, second, weekday;
    while (lines >> zone >> seconds >> year >> month >> day >> hour >> minute >> second >> weekday) {
        // 250 ms is added on both sides so that milliseconds must pass through the conversion
        // unchanged.
        SYSTEMTIME local = system_time(year, month, day, hour, minute, second, 250);
        local.wDayOfWeek = WORD(weekday);
        by_zone[zone].push_back({seconds, local});
    }
    // One entry per zone named above; a missing zone means the oracle printed no lines for it.
    ASSERT_EQ(by_zone.size(), 7u);

    for (const auto& [name, cases] : by_zone) {
        test_support::ScopedTimeZone time_zone(name.c_str());
        for (const Expected& expected : cases) {
            SCOPED_TRACE(name + " " + std::to_string(expected.seconds));
            const time_t instant = time_t(expected.seconds);
            tm fields{};
            // gmtime_r splits the instant into UTC fields, giving the input of the conversion and
            // the expected GetSystemTime result.
            gmtime_r(&instant, &fields);
            const SYSTEMTIME utc = system_time(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                                               fields.tm_hour, fields.tm_min, fields.tm_sec, 250);

            SYSTEMTIME converted{};
            ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &converted));
            EXPECT_EQ(describe(converted), describe(expected.local));

            // The same instant as virtual wall time: seconds * 1000 + 250 ms, so GetLocalTime must
            // match the oracle too.
            platform::base::use_virtual_clock(0, expected.seconds * 1000 + 250);
            SYSTEMTIME now{};
            GetLocalTime(&now);
            EXPECT_EQ(describe(now), describe(expected.local));
            GetSystemTime(&now);
            // GetSystemTime fills in the weekday, which system_time leaves at 0, so the expected
            // value takes it from tm_wday.
            SYSTEMTIME utc_with_weekday = utc;
            utc_with_weekday.wDayOfWeek = WORD(fields.tm_wday);
            EXPECT_EQ(describe(now), describe(utc_with_weekday));
        }
    }
}

TEST_F(ClockTest, ConversionRefusesBadTimesAndForeignZones)
{
    // Feb 29 of a year that is not a leap year, months 13 and 0, April 31, hour 24, minute 60,
    // second 60, 1000 ms, year 1600, and Feb 29 of 2100, which is no leap year.
    const SYSTEMTIME bad[] = {
        system_time(2023, 2, 29, 0, 0, 0, 0), system_time(2024, 13, 1, 0, 0, 0, 0),
        system_time(2024, 0, 1, 0, 0, 0, 0),  system_time(2024, 4, 31, 0, 0, 0, 0),
        system_time(2024, 1, 1, 24, 0, 0, 0), system_time(2024, 1, 1, 0, 60, 0, 0),
        system_time(2024, 1, 1, 0, 0, 60, 0), system_time(2024, 1, 1, 0, 0, 0, 1000),
        system_time(1600, 12, 31, 0, 0, 0, 0), system_time(2100, 2, 29, 0, 0, 0, 0),
    };
    for (const SYSTEMTIME& utc : bad) {
        SCOPED_TRACE(describe(utc));
        SYSTEMTIME local{};
        // Clearing the error first shows that the failing call itself set it.
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }

    // 2000 is a leap year, being divisible by 400, and this is its last millisecond of Feb 29.
    const SYSTEMTIME leap_day = system_time(2000, 2, 29, 23, 59, 59, 999);
    SYSTEMTIME local{};
    EXPECT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &leap_day, &local));
    TIME_ZONE_INFORMATION zone{};
    // Only a null zone, the current one, is accepted; any explicit zone information fails with
    // ERROR_NOT_SUPPORTED.
    EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(&zone, &leap_day, &local));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

} // namespace

} // namespace clock_test
} // namespace
