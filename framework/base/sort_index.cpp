#include "framework/base/sort_index.h"

#include <algorithm>
#include <new>
#include <numeric>

int* SortIndexByUInt(const DWORD* pKeys, int nCount)
{
    if (pKeys == nullptr || nCount < 2)
        return nullptr;
    int* pIndex = new (std::nothrow) int[static_cast<size_t>(nCount)];
    if (pIndex == nullptr)
        return nullptr;
    std::iota(pIndex, pIndex + nCount, 0);
    std::stable_sort(pIndex, pIndex + nCount, [pKeys](int a, int b) { return pKeys[a] < pKeys[b]; });
    return pIndex;
}
