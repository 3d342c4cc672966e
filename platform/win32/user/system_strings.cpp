#include "platform/win32/user/system_strings.h"

#include <cstring>
#include <string>

#include "platform/win32/base/ansi_literal.h"
#include "platform/win32/base/locale.h"

namespace platform::user {

namespace {

struct Entry {
    SystemString id;
    const char* english;
    const char* german;
};

const Entry k_strings[] = {
    { SystemString::Undo, "&Undo", "&Rückgängig"_ansi },
    { SystemString::Cut, "Cu&t", "&Ausschneiden" },
    { SystemString::Copy, "&Copy", "&Kopieren" },
    { SystemString::Paste, "&Paste", "&Einfügen"_ansi },
    { SystemString::Delete, "&Delete", "&Löschen"_ansi },
    { SystemString::SelectAll, "Select &All", "Alles &markieren" },
};

} // namespace

bool is_german_locale(const char* locale_name)
{
    // The language is the part before territory, code set and modifier.
    return locale_name != nullptr && std::strncmp(locale_name, "de", 2) == 0 &&
           std::strchr("_.@", locale_name[2]) != nullptr;
}

const char* system_string(SystemString id)
{
    // Read each time: tests and the desktop may change the locale while the program runs.
    const std::string locale = platform::base::user_locale_name(platform::base::LocaleCategory::Messages);
    const bool german = is_german_locale(locale.c_str());
    for (const Entry& entry : k_strings) {
        if (entry.id == id)
            return german ? entry.german : entry.english;
    }
    return "";
}

} // namespace platform::user
