#pragma once

#include "platform/mfc/mfc.h"

#include "framework/base/date_value.h"
#include "framework/base/my_dword_array.h"

/// One date key per row, written as year * 10000 + month * 100 + day (0 = no date): the keys of
/// a date column while it is sorted.
class CDateArray : public CMyDWordArray {
    DECLARE_DYNAMIC(CDateArray)

public:
    /// The date of key i, taken apart without checks; the invalid-argument error for an index
    /// outside the array.
    CDateValue GetDate(int i) const;

    /// A new array (released with delete[]) of the key indices in ascending key order, equal keys
    /// in index order; null for an empty array or when memory runs out, {0} for one key.
    int* SortIndex() const;
};
