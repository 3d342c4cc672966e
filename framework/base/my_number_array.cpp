/*
 * Implements the shared number-array operations once and instantiates them at the end for both MFC
 * bases. Text enters through ParseNumberListValue, which LoadFromFile calls per line and ParseList
 * calls per comma piece. SaveToFile writes a count line and then the values, and LoadFromFile
 * skips that count line on reading. Sort reorders through the index from GetSortedIndex, and
 * FindSorted expects an array that is already ascending.
 */
#include "framework/base/my_number_array.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/base/sort_index.h"

DWORD ParseNumberListValue(const char* pBegin, const char* pEnd)
{
    const char* p = pBegin;
    while (p < pEnd && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    const bool bNegative = p < pEnd && *p == '-';
    if (bNegative)
        ++p;
    // Past these bounds the value is clamped, so digits beyond them change nothing.
    constexpr LONGLONG nMax = 0xFFFFFFFFLL;
    constexpr LONGLONG nMinMagnitude = 0x80000000LL;
    const LONGLONG nLimit = bNegative ? nMinMagnitude : nMax;
    LONGLONG nValue = 0;
    // Clamping at every digit keeps nValue at most 0xFFFFFFFF, so nValue * 10 cannot overflow the
    // 64-bit type. Example: "-3000000000" stops at 0x80000000, which negation and the cast turn
    // into 0x80000000, and "-5" gives 0xFFFFFFFB.
    for (; p < pEnd && *p >= '0' && *p <= '9'; ++p)
        nValue = std::min(nValue * 10 + (*p - '0'), nLimit);
    return static_cast<DWORD>(bNegative ? -nValue : nValue);
}

template <class BASE>
DWORD CMyNumberArrayT<BASE>::GetAt(INT_PTR nIndex) const
{
    // An element that really holds 0 reads the same as an index outside the array.
    return nIndex >= 0 && nIndex < this->GetSize() ? BASE::GetAt(nIndex) : 0;
}

template <class BASE>
BOOL CMyNumberArrayT<BASE>::LoadFromFile(const char* pszPath)
{
    // The array is emptied first, so a failed open leaves it empty rather than holding the old
    // content.
    this->RemoveAll();
    CStdioFile file;
    if (!file.Open(pszPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return FALSE;
    try {
        CString strLine;
        // The first line is read and dropped. Each later line adds one element, and a blank line
        // adds 0.
        if (!file.ReadString(strLine))
            return FALSE;
        while (file.ReadString(strLine)) {
            const char* pszLine = strLine;
            this->Add(ParseNumberListValue(pszLine, pszLine + strLine.GetLength()));
        }
    } catch (CException* e) {
        // MFC file errors are deleted here, and the array is emptied rather than left half-read.
        e->Delete();
        this->RemoveAll();
        return FALSE;
    }
    return TRUE;
}

template <class BASE>
BOOL CMyNumberArrayT<BASE>::SaveToFile(const char* pszPath) const
{
    // The whole text is built in memory before AfxReplaceFileContents is called, so running out of
    // memory returns FALSE without touching the file.
    std::string text;
    try {
        text = std::to_string(static_cast<int>(this->GetSize())) + "\r\n";
        const INT_PTR nCount = this->GetSize();
        for (INT_PTR i = 0; i < nCount; ++i)
            text.append(std::to_string(BASE::GetAt(i))).append("\r\n");
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return AfxReplaceFileContents(pszPath, text);
}

template <class BASE>
int CMyNumberArrayT<BASE>::Find(DWORD dwValue) const
{
    const INT_PTR nCount = this->GetSize();
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (BASE::GetAt(i) == dwValue)
            return static_cast<int>(i);
    }
    return -1;
}

template <class BASE>
int* CMyNumberArrayT<BASE>::GetSortedIndex() const
{
    if (this->GetSize() < 2)
        return nullptr;
    return SortIndexByUInt(this->GetData(), static_cast<int>(this->GetSize()));
}

template <class BASE>
void CMyNumberArrayT<BASE>::Sort()
{
    const std::unique_ptr<int[]> pIndex(GetSortedIndex());
    if (!pIndex)
        return;
    const INT_PTR nCount = this->GetSize();
    // The copy is needed because SetAt overwrites slots that later index entries still read.
    // Example: 30,10,20 has the index 1,2,0 and becomes 10,20,30.
    const std::vector<DWORD> copy(this->GetData(), this->GetData() + nCount);
    for (INT_PTR i = 0; i < nCount; ++i)
        this->SetAt(i, copy[static_cast<size_t>(pIndex[i])]);
}

template <class BASE>
int CMyNumberArrayT<BASE>::FindSorted(DWORD dwValue) const
{
    int nLow = 0;
    int nHigh = static_cast<int>(this->GetSize()) - 1;
    // Halve the range while more than three elements remain, then look at what is left in order.
    while (nLow + 2 < nHigh) {
        const int nMid = (nLow + nHigh) / 2;
        const DWORD dwMid = BASE::GetAt(nMid);
        if (dwMid == dwValue)
            return nMid;
        if (dwMid > dwValue)
            nHigh = nMid;
        else
            nLow = nMid;
    }
    for (int i = nLow; i <= nHigh; ++i) {
        if (BASE::GetAt(i) == dwValue)
            return i;
    }
    return -1;
}

template <class BASE>
ULONGLONG CMyNumberArrayT<BASE>::Sum64() const
{
    ULONGLONG nSum = 0;
    const INT_PTR nCount = this->GetSize();
    for (INT_PTR i = 0; i < nCount; ++i)
        nSum += BASE::GetAt(i);
    return nSum;
}

template <class BASE>
int CMyNumberArrayT<BASE>::ParseList(const CString& strText)
{
    this->RemoveAll();
    if (strText.IsEmpty())
        return 0;
    const char* p = strText;
    const char* const pEnd = p + strText.GetLength();
    for (;;) {
        // Each piece ends at the next comma or at the end: "5, 7" gives 5 and 7, because the
        // parser skips the blank. A final comma adds one empty piece, which parses to 0.
        const char* pComma = std::find(p, pEnd, ',');
        this->Add(ParseNumberListValue(p, pComma));
        if (pComma == pEnd)
            break;
        p = pComma + 1;
    }
    return static_cast<int>(this->GetSize());
}

template <class BASE>
void CMyNumberArrayT<BASE>::RemoveValue(DWORD dwValue)
{
    DWORD* pData = this->GetData();
    const INT_PTR nCount = this->GetSize();
    if (nCount == 0)
        return;
    // std::remove moves the kept values forward in their order and returns the new end, and
    // SetSize cuts off the rest. Example: 4,9,4,1 without 4 becomes 9,1.
    DWORD* pKept = std::remove(pData, pData + nCount, dwValue);
    this->SetSize(pKept - pData);
}

// The member definitions exist only in this file, so these lines generate the code for the two
// bases.
template class CMyNumberArrayT<CDWordArray>;
template class CMyNumberArrayT<CUIntArray>;
