/*
 * Reads and writes an ini file as a flat list of owned entries. Reading splits each line at its
 * first "=" and files it under the last section line seen. Writing sorts stably by section, skips
 * entries that the profile checks refuse, and replaces the whole file in one call.
 */
#include "framework/base/ini_array.h"

#include <algorithm>
#include <new>
#include <string>

BOOL IniArray::ReadFile(const char* pszPath)
{
    // The list is emptied before the open, so a file that cannot be opened leaves it empty.
    DeleteItems();
    CStdioFile file;
    if (!file.Open(pszPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return FALSE;

    CString strSection = "Global";
    CString strLine;
    BOOL bResult = TRUE;
    while (file.ReadString(strLine)) {
        if (strLine.Left(1) == "[") {
            // The first and last characters are dropped on the assumption that "]" closes the
            // line.
            strSection = strLine.Mid(1, strLine.GetLength() - 2);
            continue;
        }
        // Values may hold "=" themselves (Base64 padding, addresses, JSON), so only the first one
        // separates.
        const int nEquals = strLine.Find('=');
        if (nEquals < 0)
            continue;
        // Duplicate names are kept as separate items, not merged.
        if (Add(IniItem(strSection, strLine.Left(nEquals), strLine.Mid(nEquals + 1))) < 0) {
            bResult = FALSE;
            break;
        }
    }
    file.Close();
    return bResult;
}

BOOL IniArray::WriteFile(const char* pszPath)
{
    // A stable sort keeps file order within a section; _mbsicmp compares multibyte text without
    // regard to case.
    std::stable_sort(m_Items.begin(), m_Items.end(), [](const IniItem* pLeft, const IniItem* pRight) {
        return _mbsicmp(reinterpret_cast<const unsigned char*>(pLeft->m_strSection.GetString()),
                        reinterpret_cast<const unsigned char*>(pRight->m_strSection.GetString())) < 0;
    });

    std::string text;
    BOOL bAllWritten = TRUE;
    // Starting empty, items of an empty section that sorts first stand before any section line.
    CString strLastSection;
    for (const IniItem* pItem : m_Items) {
        if (!AfxIsProfileEntryWritable(pItem->m_strSection, pItem->m_strName, pItem->m_strValue)) {
            bAllWritten = FALSE;
            continue;
        }
        // Sections are compared without regard to case, so "Main" and "MAIN" share one header,
        // spelled as in the first item written.
        if (_mbsicmp(reinterpret_cast<const unsigned char*>(pItem->m_strSection.GetString()),
                     reinterpret_cast<const unsigned char*>(strLastSection.GetString())) != 0) {
            text.append("[").append(pItem->m_strSection.GetString()).append("]\r\n");
            strLastSection = pItem->m_strSection;
        }
        text.append(pItem->m_strName.GetString()).append("=").append(pItem->m_strValue.GetString()).append("\r\n");
    }
    // The file is replaced even when some items were skipped; the result then becomes FALSE.
    if (!AfxReplaceFileContents(pszPath, text))
        return FALSE;
    return bAllWritten;
}

int IniArray::Add(const IniItem& item)
{
    // The nothrow new reports a failed allocation as -1 and throws no exception.
    IniItem* pItem = new (std::nothrow) IniItem(item);
    if (pItem == nullptr)
        return -1;
    return BasicClassArrayT<IniItem>::Add(pItem);
}
