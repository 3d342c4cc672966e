/*
 * Reads the user's Windows locale into CLocaleInfo's framework codes. ReadUserLocale starts from
 * SetDefaults and derives the date-format code from the short-date pattern. It then maps the ISO
 * language name to a language index and takes country, currency, VAT and time zone from the
 * kCountries row of the user's LCID. Last come the decimal separator and the first-week rule. Any
 * value that is not found or not readable keeps its default.
 */
#include "framework/base/locale_info.h"

#include <cstring>

namespace {

/// The country values of one or more Windows locale ids; a null currency, zero rates or a null
/// zone keep the defaults.
struct CountryRow {
    // Up to three ids per row; unused slots are zero, and FindCountry skips them.
    LCID ids[3];
    int nCountry;
    const char* pszCurrency;
    int nReducedVat;
    // A zero here marks a row without rates; ReadUserLocale tests only nReducedVat and then keeps
    // both default rates together.
    int nStandardVat;
    const char* pszTimeZone;
};

// Searched in order by FindCountry, so if an id appeared twice the earlier row would win.
constexpr CountryRow kCountries[] = {
    {{1030}, 1, "DKK", 2500, 2500, nullptr},
    {{1032}, 24, nullptr, 900, 1900, nullptr},
    {{1033}, 18, "USD", 700, 900, nullptr},
    {{1034, 3082}, 29, nullptr, 800, 1800, "Europe/Madrid"},
    {{1035}, 28, nullptr, 1700, 2200, nullptr},
    {{1036}, 19, nullptr, 550, 1960, "Europe/Paris"},
    {{1040}, 25, nullptr, 600, 2000, nullptr},
    {{1043, 1122}, 3, nullptr, 600, 1900, "Europe/Amsterdam"},
    {{1044, 2068}, 26, "NKR", 1100, 2500, nullptr},
    {{1045}, 27, "PLN", 800, 2300, nullptr},
    {{1053}, 30, "SEK", 1200, 2500, nullptr},
    {{1055}, 31, "TRY", 800, 1800, nullptr},
    {{1134, 4103, 5132}, 20, nullptr, 600, 1500, nullptr},
    {{2055, 2064, 4108}, 21, "CHF", 360, 760, "Europe/Zurich"},
    {{2057}, 17, "GBP", 500, 1500, nullptr},
    {{2060, 2067}, 2, nullptr, 600, 2100, "Europe/Brussels"},
    {{3079}, 22, nullptr, 1000, 2000, "Europe/Vienna"},
    {{3081}, 4, "AUD", 1000, 1000, nullptr},
    {{3084, 4105}, 6, "CAD", 500, 500, nullptr},
    {{5127}, 23, "CHF", 240, 760, nullptr},
    {{5129}, 12, "NZD", 0, 0, nullptr},
    {{6153}, 9, nullptr, 1350, 2100, nullptr},
    {{7177}, 15, "ZAR", 0, 0, nullptr},
    {{8201}, 10, "JMD", 0, 0, nullptr},
    {{9225}, 7, nullptr, 0, 0, nullptr},
    {{10249}, 5, "USD", 0, 0, nullptr},
    {{11273}, 16, "TTD", 0, 0, nullptr},
    {{13321}, 13, "PHP", 0, 0, nullptr},
    {{16393}, 8, "INR", 0, 0, nullptr},
    {{17417}, 11, "MYR", 0, 0, nullptr},
    {{18441}, 14, "SGD", 0, 0, nullptr},
};

// Linear search over every id of every row; returns null when no row holds lcid.
const CountryRow* FindCountry(LCID lcid)
{
    for (const CountryRow& row : kCountries) {
        for (LCID id : row.ids) {
            // The zero check stops an lcid of 0 from matching the zero padding of shorter rows.
            if (id != 0 && id == lcid)
                return &row;
        }
    }
    return nullptr;
}

/// One locale value as text; FALSE when the call fails.
BOOL ReadLocaleText(LCTYPE type, CString& strValue)
{
    // GetLocaleInfoA returns 0 on failure, which includes a value too long for the 100-byte
    // buffer.
    char szBuffer[100] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, szBuffer, sizeof szBuffer) <= 0)
        return FALSE;
    strValue = szBuffer;
    return TRUE;
}

} // namespace

int DateFormatFromPattern(const char* pszPattern)
{
    // Prefers '/' over '-' when both occur anywhere in the pattern; '.' is the fallback even when
    // the pattern holds no dot.
    const char* pszSeparator = std::strchr(pszPattern, '/') != nullptr   ? "/"
                               : std::strchr(pszPattern, '-') != nullptr ? "-"
                                                                         : ".";
    // Only the first character decides the order. Year first gives 5 for any separator. Month
    // first gives 4 for '-', 3 for '/' and 0 for '.'. Anything else gives 0, 1 or 2 for '.', '-'
    // or '/'. So "dd.MM.yyyy" gives 0, "M/d/yyyy" gives 3, and an empty pattern gives 0.
    const char cFirst = pszPattern[0];
    if (cFirst == 'y' || cFirst == 'Y')
        return 5;
    if (cFirst == 'm' || cFirst == 'M')
        return *pszSeparator == '-' ? 4 : *pszSeparator == '/' ? 3 : 0;
    return *pszSeparator == '.' ? 0 : *pszSeparator == '-' ? 1 : 2;
}

CLocaleInfo::CLocaleInfo()
{
    SetDefaults();
}

void CLocaleInfo::SetDefaults()
{
    m_nCountry = 0;
    m_nLanguage = 0;
    m_nDateFormat = 0;
    m_strCurrency = "EUR";
    m_strDecimalSeparator = ",";
    m_nFirstWeekRule = 2;
    m_nReducedVat = 700;
    m_nStandardVat = 1900;
    m_strTimeZone = "Europe/Berlin";
}

BOOL CLocaleInfo::ReadUserLocale()
{
    SetDefaults();

    char szPattern[100] = {};
    // A pattern of fewer than three characters cannot name day, month and year.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, szPattern, sizeof szPattern) < 4)
        return FALSE;
    m_nDateFormat = DateFormatFromPattern(szPattern);

    CString strLanguage;
    if (!ReadLocaleText(LOCALE_SISO639LANGNAME, strLanguage))
        return FALSE;
    // Lowercased so the comparison ignores the case the system reports.
    strLanguage.MakeLower();
    static const char* const kLanguages[] = {"nl", "en", "fr", "es", "it", "pl"};
    // Stored as i + 1 because index 0 is the default language; a name not in the list keeps 0.
    for (int i = 0; i < 6; ++i) {
        if (strLanguage == kLanguages[i])
            m_nLanguage = i + 1;
    }

    // Only the user's default LCID is looked up, so a locale outside the table keeps every country
    // default.
    if (const CountryRow* pRow = FindCountry(GetUserDefaultLCID())) {
        m_nCountry = pRow->nCountry;
        if (pRow->pszCurrency != nullptr)
            m_strCurrency = pRow->pszCurrency;
        if (pRow->nReducedVat != 0) {
            m_nReducedVat = pRow->nReducedVat;
            m_nStandardVat = pRow->nStandardVat;
        }
        if (pRow->pszTimeZone != nullptr)
            m_strTimeZone = pRow->pszTimeZone;
    }

    CString strValue;
    // Any separator other than "." becomes ",", so the field only ever holds one of these two.
    if (ReadLocaleText(LOCALE_SDECIMAL, strValue))
        m_strDecimalSeparator = strValue == "." ? "." : ",";
    if (ReadLocaleText(LOCALE_IFIRSTWEEKOFYEAR, strValue)) {
        const int nRule = atoi(strValue);
        // Values outside 0..2 fall back to 2; non-numeric text reads as 0 through atoi.
        m_nFirstWeekRule = nRule >= 0 && nRule <= 2 ? nRule : 2;
    }
    // Failed reads of the separator or the week rule are not reported; those fields just keep
    // their defaults.
    return TRUE;
}
