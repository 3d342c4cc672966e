#pragma once

// CTime: a point in time as seconds since 1970 (UTC), shown in the local time zone. The span it
// represents is Windows': 1 January 1970 00:00:00 UTC to 31 December 3000 23:59:59 UTC.

#include <ctime>

#include "platform/win32/base/types.h"

static_assert(sizeof(time_t) == 8, "CTime needs a 64-bit time_t");

class CTime {
public:
    CTime() noexcept = default;
    CTime(time_t time) noexcept : m_time(time) {}
    /// A local time. nDST is 1 for daylight-saving time, 0 for standard time and -1 to let the
    /// rules of the date decide. Throws CInvalidArgException* for a field out of its range (year
    /// 1970..3000, month 1..12, day 1..31, hour 0..23, minute and second 0..59) or a time outside
    /// the span; a day beyond the month's end runs into the next month.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);

    /// Now, from the layer's clock.
    static CTime GetCurrentTime();

    time_t GetTime() const noexcept { return m_time; }

    // The local fields; 0 when the time lies outside the span.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    /// 1 for Sunday to 7 for Saturday.
    int GetDayOfWeek() const;

    /// The local or UTC fields into *ptm, or null when the time lies outside the span. A null
    /// ptm throws CInvalidArgException*.
    struct tm* GetLocalTm(struct tm* ptm) const;
    struct tm* GetGmtTm(struct tm* ptm) const;

    bool operator==(CTime other) const noexcept { return m_time == other.m_time; }
    bool operator!=(CTime other) const noexcept { return m_time != other.m_time; }
    bool operator<(CTime other) const noexcept { return m_time < other.m_time; }
    bool operator>(CTime other) const noexcept { return m_time > other.m_time; }
    bool operator<=(CTime other) const noexcept { return m_time <= other.m_time; }
    bool operator>=(CTime other) const noexcept { return m_time >= other.m_time; }

private:
    time_t m_time = 0;
};
