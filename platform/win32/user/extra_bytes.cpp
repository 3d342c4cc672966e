#include "platform/win32/user/extra_bytes.h"

#include <cstddef>
#include <cstring>

#include "platform/win32/base/errors.h"
#include "platform/win32/user/user_types.h"

namespace platform::user {

namespace {

/// How many bytes a value at an offset into extra bytes takes: a LONG_PTR where one fits, a LONG
/// where only that fits and `allow_long` (the last four bytes of a window), else 0.
std::size_t extra_width(const std::vector<BYTE>& extra, int offset, bool allow_long)
{
    if (offset < 0)
        return 0;
    std::size_t at = std::size_t(offset);
    if (at + sizeof(LONG_PTR) <= extra.size())
        return sizeof(LONG_PTR);
    return allow_long && at + sizeof(LONG) <= extra.size() ? sizeof(LONG) : 0;
}

} // namespace

/// The value at an offset into extra bytes (a LONG is sign-extended), or 0 with
/// ERROR_INVALID_INDEX outside them.
LONG_PTR get_extra(const std::vector<BYTE>& extra, int offset, bool allow_long)
{
    std::size_t width = extra_width(extra, offset, allow_long);
    if (width == sizeof(LONG)) {
        LONG value;
        std::memcpy(&value, extra.data() + offset, sizeof value);
        return value;
    }
    LONG_PTR value = 0;
    if (width == 0)
        SetLastError(ERROR_INVALID_INDEX);
    else
        std::memcpy(&value, extra.data() + offset, sizeof value);
    return value;
}

/// Stores a value at an offset into extra bytes; false with ERROR_INVALID_INDEX outside them.
bool set_extra(std::vector<BYTE>& extra, int offset, bool allow_long, LONG_PTR value)
{
    std::size_t width = extra_width(extra, offset, allow_long);
    if (width == sizeof(LONG)) {
        LONG narrow = LONG(value);
        std::memcpy(extra.data() + offset, &narrow, sizeof narrow);
    } else if (width != 0) {
        std::memcpy(extra.data() + offset, &value, sizeof value);
    } else {
        SetLastError(ERROR_INVALID_INDEX);
    }
    return width != 0;
}

} // namespace platform::user
