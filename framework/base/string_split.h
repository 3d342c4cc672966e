#pragma once

#include "platform/mfc/mfc.h"

/// Cuts a text at a separator into parts. Empty parts count: the text before the first
/// separator, between two adjacent ones and after the last one, so "a;b;" gives "a", "b", "".
class CStringSplit {
public:
    CStringSplit() = default;
    /// Splits at once when a text is given; a null text leaves the object empty.
    CStringSplit(const char* pszText, const char* pszSeparator);

    /// Replaces the parts by those of `pszText` and returns their count. An empty text gives one
    /// empty part; an empty or null separator gives one part, the whole text.
    int Split(const char* pszText, const char* pszSeparator);

    /// A copy of part `i`; empty when `i` is outside 0..count-1.
    CString GetAt(int i) const;

    int m_nCount = 0;          ///< number of parts of the last split
    CStringArray m_astrParts;  ///< the parts in order
};
