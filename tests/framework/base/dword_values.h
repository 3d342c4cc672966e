#pragma once

// The DWORD arrays' contents as vectors, for comparing them with expected values.

#include <vector>

#include "platform/mfc/mfc.h"

template <class Array>
std::vector<DWORD> values_of(const Array& array)
{
    std::vector<DWORD> values;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        values.push_back(array.GetAt(i));
    return values;
}

template <class Array>
void fill(Array& array, const std::vector<DWORD>& values)
{
    array.RemoveAll();
    for (DWORD value : values)
        array.Add(value);
}
