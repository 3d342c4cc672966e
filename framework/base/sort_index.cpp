/*
 * Builds the index permutation 0..n-1 with std::iota and orders it with std::stable_sort, using a
 * comparison that looks the keys up through the indices. Each public function supplies only its
 * key type's comparison.
 */
#include "framework/base/sort_index.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <vector>

#include "framework/base/text_helpers.h"

namespace {

/// The stable index sort shared by every key type: null for fewer than 2 keys or when memory
/// runs out.
template <class Less>
int* SortIndexBy(int nCount, Less less)
{
    if (nCount < 2)
        return nullptr;
    int* pIndex = new (std::nothrow) int[static_cast<size_t>(nCount)];
    if (pIndex == nullptr)
        return nullptr;
    std::iota(pIndex, pIndex + nCount, 0);
    try {
        std::stable_sort(pIndex, pIndex + nCount, less);
    } catch (const std::bad_alloc&) {
        delete[] pIndex;
        return nullptr;
    }
    return pIndex;
}

} // namespace

int* SortIndexByUInt(const DWORD* pKeys, int nCount)
{
    if (pKeys == nullptr)
        return nullptr;
    // DWORD keys compare unsigned: 0xFFFFFFFF sorts after 0, whereas the same bits read as an int
    // (-1) would sort first.
    return SortIndexBy(nCount, [pKeys](int a, int b) { return pKeys[a] < pKeys[b]; });
}

int* SortIndexByInt(const int* pKeys, int nCount)
{
    if (pKeys == nullptr)
        return nullptr;
    return SortIndexBy(nCount, [pKeys](int a, int b) { return pKeys[a] < pKeys[b]; });
}

int* SortIndexByTrailingNumber(const CStringArray& texts)
{
    const int nCount = static_cast<int>(texts.GetSize());
    std::vector<int> keys;
    try {
        keys.reserve(static_cast<size_t>(std::max(nCount, 0)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Each text's number is parsed once here rather than on every comparison.
    for (int i = 0; i < nCount; ++i)
        keys.push_back(ParseTrailingNumber(texts[i]));
    return SortIndexBy(nCount, [&keys, &texts](int a, int b) {
        const int ka = keys[static_cast<size_t>(a)];
        const int kb = keys[static_cast<size_t>(b)];
        if (ka != kb)
            return ka < kb;
        // For example, texts "b2", "a2" and "a10" with trailing numbers 2, 2 and 10 give 1, 0, 2:
        // "a2" comes before "b2" by text, then "a10" follows.
        return _mbscmp(reinterpret_cast<const unsigned char*>(static_cast<const char*>(texts[a])),
                   reinterpret_cast<const unsigned char*>(static_cast<const char*>(texts[b])))
            < 0;
    });
}
