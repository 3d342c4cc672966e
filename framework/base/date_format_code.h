#pragma once

// The process-wide date-format code that decides how dates are shown and typed:
// 0 day.month.year (the default), 1 day-month-year, 2 day/month/year, 3 month/day/year,
// 4 month-day-year, 5 year-month-day. Any other value is shown like 0.

/// The current date-format code; 0 until the language settings set it.
int GetDateFormatCode();

/// Makes `nCode` the date-format code of the process, without a range test.
void SetDateFormatCode(int nCode);
