#pragma once

// The process-wide clock: tick count, sleeping and wall time. It runs on the system clocks, or on a
// virtual clock that tests (and the headless host) set and advance, so that everything that asks
// for "now" or waits through Sleep can be driven without real time passing. The local time zone is
// the one of TZ, as the C library reads it.

#include <cstdint>

#include "platform/win32/base/types.h"

struct TIME_ZONE_INFORMATION {
    LONG Bias;
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
};
using LPTIME_ZONE_INFORMATION = TIME_ZONE_INFORMATION*;

/// Milliseconds since an arbitrary start, cut to 32 bits: it wraps after 49.7 days.
DWORD GetTickCount();
/// Waits the given milliseconds; 0 gives up the rest of the time slice, INFINITE never returns.
/// On the virtual clock the wait advances the clock by that much and yields.
void Sleep(DWORD dwMilliseconds);
/// The clock's wall time in the local time zone.
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
/// The clock's wall time in UTC.
void GetSystemTime(LPSYSTEMTIME lpSystemTime);
/// Converts a UTC time to local time with the rules in force at that date. Only the process's own
/// zone (a null lpTimeZoneInformation) is known; an explicit zone fails with ERROR_NOT_SUPPORTED.
/// A field out of range fails with ERROR_INVALID_PARAMETER.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                     const SYSTEMTIME* lpUniversalTime, LPSYSTEMTIME lpLocalTime);

namespace platform::base {

/// Switches the process to the virtual clock with the given tick count and wall time (Unix
/// milliseconds, UTC). From now on only Sleep and the calls below move it.
void use_virtual_clock(DWORD tick_ms, std::int64_t wall_unix_ms);
/// Moves the virtual tick count (wrapping) and wall time forward together. This and the next call
/// change the virtual clock even while the system clocks are in use.
void advance_virtual_clock(DWORD ms);
/// Sets the virtual wall time alone, leaving the tick count where it is.
void set_virtual_wall_time(std::int64_t wall_unix_ms);
/// Switches back to the system clocks.
void use_real_clock();
/// The clock's wall time in Unix milliseconds (UTC).
std::int64_t wall_time_ms();

} // namespace platform::base
