#pragma once

// Scoped settings for date and time tests: the clock, the date-format code and the time zone are
// process-wide, so each is put back when the test ends.

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "framework/base/date_format_code.h"
#include "platform/mfc/mfc.h"

namespace date_test {

/// The virtual clock standing at a fixed wall time (Unix milliseconds, UTC).
class ScopedVirtualClock {
public:
    explicit ScopedVirtualClock(std::int64_t wall_unix_ms) { platform::base::use_virtual_clock(0, wall_unix_ms); }
    ~ScopedVirtualClock() { platform::base::use_real_clock(); }
    ScopedVirtualClock(const ScopedVirtualClock&) = delete;
    ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;
};

class ScopedDateFormatCode {
public:
    explicit ScopedDateFormatCode(int code) : m_previous(GetDateFormatCode()) { SetDateFormatCode(code); }
    ~ScopedDateFormatCode() { SetDateFormatCode(m_previous); }
    ScopedDateFormatCode(const ScopedDateFormatCode&) = delete;
    ScopedDateFormatCode& operator=(const ScopedDateFormatCode&) = delete;

private:
    int m_previous;
};

/// TZ set for the C library, which reads it again only on tzset().
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

} // namespace date_test
