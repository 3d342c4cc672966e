/*
 * Holds a date and time as six plain int fields, with day 0 marking the empty stamp. Setters fill
 * the fields from the clocks, from CTime, from packed words or from ISO-style text. The parsers
 * clear the stamp and then drop any result IsValid rejects. SubtractTime normalises seconds,
 * minutes and hours itself and hands whole-day moves to CDateValue. The comparisons run field by
 * field from the year down to the second.
 */
#include "framework/base/time_stamp.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <iterator>

#include "framework/base/string_split.h"
#include "framework/base/time_value.h"

namespace {

// Rounds towards negative infinity, unlike built-in division. FloorDiv(-1, 60) is -1, not 0, so a
// second below zero borrows a whole minute.
long long FloorDiv(long long a, long long b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Reads nCount characters from nPos; the caller makes sure the text is that long.
int NumberAt(const char* text, int nPos, int nCount)
{
    return atoi(CString(text + nPos, nCount));
}

} // namespace

void CTimeStamp::Clear()
{
    m_nDay = m_nMonth = m_nYear = m_nHour = m_nMinute = m_nSecond = 0;
}

void CTimeStamp::SetFromSystemTime(const SYSTEMTIME& time)
{
    m_nDay = time.wDay;
    m_nMonth = time.wMonth;
    m_nYear = time.wYear;
    m_nHour = time.wHour;
    m_nMinute = time.wMinute;
    m_nSecond = time.wSecond;
}

void CTimeStamp::SetNow()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    SetFromSystemTime(now);
}

void CTimeStamp::SetUtcNow()
{
    // Read as UTC rather than derived from local time, which is ambiguous around daylight-saving
    // switches.
    SYSTEMTIME now{};
    GetSystemTime(&now);
    SetFromSystemTime(now);
}

void CTimeStamp::SetFromTime(const CTime& t)
{
    struct tm local {};
    // When the time cannot be converted, the date becomes 0, and IsValid accepts that as the empty
    // stamp whatever the time fields hold.
    if (t.GetLocalTm(&local) == nullptr) {
        m_nDay = m_nMonth = m_nYear = 0;
        m_nHour = m_nMinute = m_nSecond = -1;
        return;
    }
    m_nDay = local.tm_mday;
    // tm_mon counts from 0 and tm_year from 1900.
    m_nMonth = local.tm_mon + 1;
    m_nYear = local.tm_year + 1900;
    m_nHour = local.tm_hour;
    m_nMinute = local.tm_min;
    m_nSecond = local.tm_sec;
}

void CTimeStamp::SetPacked(DWORD date, DWORD time)
{
    Clear();
    if (date != 0) {
        m_nDay = int(date & 0xFF);
        m_nMonth = int((date >> 8) & 0xFF);
        m_nYear = int(date >> 16);
    }
    // Example: time 0x001E0A09 unpacks to hour 9, minute 10, second 30.
    if (time != 0) {
        m_nHour = int(time & 0xFF);
        m_nMinute = int((time >> 8) & 0xFF);
        m_nSecond = int(time >> 16);
    }
}

BOOL CTimeStamp::IsValid() const
{
    // Day 0 is the empty stamp and passes without checking the other fields.
    if (m_nDay == 0)
        return TRUE;
    return m_nYear >= 1600 && m_nYear <= 3000 && m_nMonth >= 1 && m_nMonth <= 12 && m_nDay >= 1 && m_nDay <= 31
        && m_nHour >= 0 && m_nHour <= 23 && m_nMinute >= 0 && m_nMinute <= 59 && m_nSecond >= 0 && m_nSecond <= 59;
}

CTimeStamp& CTimeStamp::Assign(const CTimeStamp& s)
{
    *this = s;
    if (!IsValid())
        Clear();
    return *this;
}

bool CTimeStamp::operator==(const CTimeStamp& other) const
{
    return m_nYear == other.m_nYear && m_nMonth == other.m_nMonth && m_nDay == other.m_nDay
        && m_nHour == other.m_nHour && m_nMinute == other.m_nMinute && m_nSecond == other.m_nSecond;
}

bool CTimeStamp::operator<(const CTimeStamp& other) const
{
    // Years are compared first and seconds last. The empty stamp, all zeros, sorts before every
    // stamp with a positive year.
    const int mine[] = {m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, m_nSecond};
    const int theirs[] = {other.m_nYear, other.m_nMonth, other.m_nDay, other.m_nHour, other.m_nMinute, other.m_nSecond};
    return std::lexicographical_compare(std::begin(mine), std::end(mine), std::begin(theirs), std::end(theirs));
}

CString CTimeStamp::FormatIso() const
{
    CString text;
    text.Format("%04d-%02d-%02d %02d:%02d:%02d", m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, m_nSecond);
    return text;
}

CString CTimeStamp::Format() const
{
    CDateValue date;
    date.Set(m_nDay, m_nMonth, m_nYear);
    CTimeValue time;
    // When Set rejects the hour or minute, the value keeps its default hour -1 and formats as
    // empty text.
    time.Set(m_nHour, m_nMinute);
    CString text;
    text.Format("%s %s", date.Format(), time.Format());
    return text;
}

void CTimeStamp::ParseIsoFixed(const char* text)
{
    const size_t nLength = text != nullptr ? std::strlen(text) : 0;
    // The accepted lengths are exactly 10, exactly 16, or 19 and more, and any rest past the
    // seconds is ignored. Other lengths, and null, return before Clear and leave the stamp as it
    // was.
    if (nLength != 10 && nLength != 16 && nLength < 19)
        return;
    Clear();
    m_nYear = NumberAt(text, 0, 4);
    m_nMonth = NumberAt(text, 5, 2);
    m_nDay = NumberAt(text, 8, 2);
    if (nLength >= 16) {
        // With a time present, a year outside 1..2998 clears the stamp before the time is read.
        if (m_nYear < 1 || m_nYear > 2998) {
            Clear();
            return;
        }
        m_nHour = NumberAt(text, 11, 2);
        m_nMinute = NumberAt(text, 14, 2);
        if (nLength >= 19)
            m_nSecond = NumberAt(text, 17, 2);
    }
    if (!IsValid())
        Clear();
}

void CTimeStamp::ParseIso(const CString& text)
{
    Clear();
    if (text.IsEmpty())
        return;
    // Only the first two blank-separated parts are used. A missing minute or second reads as 0,
    // because GetAt gives an empty text past the parts and atoi of that is 0.
    const CStringSplit parts(text, " ");
    const CStringSplit date(parts.GetAt(0), "-");
    if (date.m_nCount != 3)
        return;
    m_nYear = atoi(date.GetAt(0));
    m_nMonth = atoi(date.GetAt(1));
    m_nDay = atoi(date.GetAt(2));
    if (parts.m_nCount > 1) {
        const CStringSplit time(parts.GetAt(1), ":");
        m_nHour = atoi(time.GetAt(0));
        m_nMinute = atoi(time.GetAt(1));
        m_nSecond = atoi(time.GetAt(2));
    }
    if (!IsValid())
        Clear();
}

CDateValue CTimeStamp::GetDate() const
{
    CDateValue date;
    date.Set(m_nDay, m_nMonth, m_nYear);
    return date;
}

DWORD CTimeStamp::PackedKey() const
{
    // Years before 2000 count as 2000, as the peers that share this key do.
    const long long months = static_cast<long long>(m_nMonth) - 1 + std::max(static_cast<long long>(m_nYear) - 2000, 0LL) * 12;
    return DWORD(static_cast<unsigned long long>(months) << 22) | (DWORD(m_nDay) & 31) << 17
        | (DWORD(m_nHour) & 31) << 12 | (DWORD(m_nMinute) & 63) << 6 | (DWORD(m_nSecond) & 63);
}

void CTimeStamp::SubtractTime(int days, int minutes, int seconds)
{
    // Example: 00:00:10 less 70 seconds gives second -60 and minute -1, so hour -1 and a day shift
    // of -1. Normalised, that is 23:59:00 of the previous day.
    long long second = static_cast<long long>(m_nSecond) - seconds;
    long long minute = static_cast<long long>(m_nMinute) - minutes + FloorDiv(second, 60);
    long long hour = m_nHour + FloorDiv(minute, 60);
    const long long dayShift = FloorDiv(hour, 24) - days;
    m_nSecond = int(second - 60 * FloorDiv(second, 60));
    m_nMinute = int(minute - 60 * FloorDiv(minute, 60));
    m_nHour = int(hour - 24 * FloorDiv(hour, 24));
    if (dayShift == 0)
        return;

    CDateValue date;
    date.m_nDay = m_nDay;
    date.m_nMonth = m_nMonth;
    date.m_nYear = m_nYear;
    // The clamp to ±INT_MAX keeps the negation for Subtract from overflowing.
    const int nShift = int(std::clamp(dayShift, static_cast<long long>(-INT_MAX), static_cast<long long>(INT_MAX)));
    if (nShift < 0)
        date.Subtract(-nShift, 0, 0);
    else
        date.AddDays(nShift);
    m_nDay = date.m_nDay;
    m_nMonth = date.m_nMonth;
    m_nYear = date.m_nYear;
}

void CTimeStamp::SubtractTime(int days, int, int, int, int minutes, int seconds)
{
    SubtractTime(days, minutes, seconds);
}

BOOL CTimeStamp::UtcToLocal()
{
    const int fields[] = {m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, m_nSecond};
    // Each field must fit a WORD before the casts below, so a negative or oversized field returns
    // FALSE instead of wrapping.
    for (int nField : fields) {
        if (nField < 0 || nField > 0xFFFF)
            return FALSE;
    }
    SYSTEMTIME utc{};
    utc.wYear = WORD(m_nYear);
    utc.wMonth = WORD(m_nMonth);
    utc.wDay = WORD(m_nDay);
    utc.wHour = WORD(m_nHour);
    utc.wMinute = WORD(m_nMinute);
    utc.wSecond = WORD(m_nSecond);
    SYSTEMTIME local{};
    // A null time zone means the active one. The fields are only set after success, so a failure
    // leaves the stamp unchanged.
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return FALSE;
    SetFromSystemTime(local);
    return TRUE;
}

int GetUtcOffsetMinutes()
{
    const std::time_t now = CTime::GetCurrentTime().GetTime();
    struct tm local {};
    if (localtime_r(&now, &local) == nullptr)
        return 0;
    // tm_gmtoff counts seconds east of UTC, so a zone one hour ahead gives 60; a failed conversion
    // gives 0.
    return int(local.tm_gmtoff / 60);
}
