#pragma once

// The keys by which a list column sorts: each cell text becomes one key before any comparison,
// so no comparison parses a text. The report list's header-click comparison reads its cells by
// rules of its own; these serve the row table's sorts.

#include "platform/mfc/mfc.h"

/// Orders two texts by their bytes (_mbscmp): negative, 0 or positive.
int CompareSortTexts(const char* pszA, const char* pszB);

/// The text lower-cased (CharLowerA) with its accents spelled out: "Äpfel" gives "aepfel".
CString MakeTextSortKey(const CString& strCell);

/// Only the digits and "-" of the text, read with the saturating atoi: "1.234,50 EUR" gives
/// 123450, "abc" 0.
int MakeIntegerSortKey(const CString& strCell);

/// (year * 100 + month) * 100 + day of the date in the cell; 0 when it holds no date.
DWORD MakeDateSortKey(const CString& strCell);

/// hour * 100 + minute of the time in the cell, 0 when it holds none: the index sorts' key.
int MakeTimeIndexKey(const CString& strCell);
/// hour * 60 + minute of the time in the cell, -1 when it holds none, so that it comes before
/// midnight: the value sorts' key.
int MakeTimeValueKey(const CString& strCell);

/// month * 100000 + day * 1000 + the year since 1800 (0..999): the date's place in the year,
/// with the year breaking ties only; 0 when the cell holds no date.
int MakeDayOfYearKey(const CString& strCell);
