/*
 * Checks that system_string picks German or English text from the messages locale alone. A locale
 * whose language is "de" gives German whatever its region, codeset or modifier, and any other
 * locale gives English. A LocaleSource that names only the messages locale is installed for the
 * test, and the previous source is put back at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/base/locale.h"
#include "platform/win32/user/system_strings.h"

namespace {
namespace system_strings_test {
namespace {

using platform::base::LocaleCategory;
using platform::user::SystemString;
using platform::user::system_string;

/// Names one locale for the messages category; nothing is installed.
class MessagesLocale : public platform::base::LocaleSource {
public:
    std::string locale_name(LocaleCategory category) const override
    {
        // Every other category stays "C", so only Messages can steer the choice.
        return category == LocaleCategory::Messages ? name : "C";
    }
    std::optional<platform::base::LocaleValues> values(const std::string&) const override { return std::nullopt; }

    std::string name = "C";
};

TEST(SystemStringsTest, TheMessagesLocaleChoosesGermanOrEnglish)
{
    MessagesLocale source;
    // set_locale_source returns the source it replaces, which is kept for the restore.
    platform::base::LocaleSource* previous = platform::base::set_locale_source(&source);
    struct Case {
        const char* locale;
        const char* paste;
        const char* select_all;
    };
    const Case cases[] = {
        { "de_DE.UTF-8", "&Einf\xFCgen", "Alles &markieren" }, // Windows-1252 u-umlaut
        { "de_AT@euro", "&Einf\xFCgen", "Alles &markieren" },
        { "de", "&Einf\xFCgen", "Alles &markieren" },
        { "en_GB.UTF-8", "&Paste", "Select &All" },
        { "C", "&Paste", "Select &All" },
        { "dsb_DE.UTF-8", "&Paste", "Select &All" }, // spoken in Germany, but not German
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        source.name = c.locale;
        EXPECT_STREQ(system_string(SystemString::Paste), c.paste);
        EXPECT_STREQ(system_string(SystemString::SelectAll), c.select_all);
    }
    source.name = "de_DE.UTF-8";
    // The literal is split because "c" is a hex digit, so \xFC followed by "c" would be read as
    // one longer escape.
    EXPECT_STREQ(system_string(SystemString::Undo), "&R\xFC" "ckg\xE4ngig");
    EXPECT_STREQ(system_string(SystemString::Delete), "&L\xF6schen");
    platform::base::set_locale_source(previous);
}

} // namespace

} // namespace system_strings_test
} // namespace
