#pragma once

// The two settings of a workstation that the user chooses in the language dialog: the UI
// language and the date format. Both are integers of the application profile, "Language" and
// "DateFormat"; on the first run they come from the user's locale and are written at once, so
// the locale is read only then.

#include "framework/base/ui_language.h"
#include "platform/mfc/mfc.h"

/// What the language dialog shows and returns.
struct CLanguageChoice {
    /// The languages the dialog offers, by index.
    BOOL m_abAvailable[UiTextTable::nLanguages] = {};
    /// The language index (in: the current one; out: the chosen one).
    unsigned int m_nLanguage = 0;
    /// The date-format code (in: the current one; out: the chosen one).
    int m_nDateFormat = 0;
};

/// The language dialog as the settings see it.
class CLanguageChooser {
public:
    virtual ~CLanguageChooser() = default;
    /// Lets the user choose; TRUE on OK with the choice filled in, FALSE on Cancel.
    virtual BOOL ChooseLanguage(CLanguageChoice& choice, HWND hParent) = 0;
};

/// Makes pChooser the language dialog of ChooseLanguage and returns the one it replaces. Without
/// one, ChooseLanguage returns FALSE as if cancelled.
CLanguageChooser* SetLanguageChooser(CLanguageChooser* pChooser);

/// Reads "Language" and "DateFormat" from the profile (writing the locale's values first when
/// they are missing), loads the language table and makes both current. TRUE when the language or
/// the date format changed.
BOOL ApplyLanguageSettings(const char* pszLanguageFileName);

/// Runs the language dialog; on OK stores the choice in the profile, applies it and returns TRUE.
/// Cancel changes nothing and returns FALSE.
BOOL ChooseLanguage(const char* pszLanguageFileName, HWND hParent);
