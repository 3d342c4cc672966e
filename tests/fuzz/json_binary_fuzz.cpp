// Binary JSON from a cache file that anything may have written: the reader must stay inside the
// bytes it is given, and whatever tree it accepts must write bytes that read back to the same
// bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/base/x_json_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const BYTE* cursor = data;
    XJsonValue value;
    if (!value.ReadBinary(cursor, data + size))
        return 0;

    ByteArray written;
    value.WriteBinary(written);
    const BYTE* again_cursor = written.GetData();
    const BYTE* again_end = again_cursor + written.GetCount();
    XJsonValue again;
    if (!again.ReadBinary(again_cursor, again_end) || again_cursor != again_end)
        std::abort();
    ByteArray rewritten;
    again.WriteBinary(rewritten);
    if (!std::equal(written.begin(), written.end(), rewritten.begin(), rewritten.end()))
        std::abort();
    return 0;
}
