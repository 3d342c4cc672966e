/*
 * Holds a day, month and year, and does calendar arithmetic, comparison, formatting and parsing of
 * typed and stored texts. Arithmetic maps dates to a day count from 1 January 1970 and back with
 * era formulas over the 400-year Gregorian cycle, so years before 1970 and below zero work the
 * same way. A day past its month's end may be stored; GetClampedDay cuts it wherever dates are
 * compared, formatted or counted. Parsing follows the process date-format code, read on every
 * call.
 */
#include "framework/base/date_value.h"

#include <climits>

#include "framework/base/date_format_code.h"
#include "framework/base/string_split.h"

namespace {

// 400 Gregorian years are exactly this many days: the calendar repeats with this period.
constexpr long long kDaysIn400Years = 146097;
// The length of a month outside 1..12: no limit, so its day is never cut.
constexpr long long kNoMonthLimit = LLONG_MAX;

bool IsLeapYear(long long year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

long long MonthLength(int month, long long year)
{
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return kNoMonthLimit;
    return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

long long FloorDiv(long long a, long long b)
{
    // Division that rounds toward minus infinity: FloorDiv(-1, 12) is -1, whereas -1 / 12 is 0.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Days since 1 January 1970 of a proleptic Gregorian date; a month outside 1..12 counts on into
// the neighbouring years.
long long DayNumber(long long year, long long month, long long day)
{
    // Month 13 of 2024 becomes January 2025, and month 0 becomes December 2023.
    year += FloorDiv(month - 1, 12);
    month -= 12 * FloorDiv(month - 1, 12);
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the end of that year.
    year -= month <= 2;
    const long long era = FloorDiv(year, 400);
    const long long yearOfEra = year - era * 400;
    // Days before month m counted from 1 March, with m = 0 for March: 1 April gives (153 + 2) / 5
    // = 31.
    const long long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The offset makes 1 January 1970 day 0: that date yields 719468 before it is subtracted.
    return era * kDaysIn400Years + dayOfEra - 719468;
}

struct CivilDate {
    long long year;
    int month;
    int day;
};

CivilDate CivilFromDayNumber(long long dayNumber)
{
    const long long shifted = dayNumber + 719468;
    const long long era = FloorDiv(shifted, kDaysIn400Years);
    const long long dayOfEra = shifted - era * kDaysIn400Years;
    // The year within the era; the three correction terms remove the leap days of every 4, 100 and
    // 400 years.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Indices 10 and 11 are January and February, which belong to the next civil year, hence the +
    // (month <= 2) below.
    const long long monthIndex = (5 * dayOfYear + 2) / 153; // 0 is March
    const int day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

SYSTEMTIME Today()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

// The dates a typed text may give: a year that is plausible as typed (four digits in
// 1800..2100, or two digits) with a real day and month.
bool IsPlausible(int day, int month, int year)
{
    // A two-digit year is let through here and widened later by Set.
    return day >= 1 && day <= 31 && month >= 1 && month <= 12
        && ((year >= 1800 && year <= 2100) || (year >= 0 && year <= 99));
}

// The number in part `i`, or `fallback` when that part is missing or was left empty.
int PartOr(const CStringSplit& parts, int i, int fallback)
{
    const CString part = parts.GetAt(i);
    // A part that is present but not a number gives atoi's 0, not the fallback.
    return part.IsEmpty() ? fallback : atoi(part);
}

// yyyy-mm-dd, which every date format accepts.
bool HasIsoShape(const CString& text)
{
    // Only the shape is tested; ParseIso reads the digits.
    return text.GetLength() == 10 && text[4] == '-' && text[7] == '-';
}

int NumberAt(const CString& text, int nPos, int nCount)
{
    return atoi(text.Mid(nPos, nCount));
}

} // namespace

CDateValue::CDateValue(int a, int month, int year)
{
    // An eight-digit yyyymmdd key with zero month and year is taken apart without checks: 20240315
    // gives 15 March 2024.
    if (a > 10000000 && month == 0 && year == 0) {
        m_nYear = a / 10000;
        m_nMonth = (a / 100) % 100;
        m_nDay = a % 100;
        return;
    }
    Set(a, month, year);
}

BOOL CDateValue::Set(int day, int month, int year)
{
    // The unsigned cast turns negative years into huge values, so they are rejected together with
    // years after 2100.
    if (static_cast<unsigned>(year) > 2100)
        return FALSE;
    // Years 0..50 become 2000..2050, and 51..99 become 1951..1999.
    if (year < 100)
        year += year <= 50 ? 2000 : 1900;
    // A day past the month's end is cut rather than rejected: 31 or even 40 with month 2 of 2023
    // becomes 28 February.
    if (month >= 1 && month <= 12 && day > MonthLength(month, year))
        day = int(MonthLength(month, year));
    // A rejected date leaves the stored values unchanged.
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return FALSE;
    m_nDay = day;
    m_nMonth = month;
    m_nYear = year;
    return TRUE;
}

void CDateValue::SetChecked(int day, int month, int year)
{
    // Days up to 32 are stored as given and clamped only on reading; anything else outside these
    // ranges clears the date.
    if (day >= 1 && day <= 32 && month >= 1 && month <= 12 && year >= 1 && year <= 2999) {
        m_nDay = day;
        m_nMonth = month;
        m_nYear = year;
    } else {
        Clear();
    }
}

int CDateValue::GetClampedDay() const
{
    // For a month outside 1..12 the limit is LLONG_MAX, so the stored day is returned unchanged.
    const long long nLength = MonthLength(m_nMonth, m_nYear);
    return m_nDay > nLength ? int(nLength) : m_nDay;
}

CDateValue CDateValue::ClampedCopy() const
{
    CDateValue copy = *this;
    copy.m_nDay = GetClampedDay();
    return copy;
}

int CDateValue::SetToday()
{
    const SYSTEMTIME now = Today();
    m_nDay = now.wDay;
    m_nMonth = now.wMonth;
    m_nYear = now.wYear;
    return m_nYear;
}

void CDateValue::Normalize(long long day)
{
    // The argument is a day count relative to the stored month: in January, day 0 is 31 December
    // of the year before and day 32 is 1 February.
    long long year = m_nYear;
    int month = m_nMonth;
    // Counting back from a month outside 1..12 starts in the month before it.
    if (day <= 0 && (month < 1 || month > 12)) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        // Month 13 of 2024 with day 0 counts back from December 2024: 0 + 31 gives 31 December
        // 2024.
        day += MonthLength(month, year);
    }
    // Within a real month, walking month by month lands on the date with the same day number.
    if (month >= 1 && month <= 12 && (day <= 0 || day > MonthLength(month, year))) {
        // Going through the day number carries any overflow across several months and years in one
        // step.
        const CivilDate date = CivilFromDayNumber(DayNumber(year, month, 1) + day - 1);
        year = date.year;
        month = date.month;
        day = date.day;
    }
    m_nDay = int(day);
    m_nMonth = month;
    m_nYear = int(year);
}

CDateValue& CDateValue::AddDays(int n)
{
    // No date stays no date: there is nothing to count from.
    if (IsNoDate())
        return *this;
    // Adding counts from the stored day and subtracting from the clamped day: 31 January plus 1 is
    // day 32, which Normalize turns into 1 February.
    Normalize(n >= 0 ? static_cast<long long>(m_nDay) + n : static_cast<long long>(GetClampedDay()) + n);
    return *this;
}

void CDateValue::Subtract(int days, int months, int years)
{
    if (IsNoDate())
        return;
    // Months and years are subtracted first, borrowing across the year: March 2024 minus 3 months
    // is December 2023.
    long long year = static_cast<long long>(m_nYear) - years;
    long long month = static_cast<long long>(m_nMonth) - months;
    year += FloorDiv(month - 1, 12);
    month -= 12 * FloorDiv(month - 1, 12);
    m_nYear = int(year);
    m_nMonth = int(month);
    if (days > 0) {
        // Counting starts from the clamped day: 31 May 2024 minus 1 month and 1 day starts from 30
        // April and gives 29 April.
        Normalize(static_cast<long long>(GetClampedDay()) - days);
        m_nDay = GetClampedDay();
    }
}

int CDateValue::DaysSince(const CDateValue& earlier) const
{
    // Both dates go through DayNumber with clamped days, so a stored 31 February 2023 counts as 28
    // February.
    return int(DayNumber(m_nYear, m_nMonth, GetClampedDay())
               - DayNumber(earlier.m_nYear, earlier.m_nMonth, earlier.GetClampedDay()));
}

int CDateValue::MonthsBetween(const CDateValue& other) const
{
    // The earlier date is a, so the month count is never negative.
    const CDateValue& a = *this < other ? *this : other;
    const CDateValue& b = *this < other ? other : *this;
    // 15 January to 14 March makes 2 months here, less 1 below because 14 < 15.
    long long months = (static_cast<long long>(b.m_nYear) - a.m_nYear) * 12 + (b.m_nMonth - a.m_nMonth);
    const int nDayA = a.GetClampedDay();
    const int nDayB = b.GetClampedDay();
    // 31 January to 28 February is a whole month: both days are the last of their month.
    const bool bBothLast = nDayA == MonthLength(a.m_nMonth, a.m_nYear) && nDayB == MonthLength(b.m_nMonth, b.m_nYear);
    if (nDayB < nDayA && !bBothLast)
        --months;
    return int(months);
}

bool CDateValue::operator==(const CDateValue& other) const
{
    // Days are compared clamped, so a stored 31 April equals 30 April.
    return m_nYear == other.m_nYear && m_nMonth == other.m_nMonth && GetClampedDay() == other.GetClampedDay();
}

bool CDateValue::operator<(const CDateValue& other) const
{
    if (m_nYear != other.m_nYear)
        return m_nYear < other.m_nYear;
    if (m_nMonth != other.m_nMonth)
        return m_nMonth < other.m_nMonth;
    return GetClampedDay() < other.GetClampedDay();
}

unsigned CDateValue::ToYyyymmdd() const
{
    if (IsNoDate())
        return 0;
    // 15 March 2024 gives 20240315.
    return unsigned(m_nYear) * 10000 + unsigned(m_nMonth) * 100 + unsigned(GetClampedDay());
}

int CDateValue::PackedKey() const
{
    // Year above the low nine bits, then four bits of month and five of day: 15 March 2024 packs
    // to 2024 << 9 | 3 << 5 | 15 = 1036399.
    return int(unsigned(m_nYear) << 9 | (unsigned(m_nMonth) & 15) << 5 | (unsigned(GetClampedDay()) & 31));
}

CString CDateValue::Format() const
{
    CString text;
    if (IsNoDate())
        return text;
    const int nDay = GetClampedDay();
    switch (GetDateFormatCode()) {
    case 1: text.Format("%02d-%02d-%04d", nDay, m_nMonth, m_nYear); break;
    case 2: text.Format("%02d/%02d/%04d", nDay, m_nMonth, m_nYear); break;
    case 3: text.Format("%02d/%02d/%04d", m_nMonth, nDay, m_nYear); break;
    case 4: text.Format("%02d-%02d-%04d", m_nMonth, nDay, m_nYear); break;
    case 5: text.Format("%04d-%02d-%02d", m_nYear, m_nMonth, nDay); break;
    default: text.Format("%02d.%02d.%04d", nDay, m_nMonth, m_nYear); break;
    }
    return text;
}

CString CDateValue::FormatStored() const
{
    CString text;
    // Always day.month.year, whatever the date-format code, so ParseStored can read it back.
    if (!IsNoDate())
        text.Format("%02d.%02d.%04d", GetClampedDay(), m_nMonth, m_nYear);
    return text;
}

BOOL CDateValue::Parse(const CString& text)
{
    // Only format code 0 gets the forms below; every other code goes through ParseAny.
    if (GetDateFormatCode() != 0)
        return ParseAny(text);
    // yyyy-mm-dd is tried first, because the range rule would otherwise split it at its hyphens.
    if (HasIsoShape(text)) {
        ParseIso(text);
        return !IsNoDate();
    }
    const SYSTEMTIME today = Today();

    // A range "from-to": the first date is meant. Its year may come from the second date, one
    // less when the range crosses the turn of the year (28.12-03.01.2025 starts in 2024).
    const CStringSplit range(text, "-");
    if (text.Find('-') >= 0 && range.m_nCount == 2) {
        const CStringSplit first(range.GetAt(0), ".");
        const CStringSplit second(range.GetAt(1), ".");
        // Either the first date is complete, or it lacks a year that the second supplies: in
        // 28.12-03.01.2025 the parts have two and three pieces.
        if (first.m_nCount == 3 || (first.m_nCount == 2 && second.m_nCount == 3)) {
            const int day = atoi(first.GetAt(0));
            const int month = atoi(first.GetAt(1));
            int year = 0;
            if (first.m_nCount == 3) {
                year = atoi(first.GetAt(2));
            } else {
                year = atoi(second.GetAt(2));
                if (atoi(second.GetAt(1)) == 1 && month == 12)
                    --year;
            }
            if (IsPlausible(day, month, year))
                return Set(day, month, year);
        }
    }

    if (text.Find('.') >= 0) {
        const CStringSplit parts(text, ".");
        const int day = atoi(parts.GetAt(0));
        // A missing or empty month takes today's month.
        const int month = PartOr(parts, 1, today.wMonth);
        int year = PartOr(parts, 2, 0);
        // A missing or zero year is this year; 24 becomes 2024 and 75 becomes 1975; 190..299 gain
        // 1800, so 224 is 2024; anything else below 1000 falls back to this year.
        if (year == 0)
            year = today.wYear;
        else if (year > 0 && year <= 99)
            year += year < 50 ? 2000 : 1900;
        else if (year >= 190 && year <= 299)
            year += 1800;
        if (year < 1000)
            year = today.wYear;
        // No plausibility test here: Set alone decides, cutting a day past the month's end.
        return Set(day, month, year);
    }

    int day = 0;
    int month = today.wMonth;
    int year = today.wYear;
    // Texts without separators, by length: up to two characters are a day, ddmm adds the month,
    // and ddmmyy or ddmmyyyy adds the year; lengths 3, 5, 7 and above 8 fail.
    switch (text.GetLength()) {
    case 0:
    case 1:
    case 2:
        day = atoi(text);
        break;
    case 4:
        day = NumberAt(text, 0, 2);
        month = NumberAt(text, 2, 2);
        break;
    case 6:
    case 8:
        day = NumberAt(text, 0, 2);
        month = NumberAt(text, 2, 2);
        year = NumberAt(text, 4, text.GetLength() - 4);
        break;
    default:
        return FALSE;
    }
    return IsPlausible(day, month, year) ? Set(day, month, year) : FALSE;
}

BOOL CDateValue::ParseAny(const CString& text)
{
    if (text.IsEmpty())
        return FALSE;
    if (HasIsoShape(text)) {
        ParseIso(text);
        return !IsNoDate();
    }
    // A trailing time ("12/24/2024 10:30") is dropped.
    CString date = text;
    // The blank is searched from position 8 on, so a blank inside a short date is kept.
    const int nBlank = date.Find(' ', 8);
    if (nBlank >= 0)
        date = date.Left(nBlank);

    // The first separator found decides, tried in the order '/', '-', ',' and then '.'.
    const char* pszSeparator = date.Find('/') >= 0 ? "/"
        : date.Find('-') >= 0                      ? "-"
        : date.Find(',') >= 0                      ? ","
                                                   : ".";
    const CStringSplit parts(date, pszSeparator);
    const SYSTEMTIME today = Today();
    int day = 0;
    int month = 0;
    int year = 0;
    switch (GetDateFormatCode()) {
    case 3:
    case 4:
        month = atoi(parts.GetAt(0));
        day = PartOr(parts, 1, today.wDay);
        year = PartOr(parts, 2, today.wYear);
        break;
    case 5:
        year = atoi(parts.GetAt(0));
        month = PartOr(parts, 1, today.wMonth);
        day = PartOr(parts, 2, today.wDay);
        break;
    default:
        day = atoi(parts.GetAt(0));
        month = PartOr(parts, 1, today.wMonth);
        year = PartOr(parts, 2, today.wYear);
        break;
    }
    // A year typed as 0 also becomes this year.
    if (year == 0)
        year = today.wYear;
    return IsPlausible(day, month, year) ? Set(day, month, year) : FALSE;
}

BOOL CDateValue::ParseStored(const char* text)
{
    // A null text is read as an empty one.
    const CStringSplit parts(text != nullptr ? text : "", ".");
    const SYSTEMTIME today = Today();
    const int day = atoi(parts.GetAt(0));
    const int month = PartOr(parts, 1, today.wMonth);
    const int year = PartOr(parts, 2, today.wYear);
    // Always day.month.year, whatever the date-format code, matching FormatStored.
    return IsPlausible(day, month, year) ? Set(day, month, year) : FALSE;
}

void CDateValue::ParseCompact(const CString& text)
{
    // Length 8 is yyyymmdd; lengths 10 and 19 begin with yyyy-mm-dd, read at fixed positions with
    // the rest ignored; any other length clears the date.
    switch (text.GetLength()) {
    case 8:
        SetChecked(NumberAt(text, 6, 2), NumberAt(text, 4, 2), NumberAt(text, 0, 4));
        break;
    case 10:
    case 19: {
        const int day = NumberAt(text, 8, 2);
        // This rejects day 32, which SetChecked alone would accept.
        if (day >= 1 && day <= 31)
            SetChecked(day, NumberAt(text, 5, 2), NumberAt(text, 0, 4));
        else
            Clear();
        break;
    }
    default:
        Clear();
        break;
    }
}

void CDateValue::ParseIso(const CString& text)
{
    // Any text that does not give a valid date leaves the date cleared.
    Clear();
    if (text.GetLength() == 8) {
        const int year = NumberAt(text, 0, 4);
        const int month = NumberAt(text, 4, 2);
        const int day = NumberAt(text, 6, 2);
        // The compact form accepts only the years 1901..2100.
        if (year >= 1901 && year <= 2100 && month >= 1 && month <= 12 && day >= 1 && day <= 31)
            Set(day, month, year);
        return;
    }
    const CStringSplit parts(text, "-");
    // The parts are year-month-day; Set then checks the month and cuts the day.
    if (!text.IsEmpty() && parts.m_nCount == 3 && atoi(parts.GetAt(0)) >= 1)
        Set(atoi(parts.GetAt(2)), atoi(parts.GetAt(1)), atoi(parts.GetAt(0)));
}
