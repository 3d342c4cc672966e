/*
 * Checks CTime. Local fields are turned into seconds and back in a chosen zone, compared with the
 * local_fields.py oracle, which uses Python's zoneinfo. Other tests cover fields that are refused
 * with CInvalidArgException, the ends of the span past which no fields come back, the current time
 * taken from the layer's virtual clock, and comparisons. ScopedTimeZone sets the zone for the
 * scope of each case, and the oracle answers all cases in one run, in the same order as the table.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/mfc/exception.h"
#include "platform/mfc/time.h"
#include "platform/win32/base/clock.h"
#include "tests/support/environment.h"
#include "tests/support/oracle.h"

namespace {
namespace time_test {
namespace {

// One local time in a named zone, as given to CTime's field constructor.
struct LocalCase {
    const char* zone;
    int year, month, day, hour, minute, second;
    int dst; ///< nDST of the constructor; -1 and 1 pick the earlier of two times, 0 the later
};

// Fields are separated by spaces, with the day of the week last. For a time outside the span every
// getter gives 0, as a later test expects.
std::string local_fields(const CTime& time)
{
    std::ostringstream text;
    text << time.GetYear() << ' ' << time.GetMonth() << ' ' << time.GetDay() << ' ' << time.GetHour()
         << ' ' << time.GetMinute() << ' ' << time.GetSecond() << ' ' << time.GetDayOfWeek();
    return text.str();
}

// Local times to seconds and back, against Python's zoneinfo: ordinary times, both readings of
// an hour that occurs twice, an hour that does not occur, a 30-minute daylight shift, and the
// two ends of the span.
TEST(CTime, RoundTripMatchesZoneinfo)
{
    // The pairs with dst 1 and 0 read the same repeated hour both ways. Berlin's 2024-03-31 02:30
    // does not occur, and the last case is the last second of the span in UTC.
    const LocalCase cases[] = {
        {"Europe/Berlin", 2024, 7, 15, 12, 30, 45, -1},
        {"Europe/Berlin", 2024, 1, 1, 0, 0, 0, -1},
        {"Europe/Berlin", 2024, 2, 29, 23, 59, 59, -1},
        {"Europe/Berlin", 2024, 10, 27, 2, 30, 0, 1},
        {"Europe/Berlin", 2024, 10, 27, 2, 30, 0, 0},
        {"Europe/Berlin", 2024, 3, 31, 2, 30, 0, -1},
        {"America/New_York", 2024, 11, 3, 1, 30, 0, 1},
        {"America/New_York", 2024, 11, 3, 1, 30, 0, 0},
        {"Australia/Lord_Howe", 2024, 4, 7, 1, 45, 0, 1},
        {"Australia/Lord_Howe", 2024, 4, 7, 1, 45, 0, 0},
        {"Pacific/Chatham", 2024, 7, 1, 12, 0, 0, -1},
        {"Europe/Berlin", 2090, 8, 1, 6, 0, 0, -1},
        {"UTC", 1970, 1, 1, 0, 0, 0, -1},
        {"Asia/Tokyo", 1970, 1, 1, 9, 0, 0, -1},
        {"UTC", 3000, 12, 31, 23, 59, 59, -1},
    };
    std::vector<std::string> arguments;
    for (const LocalCase& c : cases) {
        std::ostringstream argument;
        argument << c.zone << ',' << c.year << ',' << c.month << ',' << c.day << ',' << c.hour << ','
                 << c.minute << ',' << c.second << ',' << (c.dst == 0 ? 1 : 0);
        arguments.push_back(argument.str());
    }
    // The oracle gives one line per case: the seconds, then the local fields.
    std::istringstream lines(test_support::oracle_output("local_fields.py", arguments));
    for (const LocalCase& c : cases) {
        // The pointer difference is the case's index, which picks its argument line for the trace.
        SCOPED_TRACE(arguments[size_t(&c - cases)]);
        time_t seconds = 0;
        std::string fields;
        lines >> seconds;
        // getline takes the rest of the line, including its leading space, which is why the
        // comparison adds " ".
        std::getline(lines, fields);
        // The zone is set only for this case and before the constructor reads local fields.
        test_support::ScopedTimeZone zone(c.zone);
        const CTime time(c.year, c.month, c.day, c.hour, c.minute, c.second, c.dst);
        EXPECT_EQ(time.GetTime(), seconds);
        // Converting the oracle's seconds back must give the same local fields in the same zone.
        EXPECT_EQ(" " + local_fields(CTime(seconds)), fields);
    }
}

// Returns true only for a CInvalidArgException. Any other exception leaves the helper, and the
// test fails.
bool throws_invalid_argument(const LocalCase& c)
{
    test_support::ScopedTimeZone zone(c.zone);
    try {
        CTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.dst);
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

TEST(CTime, UnrepresentableLocalTimesThrow)
{
    // Refused: times before the epoch in UTC or in Berlin, times past the last second of the span
    // in New York and UTC, and month, day, hour, minute or second out of range.
    const LocalCase refused[] = {
        {"UTC", 1969, 12, 31, 23, 59, 59, -1},       {"Europe/Berlin", 1970, 1, 1, 0, 30, 0, -1},
        {"America/New_York", 3000, 12, 31, 23, 0, 0, -1}, {"UTC", 3001, 1, 1, 0, 0, 0, -1},
        {"UTC", 2024, 0, 1, 0, 0, 0, -1},            {"UTC", 2024, 13, 1, 0, 0, 0, -1},
        {"UTC", 2024, 1, 0, 0, 0, 0, -1},            {"UTC", 2024, 1, 32, 0, 0, 0, -1},
        {"UTC", 2024, 1, 1, 24, 0, 0, -1},           {"UTC", 2024, 1, 1, -1, 0, 0, -1},
        {"UTC", 2024, 1, 1, 0, 60, 0, -1},           {"UTC", 2024, 1, 1, 0, 0, 60, -1},
    };
    for (const LocalCase& c : refused) {
        EXPECT_TRUE(throws_invalid_argument(c)) << c.zone << ' ' << c.year << '-' << c.month << '-'
                                                << c.day << ' ' << c.hour << ':' << c.minute << ':'
                                                << c.second;
    }

    // A day past the month's end runs on into the next month.
    test_support::ScopedTimeZone zone("Europe/Berlin");
    EXPECT_EQ(CTime(2023, 2, 30, 10, 0, 0), CTime(2023, 3, 2, 10, 0, 0));
}

TEST(CTime, OutsideTheSpanThereAreNoFields)
{
    // -1 is one second before the epoch, and 32535216000 is one second past the last second of the
    // span.
    for (time_t seconds : {time_t(-1), time_t(32535216000)}) {
        const CTime time(seconds);
        struct tm fields {};
        EXPECT_EQ(time.GetLocalTm(&fields), nullptr) << seconds;
        EXPECT_EQ(time.GetGmtTm(&fields), nullptr) << seconds;
        // Outside the span every field getter gives 0.
        EXPECT_EQ(local_fields(time), "0 0 0 0 0 0 0");
    }

    test_support::ScopedTimeZone zone("Asia/Kolkata");
    struct tm fields {};
    // The last second of the span is in year 3000 in UTC, but in Kolkata its local fields fall in
    // 3001 at 05:29. That shows local fields are given for any second inside the span.
    const CTime last(32535215999);
    ASSERT_EQ(last.GetGmtTm(&fields), &fields);
    EXPECT_EQ(fields.tm_year + 1900, 3000);
    EXPECT_EQ(fields.tm_hour, 23);
    ASSERT_EQ(last.GetLocalTm(&fields), &fields);
    EXPECT_EQ(fields.tm_year + 1900, 3001);
    EXPECT_EQ(fields.tm_hour, 5);
    EXPECT_EQ(fields.tm_min, 29);

    bool thrown = false;
    try {
        // A null pointer for the fields throws rather than returning nullptr.
        last.GetLocalTm(nullptr);
    } catch (CInvalidArgException* e) {
        e->Delete();
        thrown = true;
    }
    EXPECT_TRUE(thrown);
}

TEST(CTime, CurrentTimeFromTheLayerClock)
{
    platform::base::use_virtual_clock(0, 1'700'000'000'999);
    // The expected value drops the last three digits of the clock's wall time, so GetCurrentTime
    // truncates it to whole seconds.
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1'700'000'000);
    platform::base::set_virtual_wall_time(-1);
    // A negative wall time is not clamped.
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), -1);
    // The real clock is restored so later tests do not see the virtual one.
    platform::base::use_real_clock();

    const CTime early(100), late(200);
    EXPECT_TRUE(early < late && late > early && early <= late && late >= early && early != late);
    EXPECT_TRUE(early == CTime(100) && early <= CTime(100) && early >= CTime(100));
}

} // namespace

} // namespace time_test
} // namespace
