#pragma once

// The extra bytes a class or a window reserves (cbClsExtra, cbWndExtra), read and written by
// offset. A window's last four bytes may hold a LONG where a LONG_PTR no longer fits.

#include <vector>

#include "platform/win32/base/types.h"

namespace platform::user {

/// The value at an offset, or 0 with ERROR_INVALID_INDEX outside the bytes.
LONG_PTR get_extra(const std::vector<BYTE>& extra, int offset, bool allow_long);
/// Stores a value at an offset; false with ERROR_INVALID_INDEX outside the bytes.
bool set_extra(std::vector<BYTE>& extra, int offset, bool allow_long, LONG_PTR value);

} // namespace platform::user
