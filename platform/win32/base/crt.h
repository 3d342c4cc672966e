#pragma once

// The pieces of the Windows C run-time whose glibc namesakes behave differently here.
//
// glibc's atoi is undefined on overflow and its atol returns the 64-bit long; Windows saturates at
// INT_MIN/INT_MAX and its long is 32 bits. Code that includes this header gets the Windows forms
// even when it writes a plain `atoi(text)`: the C library's declarations are read first, then the
// names become function-like macros for the layer's functions. A qualified `std::atoi(text)` no
// longer compiles, which is the point: nothing reaches glibc's versions by accident.

#include <cstdlib>
#include <stdlib.h>

#include "platform/win32/base/types.h"

namespace platform::base {

/// Leading white space, an optional sign and decimal digits, clamped to INT_MIN..INT_MAX (errno
/// becomes ERANGE when it clamps); 0 when there are no digits.
int windows_atoi(const char* text);
/// The same for the 32-bit LONG.
LONG windows_atol(const char* text);

} // namespace platform::base

#define atoi(text) ::platform::base::windows_atoi(text)
#define atol(text) ::platform::base::windows_atol(text)

/// nNumber * nNumerator / nDenominator with a 64-bit product, rounded half away from zero; -1 when
/// nDenominator is 0 or the result does not fit an int.
int MulDiv(int nNumber, int nNumerator, int nDenominator);
