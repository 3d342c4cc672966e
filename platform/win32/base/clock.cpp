/*
 * Provides the Win32 tick count, sleep and time-of-day calls on POSIX clocks, or on a virtual
 * clock that the process can switch to. The mode flag and both virtual values are shared state,
 * read and written only under g_clock_mutex. GetTickCount and wall_time_ms return the virtual
 * values when the mode is on, and CLOCK_MONOTONIC or CLOCK_REALTIME otherwise. GetLocalTime and
 * GetSystemTime split wall_time_ms into seconds and milliseconds and fill a SYSTEMTIME through
 * localtime_r or gmtime_r. On the virtual clock, Sleep moves both values forward and only yields.
 */
#include "platform/win32/base/clock.h"

#include <cerrno>
#include <ctime>
#include <mutex>
#include <sched.h>
#include <unistd.h>

#include "platform/win32/base/errors.h"

namespace {

// One lock for the mode and both virtual values, so that a reader never sees a switch half done.
std::mutex g_clock_mutex;
bool g_virtual = false;
// Adding to this DWORD wraps modulo 2^32, just as the real count wraps through the cast in
// GetTickCount.
DWORD g_virtual_tick = 0;
std::int64_t g_virtual_wall_ms = 0;

std::int64_t clock_ms(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    // Nanoseconds are truncated to whole milliseconds: 5 s and 1,999,999 ns give 5001.
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool is_leap_year(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is 1-based. 2000 is a leap year (divisible by 400) and gets 29 days in February;
    // 1900 is not (divisible by 100 but not 400) and gets 28.
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

SYSTEMTIME system_time_from_tm(const tm& fields, int milliseconds)
{
    SYSTEMTIME result{};
    result.wYear = WORD(fields.tm_year + 1900);
    result.wMonth = WORD(fields.tm_mon + 1);
    result.wDayOfWeek = WORD(fields.tm_wday);
    result.wDay = WORD(fields.tm_mday);
    result.wHour = WORD(fields.tm_hour);
    result.wMinute = WORD(fields.tm_min);
    result.wSecond = WORD(fields.tm_sec);
    result.wMilliseconds = WORD(milliseconds);
    return result;
}

/// Splits Unix milliseconds into whole seconds and the milliseconds after them, rounding down, so
/// that times before 1970 get a positive millisecond part.
void split_ms(std::int64_t unix_ms, time_t* seconds, int* milliseconds)
{
    // Worked case: -1500 ms gives whole -1 and rest -500, which the step below turns into -2 s
    // plus 500 ms.
    std::int64_t whole = unix_ms / 1000;
    std::int64_t rest = unix_ms % 1000;
    if (rest < 0) {
        whole -= 1;
        rest += 1000;
    }
    *seconds = time_t(whole);
    *milliseconds = int(rest);
}

} // namespace

DWORD GetTickCount()
{
    {
        std::lock_guard lock(g_clock_mutex);
        if (g_virtual)
            return g_virtual_tick;
    }
    // Going through 64 bits and then DWORD keeps only the low 32 bits, so the count wraps instead
    // of saturating.
    return DWORD(std::uint64_t(clock_ms(CLOCK_MONOTONIC)));
}

void Sleep(DWORD dwMilliseconds)
{
    // pause returns after each signal that is handled, so the loop keeps the call from ever
    // returning.
    if (dwMilliseconds == INFINITE) {
        for (;;)
            pause();
    }
    {
        std::lock_guard lock(g_clock_mutex);
        if (g_virtual) {
            g_virtual_tick += dwMilliseconds;
            g_virtual_wall_ms += dwMilliseconds;
            // Setting the wait to zero sends the virtual case to the yield below, so no real time
            // passes.
            dwMilliseconds = 0;
        }
    }
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    // The wait is split into seconds and nanoseconds: 2500 ms becomes 2 s and 500,000,000 ns.
    timespec wait{time_t(dwMilliseconds / 1000), long(dwMilliseconds % 1000) * 1000000};
    // nanosleep writes the time still left back into wait, so a wait cut short by a signal resumes
    // for the remainder instead of starting over.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime)
{
    time_t seconds = 0;
    int milliseconds = 0;
    split_ms(platform::base::wall_time_ms(), &seconds, &milliseconds);
    tm fields{};
    localtime_r(&seconds, &fields);
    *lpSystemTime = system_time_from_tm(fields, milliseconds);
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime)
{
    time_t seconds = 0;
    int milliseconds = 0;
    split_ms(platform::base::wall_time_ms(), &seconds, &milliseconds);
    tm fields{};
    gmtime_r(&seconds, &fields);
    *lpSystemTime = system_time_from_tm(fields, milliseconds);
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                     const SYSTEMTIME* lpUniversalTime, LPSYSTEMTIME lpLocalTime)
{
    if (lpTimeZoneInformation != nullptr)
        return platform::base::fail_with(ERROR_NOT_SUPPORTED);
    if (lpUniversalTime == nullptr || lpLocalTime == nullptr)
        return platform::base::fail_with(ERROR_INVALID_PARAMETER);
    const SYSTEMTIME& utc = *lpUniversalTime;
    // The day is checked against the real month length, so February 29 fails in a year that is not
    // a leap year. The weekday field is not read.
    if (utc.wYear < 1601 || utc.wYear > 30827 || utc.wMonth < 1 || utc.wMonth > 12 || utc.wDay < 1
        || utc.wDay > days_in_month(utc.wYear, utc.wMonth) || utc.wHour > 23 || utc.wMinute > 59
        || utc.wSecond > 59 || utc.wMilliseconds > 999)
        return platform::base::fail_with(ERROR_INVALID_PARAMETER);

    tm fields{};
    fields.tm_year = utc.wYear - 1900;
    fields.tm_mon = utc.wMonth - 1;
    fields.tm_mday = utc.wDay;
    fields.tm_hour = utc.wHour;
    fields.tm_min = utc.wMinute;
    fields.tm_sec = utc.wSecond;
    // timegm reads the fields as UTC. The milliseconds skip the conversion and are copied
    // unchanged into the result.
    const time_t seconds = timegm(&fields);
    tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return platform::base::fail_with(ERROR_INVALID_PARAMETER);
    *lpLocalTime = system_time_from_tm(local, utc.wMilliseconds);
    return TRUE;
}

namespace platform::base {

void use_virtual_clock(DWORD tick_ms, std::int64_t wall_unix_ms)
{
    std::lock_guard lock(g_clock_mutex);
    g_virtual = true;
    g_virtual_tick = tick_ms;
    g_virtual_wall_ms = wall_unix_ms;
}

void advance_virtual_clock(DWORD ms)
{
    std::lock_guard lock(g_clock_mutex);
    // Both values change even while g_virtual is false; the tick count wraps as a DWORD.
    g_virtual_tick += ms;
    g_virtual_wall_ms += ms;
}

void set_virtual_wall_time(std::int64_t wall_unix_ms)
{
    std::lock_guard lock(g_clock_mutex);
    g_virtual_wall_ms = wall_unix_ms;
}

void use_real_clock()
{
    std::lock_guard lock(g_clock_mutex);
    g_virtual = false;
}

std::int64_t wall_time_ms()
{
    {
        std::lock_guard lock(g_clock_mutex);
        if (g_virtual)
            return g_virtual_wall_ms;
    }
    return clock_ms(CLOCK_REALTIME);
}

} // namespace platform::base
