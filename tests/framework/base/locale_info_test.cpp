/*
 * Checks that DateFormatFromPattern turns short date patterns into the framework's integer date
 * codes, and that CLocaleInfo::ReadUserLocale fills its fields from a locale the test installs
 * through LocaleScope. The fields are language, date, country, currency, VAT rates, time zone,
 * week rule and decimal separator. One LocaleScope serves every row, and use() is called before
 * each new CLocaleInfo is built, so each read sees only that row's locale. SCOPED_TRACE names the
 * pattern or locale of any failing row.
 */
#include <gtest/gtest.h>

#include "framework/base/date_format_code.h"
#include "framework/base/locale_info.h"
#include "tests/framework/base/locale_scope.h"

namespace {
namespace locale_info_test {
TEST(LocaleInfoTest, DateFormatCodeOfShortDatePatterns)
{
    struct Case {
        const char* pattern;
        int code;
    };
    // Patterns with different separators or a different order can share a code: "yyyy-MM-dd" and
    // "yyyy/MM/dd" both expect 5, and "MM.dd.yyyy" expects the same 0 as "dd.MM.yyyy".
    const Case cases[] = {
        {"dd.MM.yyyy", 0}, {"dd-MM-yyyy", 1}, {"dd/MM/yyyy", 2}, {"M/d/yyyy", 3},   {"MM-dd-yyyy", 4},
        {"yyyy-MM-dd", 5}, {"yyyy/MM/dd", 5}, {"MM.dd.yyyy", 0}, {"dd-MM/yyyy", 2}, {"d. M. yyyy", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(DateFormatFromPattern(c.pattern), c.code);
    }
}

TEST(LocaleInfoTest, ReadsTheUserLocaleIntoTheFrameworksCodes)
{
    struct Case {
        const char* locale;
        const char* date_format; // as the C library gives it
        int first_week;
        const char* decimal;
        int language, date, country;
        const char* currency;
        int reduced, standard;
        const char* zone;
        int rule;
        const char* separator;
    };
    // date_format is a C library strftime pattern such as "%d.%m.%Y", not the "dd.MM.yyyy" form of
    // the first test. It goes to the fake source together with first_week and decimal.
    const Case cases[] = {
        {"de_DE.UTF-8", "%d.%m.%Y", 4, ",", 0, 0, 0, "EUR", 700, 1900, "Europe/Berlin", 2, ","},
        {"en_GB.UTF-8", "%d/%m/%y", 4, ".", 2, 2, 17, "GBP", 500, 1500, "Europe/Berlin", 2, "."},
        {"en_US.UTF-8", "%m/%d/%Y", 1, ".", 2, 3, 18, "USD", 700, 900, "Europe/Berlin", 0, "."},
        {"nl_BE.UTF-8", "%d/%m/%y", 4, ",", 1, 2, 2, "EUR", 600, 2100, "Europe/Brussels", 2, ","},
        {"de_CH.UTF-8", "%d.%m.%Y", 4, ".", 0, 0, 21, "CHF", 360, 760, "Europe/Zurich", 2, "."},
        {"es_ES.UTF-8", "%d/%m/%y", 4, ",", 4, 2, 29, "EUR", 800, 1800, "Europe/Madrid", 2, ","},
        {"sv_SE.UTF-8", "%Y-%m-%d", 4, ",", 0, 5, 30, "SEK", 1200, 2500, "Europe/Berlin", 2, ","},
        {"pl_PL.UTF-8", "%d.%m.%Y", 4, ",", 6, 0, 27, "PLN", 800, 2300, "Europe/Berlin", 2, ","},
        // A locale the table does not name keeps every country default.
        {"pt_BR.UTF-8", "%d/%m/%Y", 1, ",", 0, 2, 0, "EUR", 700, 1900, "Europe/Berlin", 0, ","},
    };
    LocaleScope scope;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        scope.m_source.use(c.locale, c.date_format, c.first_week, c.decimal);
        CLocaleInfo info;
        ASSERT_TRUE(info.ReadUserLocale());
        EXPECT_EQ(info.m_nLanguage, c.language);
        EXPECT_EQ(info.m_nDateFormat, c.date);
        EXPECT_EQ(info.m_nCountry, c.country);
        EXPECT_STREQ(info.m_strCurrency, c.currency);
        EXPECT_EQ(info.m_nReducedVat, c.reduced);
        EXPECT_EQ(info.m_nStandardVat, c.standard);
        EXPECT_STREQ(info.m_strTimeZone, c.zone);
        EXPECT_EQ(info.m_nFirstWeekRule, c.rule);
        EXPECT_STREQ(info.m_strDecimalSeparator, c.separator);
    }

    // A locale that is not installed leaves the defaults.
    scope.m_source.use("xx_XX.UTF-8", "");
    // The empty date format makes FakeLocaleSource::values return nothing for the name. With
    // m_nCountry preset to 5, the check then shows that a failed read puts the country back to 0
    // rather than leaving it as it was.
    CLocaleInfo missing;
    missing.m_nCountry = 5;
    EXPECT_FALSE(missing.ReadUserLocale());
    EXPECT_EQ(missing.m_nCountry, 0);
    EXPECT_EQ(missing.m_nDateFormat, 0);
    EXPECT_STREQ(missing.m_strCurrency, "EUR");
}

} // namespace locale_info_test
} // namespace
