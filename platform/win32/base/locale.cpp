/*
 * Answers GetLocaleInfoA and GetUserDefaultLCID for the user's default locale from the C library's
 * locale data. A LocaleSource supplies the locale name for a category and the values read from
 * that locale. The system source takes the name from the environment, and set_locale_source can
 * install another source, with null falling back to the system one. locale_value maps each
 * supported LCTYPE to a category, fetches the values and converts them to their Windows form, such
 * as a strftime date format turned into a "dd.MM.yyyy"-style pattern.
 */
#include "platform/win32/base/locale.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string_view>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/system.h"

namespace platform::base {
namespace {

class SystemLocaleSource final : public LocaleSource {
public:
    std::string locale_name(LocaleCategory category) const override
    {
        // POSIX order; an empty variable counts as unset.
        const char* category_variable = category == LocaleCategory::Time       ? "LC_TIME"
                                        : category == LocaleCategory::Messages ? "LC_MESSAGES"
                                                                               : "LC_NUMERIC";
        // LC_ALL overrides the category's own variable, which overrides LANG; when none of them is
        // set the name is "C".
        for (const char* variable : {"LC_ALL", category_variable, "LANG"}) {
            std::string name = environment_value(variable);
            if (!name.empty())
                return name;
        }
        return "C";
    }

    std::optional<LocaleValues> values(const std::string& locale_name) const override
    {
        // Fails for a name the system has no locale for, which locale_value reports as
        // ERROR_INVALID_PARAMETER.
        locale_t locale = newlocale(LC_ALL_MASK, locale_name.c_str(), locale_t(nullptr));
        if (locale == locale_t(nullptr))
            return std::nullopt;
        LocaleValues result;
        result.date_format = nl_langinfo_l(D_FMT, locale);
        // Only the first byte is read, the day count that first_week_rule turns into a Windows
        // rule.
        result.first_week_days = static_cast<unsigned char>(*nl_langinfo_l(_NL_TIME_WEEK_1STWEEK, locale));
        result.decimal_point = nl_langinfo_l(RADIXCHAR, locale);
        freelocale(locale);
        return result;
    }
};

SystemLocaleSource g_system_source;
// Null means the system source; current_source checks this on every call.
std::atomic<LocaleSource*> g_source{nullptr};

LocaleSource& current_source()
{
    LocaleSource* source = g_source.load();
    return source != nullptr ? *source : g_system_source;
}

/// "de_DE.UTF-8@euro" -> "de_DE": the language and territory without code set and modifier.
std::string_view language_territory(std::string_view locale_name)
{
    return locale_name.substr(0, locale_name.find_first_of(".@"));
}

// Code set and modifier are ignored, so "C.UTF-8" and "POSIX" both count.
bool is_c_locale(std::string_view locale_name)
{
    const std::string_view base = language_territory(locale_name);
    return base == "C" || base == "POSIX";
}

// One row of k_lcids. Names are compared against language_territory, so they carry no code set.
struct LcidName {
    std::string_view name;
    LCID lcid;
};

// The locales whose Windows ids the program knows. Spanish of Spain takes 3082, the id Windows
// gives it by default; 1034 (the traditional sort) has no locale of its own. en_AG is the one
// English locale of the Caribbean the C library has.
constexpr LcidName k_lcids[] = {
    {"da_DK", 1030}, {"de_DE", 1031}, {"el_GR", 1032}, {"en_US", 1033}, {"fi_FI", 1035},
    {"fr_FR", 1036}, {"it_IT", 1040}, {"nl_NL", 1043}, {"nb_NO", 1044}, {"no_NO", 1044},
    {"pl_PL", 1045}, {"sv_SE", 1053}, {"tr_TR", 1055}, {"fy_NL", 1122}, {"lb_LU", 1134},
    {"de_CH", 2055}, {"en_GB", 2057}, {"fr_BE", 2060}, {"it_CH", 2064}, {"nl_BE", 2067},
    {"nn_NO", 2068}, {"de_AT", 3079}, {"en_AU", 3081}, {"es_ES", 3082}, {"fr_CA", 3084},
    {"de_LU", 4103}, {"en_CA", 4105}, {"fr_CH", 4108}, {"de_LI", 5127}, {"en_NZ", 5129},
    {"fr_LU", 5132}, {"en_IE", 6153}, {"en_ZA", 7177}, {"en_JM", 8201}, {"en_AG", 9225},
    {"en_BZ", 10249}, {"en_TT", 11273}, {"en_PH", 13321}, {"en_IN", 16393}, {"en_MY", 17417},
    {"en_SG", 18441},
};

// Converts a strftime date format into a Windows short-date pattern, copying other characters
// unchanged: "%d.%m.%Y" gives "dd.MM.yyyy" and "%-d/%-m/%y" gives "d/M/yy". Any other conversion,
// or a '%' at the end, gives nothing, which locale_value reports as ERROR_INVALID_DATA.
std::optional<std::string> short_date_pattern(std::string_view format)
{
    std::string pattern;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            pattern += format[i];
            continue;
        }
        bool unpadded = false;
        // '-' asks for the field without padding, so a single-letter field is used.
        if (++i < format.size() && format[i] == '-') {
            unpadded = true;
            ++i;
        }
        // E and O ask for the locale's era or digits; the field stays the same.
        if (i < format.size() && (format[i] == 'E' || format[i] == 'O'))
            ++i;
        if (i >= format.size())
            return std::nullopt;
        switch (format[i]) {
        case 'd': pattern += unpadded ? "d" : "dd"; break;
        // %e pads the day with a space, not a zero, so the unpadded day fits it best.
        case 'e': pattern += "d"; break;
        case 'm': pattern += unpadded ? "M" : "MM"; break;
        case 'y': pattern += unpadded ? "y" : "yy"; break;
        case 'Y': pattern += "yyyy"; break;
        case 'D': pattern += "MM/dd/yy"; break;
        case 'F': pattern += "yyyy-MM-dd"; break;
        case '%': pattern += '%'; break;
        default: return std::nullopt;
        }
    }
    return pattern;
}

/// The first-week rule of Windows for the days a locale's first week needs.
std::optional<int> first_week_rule(int days)
{
    switch (days) {
    case 1: return 0; // the week of 1 January
    case 7: return 1; // the first full week
    case 4: return 2; // the first week with four days
    default: return std::nullopt;
    }
}

/// The value as UTF-8, or std::nullopt with the last error set.
std::optional<std::string> locale_value(LCTYPE type)
{
    LocaleSource& source = current_source();
    // The language name follows the messages locale, the decimal point follows the numeric one,
    // and the date fields follow the time locale.
    const LocaleCategory category = type == LOCALE_SISO639LANGNAME ? LocaleCategory::Messages
                                    : type == LOCALE_SDECIMAL      ? LocaleCategory::Numeric
                                                                   : LocaleCategory::Time;
    const std::string name = source.locale_name(category);
    const std::optional<LocaleValues> values = source.values(name);
    if (!values) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    std::optional<std::string> result;
    switch (type) {
    case LOCALE_SSHORTDATE:
        result = short_date_pattern(values->date_format);
        break;
    case LOCALE_SISO639LANGNAME:
        // The C and POSIX locales report "en".
        if (is_c_locale(name)) {
            result = "en";
        } else {
            const std::string_view base = language_territory(name);
            // Keeps the language before the territory: "fr_CA.UTF-8" gives "fr".
            result = std::string(base.substr(0, base.find('_')));
        }
        break;
    case LOCALE_SDECIMAL:
        result = values->decimal_point;
        break;
    case LOCALE_IFIRSTWEEKOFYEAR:
        // Day counts other than 1, 7 and 4 have no Windows rule and leave the result empty.
        if (const std::optional<int> rule = first_week_rule(values->first_week_days))
            result = std::to_string(*rule);
        break;
    }
    // Only a failed conversion sets ERROR_INVALID_DATA; a locale that could not be loaded has
    // already returned with ERROR_INVALID_PARAMETER.
    if (!result)
        SetLastError(ERROR_INVALID_DATA);
    return result;
}

} // namespace

std::string user_locale_name(LocaleCategory category)
{
    return current_source().locale_name(category);
}

LocaleSource* set_locale_source(LocaleSource* source)
{
    // Returns the previous source, so a caller can restore it afterwards.
    return g_source.exchange(source);
}

} // namespace platform::base

int GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData)
{
    // Only the user's default locale is served. A cchData of 0 asks for the size, and then
    // lpLCData may be null.
    if (Locale != LOCALE_USER_DEFAULT || cchData < 0 || (cchData > 0 && lpLCData == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (LCType != LOCALE_SSHORTDATE && LCType != LOCALE_SISO639LANGNAME && LCType != LOCALE_SDECIMAL
        && LCType != LOCALE_IFIRSTWEEKOFYEAR) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const std::optional<std::string> value = platform::base::locale_value(LCType);
    if (!value)
        return 0;
    const std::string text = platform::base::utf8_to_ansi(*value);
    // The size is counted in bytes of the ANSI text and includes the terminating zero: "en" gives
    // 3.
    const int size = int(text.size()) + 1;
    if (cchData == 0)
        return size;
    if (cchData < size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The copy includes the terminating zero.
    std::memcpy(lpLCData, text.c_str(), size_t(size));
    return size;
}

LCID GetUserDefaultLCID()
{
    const std::string name = platform::base::user_locale_name(platform::base::LocaleCategory::Time);
    // The C locale gets the id that the table gives en_US.
    if (platform::base::is_c_locale(name))
        return 1033;
    const std::string_view base = platform::base::language_territory(name);
    // The match uses the language and territory only, so "fr_FR.UTF-8" finds fr_FR. A name missing
    // from the table gives LOCALE_CUSTOM_DEFAULT.
    for (const auto& row : platform::base::k_lcids) {
        if (row.name == base)
            return row.lcid;
    }
    return LOCALE_CUSTOM_DEFAULT;
}
