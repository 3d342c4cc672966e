#pragma once

#include "platform/mfc/mfc.h"

/// A time of day to the minute: hour 0..23 and minute 0..59, or hour -1 (minute 0) for no time.
class CTimeValue {
public:
    CTimeValue() = default;

    /// Hour 0..23 with minute 0..59, or -1 with 0 for no time; FALSE (unchanged) otherwise.
    BOOL Set(int hour, int minute);
    /// The current local hour and minute.
    void SetNow();

    bool operator<(const CTimeValue& other) const;
    bool operator>(const CTimeValue& other) const { return other < *this; }

    /// Reads "hh:mm", "hh.mm", "hhmm" (3 or 4 digits) or an hour alone; an empty text is no
    /// time. FALSE (unchanged) for an hour or minute out of range.
    BOOL Parse(const CString& text);
    /// The time as the translated "hh:mm Uhr"; empty for no time.
    CString Format() const;

    int m_nHour = -1;
    int m_nMinute = 0;
};
