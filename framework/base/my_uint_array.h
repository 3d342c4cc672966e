#pragma once

#include "platform/mfc/mfc.h"

#include "framework/base/my_number_array.h"

/// CMyDWordArray's operations over a CUIntArray (the same 32-bit width).
class CMyUIntArray : public CMyNumberArrayT<CUIntArray> {
    DECLARE_DYNAMIC(CMyUIntArray)
};
