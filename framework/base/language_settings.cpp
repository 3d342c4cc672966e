/*
 * Keeps the language and date-format settings in the application profile and makes them current.
 * ApplyLanguageSettings reads both, falling back once to the user's locale, empties and reloads
 * the language table, and reports whether anything changed. ChooseLanguage fills a CLanguageChoice
 * from the current state, lets the registered chooser edit it, writes the result to the profile
 * and then runs ApplyLanguageSettings again. The chooser is one process-wide pointer set through
 * SetLanguageChooser.
 */
#include "framework/base/language_settings.h"

#include "framework/base/app_profile.h"
#include "framework/base/date_format_code.h"
#include "framework/base/locale_info.h"

namespace {

// Null until SetLanguageChooser is called; this file never deletes the object it points to.
CLanguageChooser* g_pLanguageChooser = nullptr;

constexpr const char* kLanguageEntry = "Language";
constexpr const char* kDateFormatEntry = "DateFormat";

} // namespace

CLanguageChooser* SetLanguageChooser(CLanguageChooser* pChooser)
{
    CLanguageChooser* pPrevious = g_pLanguageChooser;
    g_pLanguageChooser = pChooser;
    return pPrevious;
}

BOOL ApplyLanguageSettings(const char* pszLanguageFileName)
{
    // Taken before anything is applied, so the result can report a change.
    const unsigned int nPreviousLanguage = GetCurrentLanguage();
    const int nPreviousDateFormat = GetDateFormatCode();

    // Any negative stored value is treated as missing. When ReadUserLocale fails, m_nLanguage is
    // still the default 0, so 0 is stored.
    int nLanguage = int(GetAppProfileInt(kLanguageEntry, -1));
    if (nLanguage < 0) {
        CLocaleInfo locale;
        locale.ReadUserLocale();
        nLanguage = locale.m_nLanguage;
        WriteAppProfileInt(kLanguageEntry, nLanguage);
    }

    UiTextTable& table = GetLanguageTable();
    // Every column is emptied before loading, so texts of the previous language never remain.
    for (CMyStringArray& column : table.m_astrColumns)
        column.RemoveAll();
    // A stored value outside the known languages keeps the language the process has.
    if (unsigned(nLanguage) < unsigned(UiTextTable::nLanguages))
        SetCurrentLanguage(unsigned(nLanguage));
    // Language 0 loads no file; for any other language a failed load falls back to 0. A null file
    // name is passed on as an empty name.
    if (nLanguage != 0 && !LoadLanguageFile(table, pszLanguageFileName != nullptr ? pszLanguageFileName : ""))
        SetCurrentLanguage(0);

    // Unlike the language, the locale's date format is used only when ReadUserLocale succeeds;
    // otherwise 0 is stored.
    int nDateFormat = int(GetAppProfileInt(kDateFormatEntry, -1));
    if (nDateFormat < 0) {
        CLocaleInfo locale;
        nDateFormat = locale.ReadUserLocale() ? locale.m_nDateFormat : 0;
        WriteAppProfileInt(kDateFormatEntry, nDateFormat);
    }
    SetDateFormatCode(nDateFormat);

    // Compared with the values taken on entry. An out-of-range stored language never becomes
    // current, so only the language actually set counts.
    return GetCurrentLanguage() != nPreviousLanguage || nDateFormat != nPreviousDateFormat;
}

BOOL ChooseLanguage(const char* pszLanguageFileName, HWND hParent)
{
    // Without a registered chooser, this behaves like Cancel.
    if (g_pLanguageChooser == nullptr)
        return FALSE;
    CLanguageChoice choice;
    const UiTextTable& table = GetLanguageTable();
    for (int i = 0; i < UiTextTable::nLanguages; ++i)
        choice.m_abAvailable[i] = table.m_abAvailable[i];
    choice.m_nLanguage = GetCurrentLanguage();
    choice.m_nDateFormat = GetDateFormatCode();
    // On Cancel nothing has been written, so the profile and the current state stay as they were.
    if (!g_pLanguageChooser->ChooseLanguage(choice, hParent))
        return FALSE;

    // An out-of-range choice keeps the current language, and that language is what gets stored
    // below.
    if (choice.m_nLanguage < unsigned(UiTextTable::nLanguages))
        SetCurrentLanguage(choice.m_nLanguage);
    SetDateFormatCode(choice.m_nDateFormat);
    WriteAppProfileInt(kLanguageEntry, int(GetCurrentLanguage()));
    WriteAppProfileInt(kDateFormatEntry, choice.m_nDateFormat);
    // Rereads the values just written and reloads the table, discarding its change result; a
    // failed load can still reset the language to 0.
    ApplyLanguageSettings(pszLanguageFileName);
    return TRUE;
}
