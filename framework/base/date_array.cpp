/*
 * Decodes the yyyymmdd keys into dates and builds an index of the keys in sorted order.
 */
#include "framework/base/date_array.h"

#include <new>

#include "framework/base/sort_index.h"

IMPLEMENT_DYNAMIC(CDateArray, CMyDWordArray)

CDateValue CDateArray::GetDate(int i) const
{
    if (i < 0 || i >= GetSize())
        AfxThrowInvalidArgException();
    const DWORD dwKey = GetData()[i];
    CDateValue date;
    // Key 20240315 gives day 15, month 3 and year 2024.
    date.m_nDay = static_cast<int>(dwKey % 100);
    date.m_nMonth = static_cast<int>(dwKey % 10000 / 100);
    date.m_nYear = static_cast<int>(dwKey / 10000);
    return date;
}

int* CDateArray::SortIndex() const
{
    // A single key is already sorted, so its index is made directly.
    if (GetSize() == 1)
        return new (std::nothrow) int[1] { 0 };
    return SortIndexByUInt(GetData(), static_cast<int>(GetSize()));
}
