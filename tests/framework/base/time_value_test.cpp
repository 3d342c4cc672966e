/*
 * Tests CTimeValue, an hour and a minute in which hour -1 means no time. The tests cover parsing
 * typed forms, Set's range checks, ordering, reading a virtual clock, and formatting through the
 * language table, so that a loaded translation changes the output.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/base/time_value.h"
#include "framework/base/ui_language.h"
#include "tests/framework/base/date_test_support.h"
#include "tests/support/temp_dir.h"

namespace {
namespace time_value_test {
namespace {

// Prints "none" for the no-time state and otherwise prints hour and minute without padding, so
// 9:05 reads "9:5".
std::string Text(const CTimeValue& time)
{
    if (time.m_nHour == -1)
        return "none";
    return std::to_string(time.m_nHour) + ":" + std::to_string(time.m_nMinute);
}

} // namespace

TEST(TimeValueTest, ReadsHoursAndMinutesInEveryTypedForm)
{
    struct Case {
        const char* text;
        BOOL ok;
        const char* time; // starting from 8:15; unchanged when reading fails
    };
    // Three or four digits split into hour and the last two as minutes ("930" is 9:30), one number
    // alone is an hour, and "." works like ":". Empty text and "-1:00" succeed as no time, and
    // every failed parse keeps 8:15.
    const Case cases[] = {
        {"930", TRUE, "9:30"},
        {"0930", TRUE, "9:30"},
        {"9.5", TRUE, "9:5"},
        {"9:05", TRUE, "9:5"},
        {"23:59", TRUE, "23:59"},
        {"7", TRUE, "7:0"},
        {"12345", FALSE, "8:15"}, // the hour 12345
        {"", TRUE, "none"},
        {"-1:00", TRUE, "none"},
        {"24:00", FALSE, "8:15"},
        {"12:60", FALSE, "8:15"},
        {"-1:30", FALSE, "8:15"},
        {"960", FALSE, "8:15"},
    };
    for (const Case& c : cases) {
        CTimeValue time;
        ASSERT_TRUE(time.Set(8, 15));
        EXPECT_EQ(time.Parse(c.text), c.ok) << c.text;
        EXPECT_EQ(Text(time), c.time) << c.text;
    }
}

TEST(TimeValueTest, SetAcceptsOnlyATimeOfDayOrNoTime)
{
    CTimeValue time;
    EXPECT_TRUE(time.Set(-1, 0));
    EXPECT_FALSE(time.Set(-1, 5));
    EXPECT_FALSE(time.Set(0, -1));
    EXPECT_TRUE(time.Set(0, 0));
    EXPECT_EQ(Text(time), "0:0");
}

TEST(TimeValueTest, OrdersByHourThenMinuteAndReadsTheClock)
{
    CTimeValue early, late;
    early.Set(9, 59);
    late.Set(10, 0);
    EXPECT_TRUE(early < late);
    EXPECT_TRUE(late > early);
    EXPECT_FALSE(late < early);

    // 1742032800 seconds is a whole hour, 10:00 UTC, and adding 17 minutes in milliseconds gives
    // the expected 10:17.
    const date_test::ScopedVirtualClock clock(1742032800LL * 1000 + 17 * 60 * 1000); // 10:17 UTC
    CTimeValue now;
    now.SetNow();
    EXPECT_EQ(Text(now), "10:17");
}

TEST(TimeValueTest, FormatsTheTimeThroughTheTranslatedResourceString)
{
    const struct {
        int hour;
        int minute;
        const char* text;
    } cases[] = {{9, 5, "09:05 Uhr"}, {0, 0, "00:00 Uhr"}, {23, 59, "23:59 Uhr"}, {-1, 0, ""}};
    for (const auto& c : cases) {
        CTimeValue time;
        ASSERT_TRUE(time.Set(c.hour, c.minute));
        EXPECT_STREQ(time.Format(), c.text) << c.hour << ":" << c.minute;
    }

    test_support::TempDir dir;
    // Only lang_text_nl.ini is written here, yet loading is given the lang_text_de.ini path in the
    // same folder and must succeed. A tab separates the item's columns.
    dir.write("lang_text_nl.ini", "item=%02d:%02d Uhr\t%02d.%02d uur\n");
    SetCurrentLanguage(1);
    EXPECT_TRUE(LoadLanguageFile(GetLanguageTable(), dir.file("lang_text_de.ini").c_str()));
    CTimeValue time;
    time.Set(7, 30);
    // With language 1 current the format comes from the second column, "%02d.%02d uur". Switching
    // back to language 0 restores the first column.
    EXPECT_STREQ(time.Format(), "07.30 uur");
    SetCurrentLanguage(0);
    EXPECT_STREQ(time.Format(), "07:30 Uhr");
}

} // namespace time_value_test
} // namespace
