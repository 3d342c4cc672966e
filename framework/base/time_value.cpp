/*
 * Holds a time of day, with hour -1 meaning no time. Parse turns several written forms into the
 * hour and minute that Set checks, and Format renders them through a translated resource string.
 */
#include "framework/base/time_value.h"

#include "framework/base/string_split.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"

BOOL CTimeValue::Set(int hour, int minute)
{
    // -1:00 is the one out-of-range pair accepted; on any rejection both fields stay as they were.
    const bool bNoTime = hour == -1 && minute == 0;
    if (!bNoTime && (hour < 0 || hour > 23 || minute < 0 || minute > 59))
        return FALSE;
    m_nHour = hour;
    m_nMinute = minute;
    return TRUE;
}

void CTimeValue::SetNow()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    m_nHour = now.wHour;
    m_nMinute = now.wMinute;
}

bool CTimeValue::operator<(const CTimeValue& other) const
{
    if (m_nHour != other.m_nHour)
        return m_nHour < other.m_nHour;
    return m_nMinute < other.m_nMinute;
}

BOOL CTimeValue::Parse(const CString& text)
{
    if (text.IsEmpty())
        return Set(-1, 0);
    // A colon wins when both separators appear.
    const char* pszSeparator = text.Find(':') >= 0 ? ":" : text.Find('.') >= 0 ? "." : nullptr;
    if (pszSeparator == nullptr) {
        const int nLength = text.GetLength();
        // "930" gives 9:30 and "1745" gives 17:45. Other lengths are an hour alone, so "9" gives
        // 9:00 and "12345" fails the range check.
        if (nLength == 3 || nLength == 4)
            return Set(atoi(text.Left(nLength - 2)), atoi(text.Right(2)));
        return Set(atoi(text), 0);
    }
    const CStringSplit parts(text, pszSeparator);
    // A missing minute reads as 0, so "8:" gives 8:00.
    return Set(atoi(parts.GetAt(0)), atoi(parts.GetAt(1)));
}

CString CTimeValue::Format() const
{
    CString text;
    if (m_nHour != -1)
        FormatResourceString(text, IDS_TIME_OF_DAY, m_nHour, m_nMinute);
    return text;
}
