// Any RTF lays out into pages: each page starts after the last one, so paging always ends, even
// with bands too low for a line, hidden text, breaks and pictures taller than the page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/win32/gdi/gdi.h"
#include "platform/win32/richedit/page_formatter.h"
#include "platform/win32/richedit/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::richedit;
    if (size < 2)
        return 0;
    RichTextDocument document;
    document.replace_all(read_rtf(std::string_view(reinterpret_cast<const char*>(data), size - 2), {}));
    static const HDC hdc = CreateCompatibleDC(nullptr);
    FORMATRANGE range {};
    range.hdc = range.hdcTarget = hdc;
    // The last two bytes choose the band's width and height, from none at all to a whole page.
    range.rc = { 0, 0, 400 + data[size - 2] * 45, data[size - 1] * 66 - 1000 };
    range.chrg = { 0, -1 };
    PageFormatter formatter;
    // A thousand pages reach far into any input while keeping long texts in narrow bands quick.
    for (int page = 0; page < 1000 && range.chrg.cpMin < document.length(); ++page) {
        const LONG next = formatter.format_range(document, range, false);
        if (next <= range.chrg.cpMin || next > document.length())
            std::abort();
        range.chrg.cpMin = next;
    }
    return 0;
}
