#pragma once

#include "platform/mfc/mfc.h"

/// A calendar date: day, month, year; all three 0 means no date. The stored day may exceed the
/// length of its month (arithmetic and the yyyymmdd constructor do not clamp), so every reader of
/// the day goes through GetClampedDay. Leap years follow the Gregorian rule.
class CDateValue {
public:
    CDateValue() = default;
    /// A value above 10000000 with month and year 0 is read as yyyymmdd without checks;
    /// anything else goes through Set.
    explicit CDateValue(int a, int month = 0, int year = 0);

    /// Stores the date; a day beyond the month's end is cut to it, a year below 100 is taken as
    /// 2000 + year up to 50 and 1900 + year above. FALSE (unchanged) for a day outside 1..31, a
    /// month outside 1..12 or a year outside 0..2100.
    BOOL Set(int day, int month, int year);
    /// Stores the three values when day is 1..32, month 1..12 and year 1..2999, else no date.
    void SetChecked(int day, int month, int year);

    /// The day limited to the length of its month; unlimited for a month outside 1..12.
    int GetClampedDay() const;
    CDateValue ClampedCopy() const;

    /// Today's local date; returns the year.
    int SetToday();

    /// Adds n days (n may be negative) across month and year ends. No date stays no date.
    CDateValue& AddDays(int n);
    /// Moves back by years and months (the day kept), then by days, cutting the day to the
    /// month's end. No date stays no date.
    void Subtract(int days, int months, int years);
    /// Days from `earlier` to this date; negative when `earlier` is in fact later.
    int DaysSince(const CDateValue& earlier) const;
    /// Whole months between the two dates, in either order.
    int MonthsBetween(const CDateValue& other) const;

    bool operator==(const CDateValue& other) const;
    bool operator!=(const CDateValue& other) const { return !(*this == other); }
    bool operator<(const CDateValue& other) const;
    bool operator>(const CDateValue& other) const { return other < *this; }
    bool operator<=(const CDateValue& other) const { return !(other < *this); }
    bool operator>=(const CDateValue& other) const { return !(*this < other); }

    /// year * 10000 + month * 100 + day; 0 for no date.
    unsigned ToYyyymmdd() const;
    /// year << 9 | month << 5 | day: a key that sorts like the date.
    int PackedKey() const;

    /// The date in the process's date format; empty for no date.
    CString Format() const;
    /// dd.mm.yyyy whatever the date format; empty for no date.
    CString FormatStored() const;

    /// Reads a date typed in the process's date format.
    BOOL Parse(const CString& text);
    /// The reader for the date formats other than day.month.year.
    BOOL ParseAny(const CString& text);
    /// Reads the form that FormatStored writes.
    BOOL ParseStored(const char* text);
    /// yyyymmdd, or yyyy-mm-dd optionally followed by a time, as the online services store
    /// dates; anything else gives no date.
    void ParseCompact(const CString& text);
    /// yyyymmdd (years 1901..2100) or year-month-day split at "-"; anything else gives no date.
    void ParseIso(const CString& text);

    int m_nDay = 0;
    int m_nMonth = 0;
    int m_nYear = 0;

private:
    bool IsNoDate() const { return m_nDay == 0 && m_nMonth == 0 && m_nYear == 0; }
    void Clear() { m_nDay = m_nMonth = m_nYear = 0; }
    // Moves a day that may lie outside its month forward or back until it is inside one.
    void Normalize(long long day);
};
