/*
 * Registers CMyUIntArray's run-time class with CUIntArray as its base.
 */
#include "framework/base/my_uint_array.h"

IMPLEMENT_DYNAMIC(CMyUIntArray, CUIntArray)
