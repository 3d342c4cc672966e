/*
 * Turns cell texts into sort keys. Text keys are lower-cased and transliterated, and integer keys
 * are built from the digits. Date, time and day-of-year keys come from parsed values, with a fixed
 * fallback key when a cell does not parse.
 */
#include "framework/controls/list_sort_keys.h"

#include <algorithm>

#include "framework/base/date_value.h"
#include "framework/base/text_forms.h"
#include "framework/base/time_value.h"

namespace {

constexpr int k_nFirstKeyedYear = 1800;
constexpr int k_nYearSpan = 999;

/// The day of a parsed date, a day beyond the 28th limited once more: February has 29 days in
/// every fourth year, with no century exception.
int LimitedDay(const CDateValue& date)
{
    const int nDay = date.GetClampedDay();
    if (nDay <= 28 || date.m_nMonth != 2)
        return nDay;
    // A clamped day 30 in February 2023 gives 28, and in 2024 gives 29. February 1900 also gives
    // 29.
    return std::min(nDay, date.m_nYear % 4 == 0 ? 29 : 28);
}

/// The cell read as a date; false when it holds none.
bool ParseCellDate(const CString& strCell, CDateValue& date)
{
    return date.Parse(strCell) && LimitedDay(date) >= 1;
}

} // namespace

int CompareSortTexts(const char* pszA, const char* pszB)
{
    return _mbscmp(reinterpret_cast<const unsigned char*>(pszA), reinterpret_cast<const unsigned char*>(pszB));
}

CString MakeTextSortKey(const CString& strCell)
{
    CString strKey = strCell;
    CharLowerA(strKey.GetBuffer());
    strKey.ReleaseBuffer();
    TransliterateAccents(strKey);
    return strKey;
}

int MakeIntegerSortKey(const CString& strCell)
{
    CString strDigits;
    for (int i = 0; i < strCell.GetLength(); ++i) {
        const char ch = strCell[i];
        // A "-" is kept wherever it stands, so "12-3" keeps "12-3"; atoi stops at the second sign
        // and gives 12.
        if ((ch >= '0' && ch <= '9') || ch == '-')
            strDigits += ch;
    }
    return atoi(strDigits);
}

DWORD MakeDateSortKey(const CString& strCell)
{
    CDateValue date;
    if (!ParseCellDate(strCell, date))
        return 0;
    // 5 March 2024 gives 20240305. The 64-bit product and the negative check keep out-of-range
    // years from wrapping a DWORD.
    const long long llKey = (static_cast<long long>(date.m_nYear) * 100 + date.m_nMonth) * 100 + LimitedDay(date);
    return llKey < 0 ? 0 : static_cast<DWORD>(llKey);
}

int MakeTimeIndexKey(const CString& strCell)
{
    CTimeValue time;
    if (!time.Parse(strCell))
        return 0;
    // 9:30 gives 930 here, and 570 in MakeTimeValueKey.
    return std::max(time.m_nHour * 100 + time.m_nMinute, 0);
}

int MakeTimeValueKey(const CString& strCell)
{
    CTimeValue time;
    if (!time.Parse(strCell) || time.m_nHour < 0)
        return -1;
    return time.m_nHour * 60 + time.m_nMinute;
}

int MakeDayOfYearKey(const CString& strCell)
{
    CDateValue date;
    if (!ParseCellDate(strCell, date))
        return 0;
    // 1750 counts as year 0 and 2900 as 999, so the year never reaches the day digits: 5 March
    // 2024 gives 305224.
    const int nYear = std::clamp(date.m_nYear - k_nFirstKeyedYear, 0, k_nYearSpan);
    return std::max(date.m_nMonth * 100000 + LimitedDay(date) * 1000 + nYear, 0);
}
