/*
 * Converts between NUL-terminated UTF-16 and UTF-8 through GLib, copying each GLib-allocated
 * result into a standard string and then freeing it.
 */
#include "platform/services/quick_pdf/utf16_text.h"

#include <glib.h>

namespace quick_pdf {

bool utf16_to_utf8(const char16_t* text, std::string& utf8)
{
    utf8.clear();
    if (!text)
        return true;
    // A length of -1 makes GLib read up to the NUL; ill-formed UTF-16 gives null.
    gchar* converted = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text), -1, nullptr, nullptr, nullptr);
    if (!converted)
        return false;
    utf8 = converted;
    g_free(converted);
    return true;
}

std::u16string utf8_to_utf16(const std::string& utf8)
{
    glong length = 0;
    // The explicit size converts embedded NULs too; length receives the count of UTF-16 units
    // written.
    gunichar2* converted = g_utf8_to_utf16(utf8.c_str(), glong(utf8.size()), nullptr, &length, nullptr);
    if (!converted)
        return {};
    std::u16string text(reinterpret_cast<const char16_t*>(converted), std::size_t(length));
    g_free(converted);
    return text;
}

} // namespace quick_pdf
