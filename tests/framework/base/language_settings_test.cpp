#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/base/app_profile.h"
#include "framework/base/date_format_code.h"
#include "framework/base/language_settings.h"
#include "framework/base/locale_info.h"
#include "framework/base/ui_language.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::base::LocaleCategory;
using platform::base::LocaleValues;

/// One installed locale that every category names; an empty name installs none.
class FakeLocaleSource : public platform::base::LocaleSource {
public:
    std::string locale_name(LocaleCategory) const override { return m_name; }
    std::optional<LocaleValues> values(const std::string& name) const override
    {
        if (name != m_name || m_values.date_format.empty())
            return std::nullopt;
        return m_values;
    }
    void use(const std::string& name, const std::string& date_format, int first_week = 4,
             const std::string& decimal = ",")
    {
        m_name = name;
        m_values = LocaleValues{date_format, first_week, decimal};
    }

    std::string m_name = "C";
    LocaleValues m_values;
};

/// Installs the fake locale for the test.
class LocaleScope {
public:
    LocaleScope() { m_previous = platform::base::set_locale_source(&m_source); }
    ~LocaleScope() { platform::base::set_locale_source(m_previous); }
    FakeLocaleSource m_source;

private:
    platform::base::LocaleSource* m_previous = nullptr;
};

/// An application object with a fresh registry key, so a fresh profile, with the language and date
/// format of the process back at German and 0.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        static int s_nKeys = 0;
        m_strKey.Format("LanguageSettingsTest%d", ++s_nKeys);
        m_pApp = std::make_unique<CWinApp>("scrivlo");
        m_pApp->SetRegistryKey(m_strKey);
        SetCurrentLanguage(0);
        SetDateFormatCode(0);
        GetLanguageTable().m_bLoaded = FALSE;
        m_folder.write("lang_test_fr.ini", "item=Datei\tFichier\n");
        m_folder.write("lang_test_com.ini", "item=Datei\tFile\n");
        m_folder.write("lang_test_es.ini", "item=Datei\tArchivo\n");
    }
    void TearDown() override
    {
        m_pApp.reset();
        SetCurrentLanguage(0);
        SetDateFormatCode(0);
    }

    /// A value as the registry store holds it, read without the application object.
    std::optional<DWORD> Stored(const char* pszEntry) const
    {
        CString strKey;
        strKey.Format("Software\\%s\\scrivlo\\scrivlo", m_strKey.GetString());
        HKEY hKey = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, strKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return std::nullopt;
        DWORD dwType = 0;
        DWORD dwValue = 0;
        DWORD cbData = sizeof dwValue;
        const LSTATUS status =
            RegQueryValueExA(hKey, pszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &cbData);
        RegCloseKey(hKey);
        if (status != ERROR_SUCCESS || dwType != REG_DWORD)
            return std::nullopt;
        return dwValue;
    }

    static CString Translated() { return TranslateText(GetLanguageTable(), "datei", GetCurrentLanguage()); }

    LocaleScope m_locale;
    test_support::TempDir m_folder;
    test_support::ScopedCurrentDirectory m_current { m_folder.path() };
    CString m_strKey;
    std::unique_ptr<CWinApp> m_pApp;
};

/// Answers the language dialog as scripted and keeps what it was shown.
class FakeLanguageDialog : public CLanguageChooser {
public:
    BOOL ChooseLanguage(CLanguageChoice& choice, HWND) override
    {
        m_shown = choice;
        if (!m_bOk)
            return FALSE;
        choice.m_nLanguage = m_nLanguage;
        choice.m_nDateFormat = m_nDateFormat;
        return TRUE;
    }

    BOOL m_bOk = TRUE;
    unsigned int m_nLanguage = 0;
    int m_nDateFormat = 0;
    std::optional<CLanguageChoice> m_shown;
};

} // namespace

TEST(LocaleInfoTest, DateFormatCodeOfShortDatePatterns)
{
    struct Case {
        const char* pattern;
        int code;
    };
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
    CLocaleInfo missing;
    missing.m_nCountry = 5;
    EXPECT_FALSE(missing.ReadUserLocale());
    EXPECT_EQ(missing.m_nCountry, 0);
    EXPECT_EQ(missing.m_nDateFormat, 0);
    EXPECT_STREQ(missing.m_strCurrency, "EUR");
}

TEST_F(SettingsTest, TheLocaleIsReadAndStoredOnTheFirstRunOnly)
{
    m_locale.m_source.use("fr_FR.UTF-8", "%d/%m/%Y");
    EXPECT_TRUE(ApplyLanguageSettings("lang_test_de.ini"));
    EXPECT_EQ(GetCurrentLanguage(), 3u);
    EXPECT_EQ(GetDateFormatCode(), 2);
    EXPECT_STREQ(Translated(), "Fichier");
    EXPECT_EQ(Stored("Language"), 3u);
    EXPECT_EQ(Stored("DateFormat"), 2u);

    // Later runs read the profile, whatever the locale says now.
    m_locale.m_source.use("en_US.UTF-8", "%m/%d/%Y");
    EXPECT_FALSE(ApplyLanguageSettings("lang_test_de.ini"));
    EXPECT_EQ(GetCurrentLanguage(), 3u);
    EXPECT_EQ(GetDateFormatCode(), 2);
    EXPECT_STREQ(Translated(), "Fichier");
    EXPECT_EQ(Stored("Language"), 3u);
    EXPECT_EQ(Stored("DateFormat"), 2u);
}

TEST_F(SettingsTest, StoredValuesDecideEvenOutsideTheirRange)
{
    // A language without a file falls back to German.
    m_pApp->WriteProfileInt("scrivlo", "Language", 1);
    m_pApp->WriteProfileInt("scrivlo", "DateFormat", 4);
    EXPECT_TRUE(ApplyLanguageSettings("lang_test_de.ini"));
    EXPECT_EQ(GetCurrentLanguage(), 0u);
    EXPECT_EQ(GetDateFormatCode(), 4);

    // Language 9 keeps the language the process has and loads its file; date format 9 is taken.
    SetCurrentLanguage(4);
    m_pApp->WriteProfileInt("scrivlo", "Language", 9);
    m_pApp->WriteProfileInt("scrivlo", "DateFormat", 9);
    EXPECT_TRUE(ApplyLanguageSettings("lang_test_de.ini"));
    EXPECT_EQ(GetCurrentLanguage(), 4u);
    EXPECT_STREQ(Translated(), "Archivo");
    EXPECT_EQ(GetDateFormatCode(), 9);

    // A locale that cannot be read gives date format 0 and German.
    m_pApp->SetRegistryKey(m_strKey + "Fresh");
    m_locale.m_source.use("xx_XX.UTF-8", "");
    ApplyLanguageSettings("lang_test_de.ini");
    EXPECT_EQ(GetCurrentLanguage(), 0u);
    EXPECT_EQ(GetDateFormatCode(), 0);
    EXPECT_EQ(m_pApp->GetProfileInt("scrivlo", "Language", -1), 0u);
    EXPECT_EQ(m_pApp->GetProfileInt("scrivlo", "DateFormat", -1), 0u);
}

TEST_F(SettingsTest, TheLanguageDialogsAnswerIsStoredAndApplied)
{
    m_pApp->WriteProfileInt("scrivlo", "Language", 3);
    m_pApp->WriteProfileInt("scrivlo", "DateFormat", 1);
    ApplyLanguageSettings("lang_test_de.ini");
    FakeLanguageDialog dialog;
    CLanguageChooser* pPrevious = SetLanguageChooser(&dialog);

    // Cancel changes nothing.
    dialog.m_bOk = FALSE;
    EXPECT_FALSE(ChooseLanguage("lang_test_de.ini", nullptr));
    ASSERT_TRUE(dialog.m_shown);
    EXPECT_EQ(dialog.m_shown->m_nLanguage, 3u);
    EXPECT_EQ(dialog.m_shown->m_nDateFormat, 1);
    for (int i = 0; i < UiTextTable::nLanguages; ++i)
        EXPECT_EQ(dialog.m_shown->m_abAvailable[i], GetLanguageTable().m_abAvailable[i]) << i;
    EXPECT_EQ(GetCurrentLanguage(), 3u);
    EXPECT_EQ(GetDateFormatCode(), 1);
    EXPECT_EQ(Stored("Language"), 3u);
    EXPECT_EQ(Stored("DateFormat"), 1u);

    // OK stores and applies the choice.
    dialog.m_bOk = TRUE;
    dialog.m_nLanguage = 2;
    dialog.m_nDateFormat = 5;
    EXPECT_TRUE(ChooseLanguage("lang_test_de.ini", nullptr));
    EXPECT_EQ(GetCurrentLanguage(), 2u);
    EXPECT_EQ(GetDateFormatCode(), 5);
    EXPECT_STREQ(Translated(), "File");
    EXPECT_EQ(Stored("Language"), 2u);
    EXPECT_EQ(Stored("DateFormat"), 5u);

    // A language index beyond the table keeps the current language.
    dialog.m_nLanguage = 7;
    dialog.m_nDateFormat = 3;
    EXPECT_TRUE(ChooseLanguage("lang_test_de.ini", nullptr));
    EXPECT_EQ(GetCurrentLanguage(), 2u);
    EXPECT_EQ(GetDateFormatCode(), 3);
    EXPECT_EQ(Stored("Language"), 2u);

    SetLanguageChooser(pPrevious);
}
