// JSON text from anywhere: the parser must survive any bytes, and whatever tree it accepts must
// write a text that parses back to a tree writing the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/base/x_json_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The parsers take a C string: the input ends at its first NUL.
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (auto parse : { &XJsonValue::Parse, &XJsonValue::ParseUtf8 }) {
        XJsonValue value;
        if (!(value.*parse)(text.c_str()))
            continue;
        const CString written = value.ToJson();
        XJsonValue again;
        if (!again.Parse(written) || again.ToJson() != written)
            std::abort();
    }
    return 0;
}
