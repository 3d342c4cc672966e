#pragma once

#include "platform/mfc/mfc.h"

#include "framework/base/my_number_array.h"

/// The framework's list of 32-bit values (ids, dates as keys, flags): a CDWordArray with search,
/// sort, sums, comma lists and number files.
class CMyDWordArray : public CMyNumberArrayT<CDWordArray> {
    DECLARE_DYNAMIC(CMyDWordArray)

public:
    /// Empties the array; virtual here, unlike in CDWordArray.
    virtual void RemoveAll();
};
