#pragma once

#include "platform/mfc/mfc.h"

/// Reads one value of a number file or a comma list: leading blanks are skipped, then an optional
/// "-", then digits up to the first other character; an empty text gives 0. Ids are unsigned
/// 32-bit numbers, and older files also hold negative values, so the number is clamped to
/// -2^31 .. 2^32-1 and kept modulo 2^32: "4294967295" and "-1" both give 0xFFFFFFFF.
DWORD ParseNumberListValue(const char* pBegin, const char* pEnd);

/// The operations that CMyDWordArray and CMyUIntArray share over their MFC base (CDWordArray or
/// CUIntArray, both of 32-bit unsigned values). Instantiated in my_number_array.cpp for the two.
template <class BASE>
class CMyNumberArrayT : public BASE {
public:
    /// Element nIndex, or 0 for an index outside the array: reading never fails.
    DWORD GetAt(INT_PTR nIndex) const;

    /// Empties the array and reads a number file (a count line, which is ignored, then one value
    /// per line). FALSE when the file is missing, unreadable or has no count line.
    BOOL LoadFromFile(const char* pszPath);
    /// Replaces the file at once (AfxReplaceFileContents) by the count ("%d") and one value
    /// ("%lu") per line, with CR LF line ends. FALSE, with the old file unchanged, when it cannot
    /// be written.
    BOOL SaveToFile(const char* pszPath) const;

    /// Index of the first element equal to dwValue, -1 if none.
    int Find(DWORD dwValue) const;
    /// A new array (released with delete[]) of the element indices in ascending value order;
    /// null for fewer than 2 elements or when memory runs out.
    int* GetSortedIndex() const;
    /// Ascending order; arrays of fewer than 2 elements stay as they are.
    void Sort();
    /// Index of dwValue in an ascending array, -1 if it is absent. With duplicates, any index that
    /// holds the value may come back.
    int FindSorted(DWORD dwValue) const;
    /// The sum of all elements without overflow.
    ULONGLONG Sum64() const;
    /// Empties the array and appends the values of a comma list ("1,,3," gives 1, 0, 3, 0; an
    /// empty text gives nothing). Returns the element count.
    int ParseList(const CString& strText);
    /// Removes every element equal to dwValue.
    void RemoveValue(DWORD dwValue);
};
