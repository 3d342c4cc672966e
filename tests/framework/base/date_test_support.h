#pragma once

// Scoped settings for date and time tests: the clock and the date-format code are process-wide,
// so each is put back when the test ends.

#include <cstdint>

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

} // namespace date_test
