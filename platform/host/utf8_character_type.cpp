#include "platform/host/utf8_character_type.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace platform::host {

namespace {

bool codeset_is_utf8()
{
    const char* codeset = nl_langinfo(CODESET);
    return std::strcmp(codeset, "UTF-8") == 0;
}

} // namespace

void use_utf8_character_type()
{
    if (std::setlocale(LC_CTYPE, "") != nullptr && codeset_is_utf8())
        return;
    // Built into the C library since 2.35, so it exists even where no locale is installed.
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace platform::host
