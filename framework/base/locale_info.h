#pragma once

// The user's regional settings as the framework understands them: the UI language and date
// format that a new workstation starts with, and the country values (currency, VAT rates, time
// zone) of the user's locale.

#include "platform/mfc/mfc.h"

/// The user's locale, read into the framework's own codes.
class CLocaleInfo {
public:
    CLocaleInfo();

    /// Country 0, German, date format 0, "EUR", ",", first-week rule 2, VAT 700 and 1900,
    /// "Europe/Berlin".
    void SetDefaults();
    /// Fills the record from the user's locale, starting from the defaults. FALSE when the
    /// short-date pattern or the language cannot be read; what was read before stays.
    BOOL ReadUserLocale();

    int m_nCountry = 0;            ///< the framework's own country number, 0 unknown
    int m_nLanguage = 0;           ///< UI language index 0..6
    int m_nDateFormat = 0;         ///< date-format code 0..5
    CString m_strCurrency;         ///< ISO-style code such as "EUR"
    CString m_strDecimalSeparator; ///< "," or "."
    int m_nFirstWeekRule = 2;      ///< as LOCALE_IFIRSTWEEKOFYEAR, 0..2
    int m_nReducedVat = 700;       ///< hundredths of a percent
    int m_nStandardVat = 1900;     ///< hundredths of a percent
    CString m_strTimeZone;         ///< a tz database name
};

/// The date-format code of a Windows short-date pattern such as "dd.MM.yyyy".
int DateFormatFromPattern(const char* pszPattern);
