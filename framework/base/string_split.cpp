/*
 * Splits a text at each occurrence of a separator. The parts go into m_astrParts and their count
 * into m_nCount, and GetAt checks its index against that count.
 */
#include "framework/base/string_split.h"

#include <cstring>

CStringSplit::CStringSplit(const char* pszText, const char* pszSeparator)
{
    if (pszText != nullptr)
        Split(pszText, pszSeparator);
}

int CStringSplit::Split(const char* pszText, const char* pszSeparator)
{
    m_astrParts.RemoveAll();
    const char* pszRest = pszText != nullptr ? pszText : "";
    const size_t nSeparator = pszSeparator != nullptr ? std::strlen(pszSeparator) : 0;
    if (nSeparator > 0) {
        // The search resumes after the whole separator, so with ";;" the text "a;;;b" gives "a"
        // and ";b".
        while (const char* pszFound = std::strstr(pszRest, pszSeparator)) {
            m_astrParts.Add(CString(pszRest, int(pszFound - pszRest)));
            pszRest = pszFound + nSeparator;
        }
    }
    // The rest after the last separator is always added, so every split gives at least one part.
    m_astrParts.Add(CString(pszRest));
    m_nCount = int(m_astrParts.GetSize());
    return m_nCount;
}

CString CStringSplit::GetAt(int i) const
{
    if (i < 0 || i >= m_nCount)
        return CString();
    return m_astrParts.GetAt(i);
}
