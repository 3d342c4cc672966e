#pragma once

#include "platform/mfc/mfc.h"

/// The framework's text list: a CStringArray with a case-blind find, join and split, printf-style
/// appending and a reader that gives an empty text for a bad index.
class CMyStringArray : public CStringArray {
public:
    /// Index of the first element equal to the text without regard to case (the ANSI code page's
    /// case pairs, so "ÄRGER" finds "ärger"), -1 if none.
    int Find(const char* pszText) const;

    /// The elements with the separator between each two. Without bKeepEmpty, empty elements are
    /// left out together with their separators.
    CString Join(const char* pszSeparator, BOOL bKeepEmpty) const;

    /// Empties the array and cuts the text at every occurrence of the separator, empty pieces
    /// kept, the piece after the last separator always added ("" gives one empty element, "a;"
    /// cut at ";" gives "a" and ""). An empty separator keeps the whole text as one element.
    /// Returns the element count.
    int Split(const CString& strText, const char* pszSeparator);

    /// Appends one printf-style formatted element and returns its index.
    template <class... Args>
    int AddFormat(const char* pszFormat, const Args&... args)
    {
        CString strItem;
        strItem.Format(pszFormat, args...);
        return static_cast<int>(Add(strItem));
    }

    /// A copy of element nIndex, or an empty text for an index outside the array.
    CString GetAtOrEmpty(int nIndex) const;
};
