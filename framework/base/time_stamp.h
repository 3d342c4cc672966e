#pragma once

#include "framework/base/date_value.h"
#include "framework/base/uni_array.h"
#include "platform/mfc/mfc.h"

/// Date and time to the second. Day 0 means an empty stamp.
class CTimeStamp {
public:
    CTimeStamp() = default;

    /// All six fields 0: the empty stamp.
    void Clear();
    /// The current local date and time.
    void SetNow();
    /// The current date and time in UTC, read from the clock as UTC.
    void SetUtcNow();
    /// The local date and time of `t`; date 0 and time -1:-1:-1 when `t` cannot be converted.
    void SetFromTime(const CTime& t);
    /// Unpacks day | month << 8 | year << 16 and hour | minute << 8 | second << 16; a 0 word
    /// leaves its half 0.
    void SetPacked(DWORD date, DWORD time);

    /// TRUE for the empty stamp; otherwise year 1600..3000, month 1..12, day 1..31, hour 0..23,
    /// minute and second 0..59.
    BOOL IsValid() const;
    /// Copies `s`, then clears when the copy is not valid.
    CTimeStamp& Assign(const CTimeStamp& s);

    bool operator==(const CTimeStamp& other) const;
    bool operator!=(const CTimeStamp& other) const { return !(*this == other); }
    bool operator<(const CTimeStamp& other) const;
    bool operator>(const CTimeStamp& other) const { return other < *this; }
    bool operator<=(const CTimeStamp& other) const { return !(other < *this); }
    bool operator>=(const CTimeStamp& other) const { return !(*this < other); }

    /// "yyyy-mm-dd hh:mm:ss".
    CString FormatIso() const;
    /// The date in the user's date format, a blank and the time as CTimeValue shows it; an
    /// invalid date or time gives an empty text in its place.
    CString Format() const;
    /// Reads "yyyy-mm-dd" (time 0), "yyyy-mm-dd hh:mm" or "yyyy-mm-dd hh:mm:ss..." at fixed
    /// positions; an invalid result clears. Other lengths below 19 leave the stamp unchanged.
    void ParseIsoFixed(const char* text);
    /// Reads "y-m-d[ h[:m[:s]]]" split at its separators; an invalid or empty text clears.
    void ParseIso(const CString& text);

    /// The date part; no date when it is not a valid date.
    CDateValue GetDate() const;
    /// The stamp packed into 32 bits so that keys compare (unsigned) like the stamps from 2000
    /// until April 2085: months since January 2000 in the top 10 bits, then day, hour, minute,
    /// second.
    DWORD PackedKey() const;

    /// Moves the stamp back by days, minutes and seconds; negative amounts move it forward.
    /// Seconds and minutes carry into hours, hours into days.
    void SubtractTime(int days, int minutes, int seconds);
    /// The same; the second, third and fourth arguments are not used.
    void SubtractTime(int days, int, int, int, int minutes, int seconds);

    /// Converts a stamp taken as UTC into local time; FALSE (unchanged) when the system rejects
    /// it.
    BOOL UtcToLocal();

    int m_nDay = 0;
    int m_nMonth = 0;
    int m_nYear = 0;
    int m_nHour = 0;
    int m_nMinute = 0;
    int m_nSecond = 0;

private:
    void SetFromSystemTime(const SYSTEMTIME& time);
};

/// The framework's owning array of time stamps.
using TimeStampArray = Uni::BasicClassArrayT<CTimeStamp>;

/// Local time minus UTC in minutes, at the moment of the call.
int GetUtcOffsetMinutes();
