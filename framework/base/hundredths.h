#pragma once

// Amounts in hundredths as text: the decimal values of the JSON model.

#include "platform/mfc/mfc.h"

/// Reads an amount typed with "," or "." as decimal separator and the other one as grouping mark
/// ("1.234,56" and "1,234.56" both give 123456); other characters are ignored, and only the
/// first two fraction digits count. The result saturates at the int range.
int ParseHundredths(const CString& text);

/// The amount with two decimals after a "." (5 -> "0.05", -1234 -> "-12.34").
CString FormatHundredths(int nValue);
