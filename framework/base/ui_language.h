#pragma once

// The user-interface language. Every text the user sees is written in German in the program's
// resources; a language file gives translations keyed by the German text itself (markup and printf
// conversions included), and the functions below swap a German text for its translation into the
// current language. German text without a translation stays German.
//
// Languages by index and the code used in file names: 0 "de" (German, never translated), 1 "nl",
// 2 "com" (English), 3 "fr", 4 "es", 5 "it", 6 "pl".
//
// Language files are read line by line as "key=value"; only the keys "utf8" and "item" (any case)
// count, everything else is ignored.
// - Seven-column file (a name whose language code is not "de", such as "lang_mylib.ini"): each
//   "item" holds the seven cells of one row, German first, separated by "#"; after a line "utf8=N"
//   with N > 0 the cells are separated by TAB and are UTF-8 with numeric character references.
// - Two-column file (a name whose code is "de", such as "lang_text_de.ini"): the name stands for a
//   family, one file per language, "_de.ini" replaced by "_<code>.ini"; only the current
//   language's file is read. Each "item" holds the German text, a TAB and its translation, in
//   UTF-8 without a byte-order mark (the reader would already turn marked UTF-8 into ANSI, and the
//   cell decoding would then convert it a second time).

#include "framework/base/my_string_array.h"
#include "platform/mfc/mfc.h"

/// The process-wide lookup table of the UI language, filled from a language file.
struct UiTextTable {
    static constexpr int nLanguages = 7;

    /// Set once a language file has been read to its end; never reset.
    BOOL m_bLoaded = FALSE;
    /// Row-aligned columns: row r of column 0 is a German text, of column i its translation into
    /// language i or an empty text.
    CMyStringArray m_astrColumns[nLanguages];
    /// What the language dialog offers; lookups ignore it.
    BOOL m_abAvailable[nLanguages] = {TRUE, TRUE, TRUE, TRUE, FALSE, FALSE, FALSE};
};

/// The table, created on first use.
UiTextTable& GetLanguageTable();

/// The current language index, 0 (German) at start.
unsigned int GetCurrentLanguage();
/// Makes `nLanguage` current, without a range test (lookups treat an index above 6 as German).
void SetCurrentLanguage(unsigned int nLanguage);

/// The code of a language index; a negative index means the current language. An index outside
/// 0..6 gives "de".
CString GetLanguageCode(int nIndex);
/// The index of the language code between the last "_" and the last "." of a file name (compared
/// ignoring case); -1 when there is no such code or it is shorter than two characters.
int LanguageIndexFromFileName(const char* pszFileName);

/// Replaces each "&#<decimal>;" with a code point 1..65535 by its UTF-8 bytes; other ampersands
/// stay as they are.
CString DecodeNumericEntities(const CString& strText);
/// One cell of a language file as table text: "\n" and "\t" escapes, then in the UTF-8 form the
/// numeric references and the conversion from UTF-8 to ANSI.
CString DecodeLanguageCell(const CString& strCell, BOOL bUtf8);

/// Empties the columns and fills them from a language file, looked up in the current directory,
/// then in the program folder. FALSE without a message when neither has it; FALSE after the file
/// error message when it exists but cannot be opened.
BOOL LoadLanguageFile(UiTextTable& table, const char* pszFileName);

/// The translation of a German text (found ignoring case) into a language, or the text itself.
CString TranslateText(const UiTextTable& table, const CString& strText, unsigned int nLanguage);

/// Loads resource string `nID` and translates it into the current language; FALSE (text
/// unchanged) when the string does not exist.
BOOL LoadTranslatedString(CString& strText, UINT nID);
/// The translated resource string; empty for id 0 or a missing string.
CString ResourceString(UINT nID);
/// Translates the whole text, then replaces every occurrence of the placeholder (case-sensitive)
/// by the value. Always TRUE.
BOOL TranslateReplace(CString& strText, const char* pszPlaceholder, const char* pszValue);

/// The argument-consuming part of a printf format: per conversion its "*" widths and precisions
/// and its conversion character, "%%" left out. Two formats with the same sequence take the same
/// arguments.
CString FormatConversionSequence(const char* pszFormat);
/// Loads resource string `nID` as a format template, translated when the translation takes the
/// same arguments as the German template; FALSE when the string does not exist.
BOOL LoadTranslatedFormat(CString& strTemplate, UINT nID);

/// Formats the translated resource string `nID` with the arguments into `strOut`; leaves `strOut`
/// unchanged when the string does not exist. A translation whose conversions differ from the
/// German template's is not used, so a faulty language file cannot mismatch the arguments.
template <class... Args>
void FormatResourceString(CString& strOut, UINT nID, const Args&... args)
{
    CString strTemplate;
    if (LoadTranslatedFormat(strTemplate, nID))
        strOut.Format(strTemplate, args...);
}
