#pragma once

// The UI language and its translation table are process-wide; a test that switches the language
// or loads a language file keeps one of these for its run.

#include "framework/base/my_string_array.h"
#include "framework/base/ui_language.h"

namespace framework_test {

/// The UI language and its table as a test found them, given back when it ends.
class LanguageRestored {
public:
    LanguageRestored() : m_language(GetCurrentLanguage()), m_loaded(GetLanguageTable().m_bLoaded)
    {
        for (int i = 0; i < UiTextTable::nLanguages; ++i)
            m_columns[i].Copy(GetLanguageTable().m_astrColumns[i]);
    }
    ~LanguageRestored()
    {
        UiTextTable& table = GetLanguageTable();
        for (int i = 0; i < UiTextTable::nLanguages; ++i)
            table.m_astrColumns[i].Copy(m_columns[i]);
        table.m_bLoaded = m_loaded;
        SetCurrentLanguage(m_language);
    }
    LanguageRestored(const LanguageRestored&) = delete;
    LanguageRestored& operator=(const LanguageRestored&) = delete;

private:
    unsigned int m_language;
    BOOL m_loaded;
    CMyStringArray m_columns[UiTextTable::nLanguages];
};

} // namespace framework_test
