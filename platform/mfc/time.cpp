/*
 * Builds and reads CTime values within the span checked by in_span, 0 through k_last_time seconds.
 * The field constructor checks each range, lets mktime turn the local fields into seconds, and
 * rejects a result outside the span. The readers go through GetLocalTm, so each field getter
 * returns 0 instead of failing when the stored time is outside the span.
 */
#include "platform/mfc/time.h"

#include "platform/mfc/exception.h"
#include "platform/win32/base/clock.h"

namespace {

// The last second of 3000 (UTC), where the span of CTime ends.
constexpr time_t k_last_time = 32535215999;

bool in_span(time_t time)
{
    return time >= 0 && time <= k_last_time;
}

} // namespace

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    if (nYear < 1970 || nYear > 3000 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31
        || nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
        AfxThrowInvalidArgException();
    struct tm fields {};
    fields.tm_year = nYear - 1900;
    fields.tm_mon = nMonth - 1;
    fields.tm_mday = nDay;
    fields.tm_hour = nHour;
    fields.tm_min = nMin;
    fields.tm_sec = nSec;
    // Any negative nDST becomes -1, which lets mktime decide daylight saving; any positive value
    // becomes 1.
    fields.tm_isdst = nDST < 0 ? -1 : nDST > 0 ? 1 : 0;
    // mktime's -1 is also a valid time (a second before 1970), which lies outside the span anyway.
    const time_t time = mktime(&fields);
    if (!in_span(time))
        AfxThrowInvalidArgException();
    m_time = time;
}

CTime CTime::GetCurrentTime()
{
    // For ms = -1500 the expression gives -((1500 + 999) / 1000) = -2, the earlier second, where
    // plain division would give -1.
    std::int64_t ms = platform::base::wall_time_ms();
    // Whole seconds, rounded down also before 1970.
    return CTime(time_t(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000)));
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    if (ptm == nullptr)
        AfxThrowInvalidArgException();
    if (!in_span(m_time))
        return nullptr;
    return localtime_r(&m_time, ptm);
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    if (ptm == nullptr)
        AfxThrowInvalidArgException();
    if (!in_span(m_time))
        return nullptr;
    return gmtime_r(&m_time, ptm);
}

namespace {

/// A local field of a CTime, or 0 outside the span.
template <class Field>
int local_field(const CTime& time, Field field)
{
    // A zeroed local tm is passed, so GetLocalTm's null check never throws here, and the lambda
    // runs only when the conversion succeeded.
    struct tm fields {};
    return time.GetLocalTm(&fields) != nullptr ? field(fields) : 0;
}

} // namespace

int CTime::GetYear() const
{
    return local_field(*this, [](const tm& t) { return t.tm_year + 1900; });
}

int CTime::GetMonth() const
{
    return local_field(*this, [](const tm& t) { return t.tm_mon + 1; });
}

int CTime::GetDay() const
{
    return local_field(*this, [](const tm& t) { return t.tm_mday; });
}

int CTime::GetHour() const
{
    return local_field(*this, [](const tm& t) { return t.tm_hour; });
}

int CTime::GetMinute() const
{
    return local_field(*this, [](const tm& t) { return t.tm_min; });
}

int CTime::GetSecond() const
{
    return local_field(*this, [](const tm& t) { return t.tm_sec; });
}

int CTime::GetDayOfWeek() const
{
    // tm_wday counts Sunday as 0, so adding 1 gives the 1..7 numbering.
    return local_field(*this, [](const tm& t) { return t.tm_wday + 1; });
}
