/*
 * Turns German resource texts into the current UI language by looking them up in the one
 * process-wide UiTextTable, which LoadLanguageFile fills from a language file. The current
 * language index is module state read by both the loader and every lookup. For a two-column family
 * the loader uses it to pick the file and the single column to fill, so the language must be set
 * before the file is loaded. Format strings are used translated only when FormatConversionSequence
 * shows the translation takes the same arguments as the German template.
 */
#include "framework/base/ui_language.h"

#include "framework/base/file_error.h"
#include "framework/base/program_folders.h"
#include "framework/base/string_split.h"
#include "framework/base/text_conversions.h"
#include "framework/base/uni_stdio_file.h"

namespace {

// The position in this array is the language index used by the columns and the lookups; position 0
// is German, the table's source language.
constexpr const char* kLanguageCodes[UiTextTable::nLanguages] = {"de", "nl", "com", "fr", "es", "it", "pl"};

unsigned int g_nCurrentLanguage = 0;

/// Appends the UTF-8 bytes of a code point below 65536.
void AppendUtf8(CString& strOut, unsigned int nCodePoint)
{
    // One byte below 0x80, two below 0x800, otherwise three; for example 233 gives 0xC3 0xA9 and
    // 8364 gives 0xE2 0x82 0xAC.
    if (nCodePoint < 0x80) {
        strOut += static_cast<char>(nCodePoint);
    } else if (nCodePoint < 0x800) {
        strOut += static_cast<char>(0xC0 | (nCodePoint >> 6));
        strOut += static_cast<char>(0x80 | (nCodePoint & 0x3F));
    } else {
        strOut += static_cast<char>(0xE0 | (nCodePoint >> 12));
        strOut += static_cast<char>(0x80 | ((nCodePoint >> 6) & 0x3F));
        strOut += static_cast<char>(0x80 | (nCodePoint & 0x3F));
    }
}

/// Loads a string of the program's resources whatever its length; FALSE when it does not exist.
BOOL LoadResourceText(CString& strText, UINT nID)
{
    if (nID == 0 || nID > 0xFFFF)
        return FALSE;
    const LPCSTR lpName = MAKEINTRESOURCE(static_cast<WORD>(nID));
    HRSRC hResource = FindResource(nullptr, lpName, RT_STRING);
    if (hResource == nullptr)
        return FALSE;
    const int nSize = static_cast<int>(SizeofResource(nullptr, hResource));
    CString strLoaded;
    // The buffer takes the resource's byte size plus one for the terminator, and ReleaseBuffer
    // trims the text to the characters LoadString reports as copied.
    const int nCopied = LoadString(GetModuleHandle(nullptr), nID, strLoaded.GetBuffer(nSize + 1), nSize + 1);
    strLoaded.ReleaseBuffer(nCopied);
    strText = strLoaded;
    return TRUE;
}

/// Whether lookups translate at all: a language other than German and a table read once.
bool TranslationActive()
{
    // Even when this is true, TranslateText returns texts unchanged while column 0 is empty, as
    // after a load that failed before reading.
    return g_nCurrentLanguage != 0 && GetLanguageTable().m_bLoaded;
}

} // namespace

UiTextTable& GetLanguageTable()
{
    static UiTextTable table;
    return table;
}

unsigned int GetCurrentLanguage()
{
    return g_nCurrentLanguage;
}

void SetCurrentLanguage(unsigned int nLanguage)
{
    g_nCurrentLanguage = nLanguage;
}

CString GetLanguageCode(int nIndex)
{
    const unsigned int nLanguage = nIndex < 0 ? g_nCurrentLanguage : static_cast<unsigned int>(nIndex);
    return nLanguage < UiTextTable::nLanguages ? CString(kLanguageCodes[nLanguage]) : CString("de");
}

int LanguageIndexFromFileName(const char* pszFileName)
{
    const CString strName(pszFileName != nullptr ? pszFileName : "");
    const int nDot = strName.ReverseFind('.');
    const int nUnderscore = strName.ReverseFind('_');
    // "lang_text_de.ini" gives the code "de" and index 0; "lang_mylib.ini" gives "mylib", which
    // matches no code, so -1. An underscore after the last dot makes the length negative and is
    // rejected too.
    if (nDot < 0 || nUnderscore < 0 || nDot - nUnderscore - 1 < 2)
        return -1;
    const CString strCode = strName.Mid(nUnderscore + 1, nDot - nUnderscore - 1);
    for (int i = 0; i < UiTextTable::nLanguages; ++i) {
        if (strCode.CompareNoCase(kLanguageCodes[i]) == 0)
            return i;
    }
    return -1;
}

CString DecodeNumericEntities(const CString& strText)
{
    CString strOut;
    const int nLength = strText.GetLength();
    int i = 0;
    while (i < nLength) {
        if (strText[i] == '&' && i + 1 < nLength && strText[i + 1] == '#') {
            int j = i + 2;
            unsigned int nCodePoint = 0;
            // Stopping once the value passes 0xFFFF keeps the unsigned sum from overflowing on
            // long digit runs; "&#70000;" stops here and is then copied literally.
            while (j < nLength && strText[j] >= '0' && strText[j] <= '9' && nCodePoint <= 0xFFFF) {
                nCodePoint = nCodePoint * 10 + static_cast<unsigned int>(strText[j] - '0');
                ++j;
            }
            // Only a complete reference to a code point the table can hold is decoded; anything
            // else (no digits, no ";", zero, beyond 65535) stays as written.
            if (j > i + 2 && j < nLength && strText[j] == ';' && nCodePoint >= 1 && nCodePoint <= 0xFFFF) {
                AppendUtf8(strOut, nCodePoint);
                i = j + 1;
                continue;
            }
        }
        strOut += strText[i];
        ++i;
    }
    return strOut;
}

CString DecodeLanguageCell(const CString& strCell, BOOL bUtf8)
{
    CString strText(strCell);
    strText.Replace("\\n", "\n");
    strText.Replace("\\t", "\t");
    if (bUtf8)
        strText = Utf8ToAnsi(DecodeNumericEntities(strText));
    return strText;
}

BOOL LoadLanguageFile(UiTextTable& table, const char* pszFileName)
{
    // The columns are emptied first, so a file that cannot be found or opened leaves an empty
    // table rather than the rows of an earlier load.
    for (CMyStringArray& column : table.m_astrColumns)
        column.RemoveAll();

    const CString strName(pszFileName != nullptr ? pszFileName : "");
    const bool bTwoColumns = LanguageIndexFromFileName(strName) == 0;
    // Captured once: only this language's column is filled from a two-column file, so after a
    // later language change there are no translations until a file is loaded again.
    const unsigned int nLanguage = g_nCurrentLanguage;
    CString strPath(strName);
    if (bTwoColumns) {
        CString strSuffix;
        strSuffix.Format("_%s.ini", GetLanguageCode(-1));
        // With language 3 current, "lang_text_de.ini" becomes "lang_text_fr.ini"; for German the
        // name stays as it is and the German file itself is read.
        strPath.Replace("_de.ini", strSuffix);
    }

    CFileStatus status;
    if (!CFile::GetStatus(strPath, status)) {
        strPath = ProgramFolderFile(strPath);
        if (!CFile::GetStatus(strPath, status))
            return FALSE;
    }

    CUniStdioFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeText)) {
        ShowFileError(strName);
        return FALSE;
    }

    // A seven-column file switches to UTF-8 only for the lines after its "utf8" line, because the
    // flag never goes back to FALSE.
    BOOL bUtf8 = bTwoColumns ? TRUE : FALSE;
    CString strLine;
    CStringSplit cells;
    while (file.ReadString(strLine)) {
        const int nEquals = strLine.Find('=');
        if (nEquals < 0)
            continue;
        const CString strKey = strLine.Left(nEquals);
        CString strValue = strLine.Mid(nEquals + 1);
        strValue.Remove('\r');
        if (strKey.CompareNoCase("utf8") == 0) {
            if (atoi(strValue) > 0)
                bUtf8 = TRUE;
            continue;
        }
        if (strKey.CompareNoCase("item") != 0 || strValue.IsEmpty())
            continue;
        cells.Split(strValue, bUtf8 ? "\t" : "#");
        // A row without German text could never be found by a lookup, so it is skipped in every
        // column, which keeps the rows aligned.
        if (cells.GetAt(0).IsEmpty())
            continue;
        for (int i = 0; i < UiTextTable::nLanguages; ++i) {
            CString strCell;
            if (!bTwoColumns)
                strCell = cells.GetAt(i);
            else if (i == 0)
                strCell = cells.GetAt(0);
            else if (static_cast<unsigned int>(i) == nLanguage)
                strCell = cells.GetAt(1);
            // Each column gets exactly one entry per row, empty where there is no cell, so that
            // row r refers to the same German text in every column.
            table.m_astrColumns[i].Add(strCell.IsEmpty() ? strCell : DecodeLanguageCell(strCell, bUtf8));
        }
    }
    file.Close();
    table.m_bLoaded = TRUE;
    return TRUE;
}

CString TranslateText(const UiTextTable& table, const CString& strText, unsigned int nLanguage)
{
    if (strText.IsEmpty())
        return strText;
    if (nLanguage < 1 || nLanguage >= UiTextTable::nLanguages || table.m_astrColumns[0].IsEmpty())
        return strText;
    const CMyStringArray& german = table.m_astrColumns[0];
    const CMyStringArray& translated = table.m_astrColumns[nLanguage];
    // A linear scan in which the first matching row wins, so a later duplicate is never used, even
    // when the first row's translation is empty.
    for (int nRow = 0; nRow < german.GetSize(); ++nRow) {
        if (german[nRow].CompareNoCase(strText) != 0)
            continue;
        if (nRow < translated.GetSize() && !translated[nRow].IsEmpty())
            return translated[nRow];
        return strText;
    }
    return strText;
}

BOOL LoadTranslatedString(CString& strText, UINT nID)
{
    if (!LoadResourceText(strText, nID))
        return FALSE;
    if (TranslationActive())
        strText = TranslateText(GetLanguageTable(), strText, g_nCurrentLanguage);
    return TRUE;
}

CString ResourceString(UINT nID)
{
    CString strText;
    // The result is ignored: a missing string leaves strText as the empty text it started as.
    LoadTranslatedString(strText, nID);
    return strText;
}

BOOL TranslateReplace(CString& strText, const char* pszPlaceholder, const char* pszValue)
{
    // The text is translated before the placeholder is replaced, so the lookup key still matches
    // the German text as the language file writes it.
    if (TranslationActive())
        strText = TranslateText(GetLanguageTable(), strText, g_nCurrentLanguage);
    strText.Replace(pszPlaceholder, pszValue != nullptr ? pszValue : "");
    return TRUE;
}

CString FormatConversionSequence(const char* pszFormat)
{
    CString strSequence;
    const CString strFormat(pszFormat != nullptr ? pszFormat : "");
    const int nLength = strFormat.GetLength();
    int i = 0;
    while (i < nLength) {
        if (strFormat[i] != '%') {
            ++i;
            continue;
        }
        ++i;
        if (i < nLength && strFormat[i] == '%') {
            ++i;
            continue;
        }
        // Flags, width, precision and length modifiers: only a "*" takes an argument.
        while (i < nLength && CString("-+ #0123456789.*hlLqjztI").Find(strFormat[i]) >= 0) {
            if (strFormat[i] == '*')
                strSequence += '*';
            ++i;
        }
        // A format that ends inside a conversion still counts as one, so that it never matches a
        // complete one.
        strSequence += i < nLength ? strFormat[i] : '%';
        ++i;
    }
    return strSequence;
}

BOOL LoadTranslatedFormat(CString& strTemplate, UINT nID)
{
    CString strGerman;
    if (!LoadResourceText(strGerman, nID))
        return FALSE;
    strTemplate = strGerman;
    if (TranslationActive()) {
        const CString strTranslated = TranslateText(GetLanguageTable(), strGerman, g_nCurrentLanguage);
        // A German "%d von %d" and a translation "%d of %s" give "dd" and "ds", so the German
        // template is kept and no integer argument is read as a text.
        if (FormatConversionSequence(strTranslated) == FormatConversionSequence(strGerman))
            strTemplate = strTranslated;
    }
    return TRUE;
}
