#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/base/app_profile.h"
#include "framework/base/date_format_code.h"
#include "framework/base/language_settings.h"
#include "framework/base/ui_language.h"
#include "tests/framework/base/locale_scope.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace {
namespace language_settings_test {
namespace {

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

} // namespace language_settings_test
} // namespace
