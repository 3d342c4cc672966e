#pragma once

// The user's locale as the Win32 locale calls report it. The values come from the POSIX locales
// named by the environment (LC_ALL, then LC_TIME / LC_MESSAGES / LC_NUMERIC, then LANG), opened
// with newlocale: the process's own C locale never changes, so numbers are never formatted or
// parsed by the user's conventions behind the program's back.

#include <optional>
#include <string>

#include "platform/win32/base/types.h"

using LCTYPE = DWORD;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_CUSTOM_DEFAULT = 0x0C00;

inline constexpr LCTYPE LOCALE_SDECIMAL = 0x0000000E;
inline constexpr LCTYPE LOCALE_SSHORTDATE = 0x0000001F;
inline constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x00000059;
inline constexpr LCTYPE LOCALE_IFIRSTWEEKOFYEAR = 0x0000100D;

/// One value of the user's locale as text; only LOCALE_USER_DEFAULT and the four LCTYPEs above
/// are known (else ERROR_INVALID_PARAMETER or ERROR_INVALID_FLAGS). Returns the length with the
/// NUL; with cchData 0 the size needed, a short buffer gives ERROR_INSUFFICIENT_BUFFER. A locale
/// that is not installed fails with ERROR_INVALID_PARAMETER, a value that has no Windows form
/// (a date pattern with a field Windows cannot show, an unknown first-week rule) with
/// ERROR_INVALID_DATA.
int GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData);
inline int GetLocaleInfo(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData)
{
    return GetLocaleInfoA(Locale, LCType, lpLCData, cchData);
}

/// The Windows locale id of the user's LC_TIME locale: the id of its language and territory where
/// the layer knows one, 1033 for the C and POSIX locales, LOCALE_CUSTOM_DEFAULT otherwise.
LCID GetUserDefaultLCID();

namespace platform::base {

enum class LocaleCategory { Time, Messages, Numeric };

/// The values of one installed locale that the locale calls read (UTF-8).
struct LocaleValues {
    std::string date_format;  ///< D_FMT of LC_TIME, in strftime form
    int first_week_days = 4;  ///< _NL_TIME_WEEK_1STWEEK: days the first week of a year needs
    std::string decimal_point; ///< RADIXCHAR of LC_NUMERIC
};

/// Where the user's locale comes from: the environment and the installed locales, or a fixed set
/// in tests.
class LocaleSource {
public:
    virtual ~LocaleSource() = default;
    /// The locale name that applies to a category ("de_DE.UTF-8"); "C" when none is set.
    virtual std::string locale_name(LocaleCategory category) const = 0;
    /// The values of a named locale; std::nullopt when it is not installed.
    virtual std::optional<LocaleValues> values(const std::string& locale_name) const = 0;
};

/// The locale name that applies to a category, from the installed source ("C" when none is set).
/// Everything of the layer that follows the user's locale asks here, so that all of it reads the
/// same names.
std::string user_locale_name(LocaleCategory category);

/// Installs the source the locale calls read; null goes back to the system source (the layer's
/// environment, see system.h, and the C library's installed locales). The source
/// must outlive its use. Returns the source installed before (null for the system source).
LocaleSource* set_locale_source(LocaleSource* source);

} // namespace platform::base
