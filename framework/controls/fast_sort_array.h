#pragma once

// The value sorts of the list columns: every row becomes one item holding its key, its 64-bit
// row value and its stored index, and the items are ordered by key, then by value. The sort is
// stable, so rows equal in both keep their stored order, and a descending order is the sorted
// items read backwards.

#include <algorithm>
#include <new>

#include "platform/mfc/mfc.h"

#include "framework/base/uni_array.h"
#include "framework/controls/list_sort_keys.h"

/// The text key of the value sorts; it orders by its bytes (CompareSortTexts).
using CXString = CString;

/// One row of a value sort.
template <class K, class V>
struct FastSortItem {
    K m_Key {};
    V m_Value {};
    int m_nRow = -1; ///< the stored row index; -1 while the item is new
};

/// Orders two keys of a value sort: texts by their bytes, numbers by their type's order.
inline bool FastSortKeyLess(const CXString& a, const CXString& b) { return CompareSortTexts(a, b) < 0; }
inline bool FastSortKeyLess(int a, int b) { return a < b; }
inline bool FastSortKeyLess(unsigned long a, unsigned long b) { return a < b; }

/// The owning array of the items of one value sort.
template <class K, class V>
class FastSortArray : public Uni::BasicClassArrayT<FastSortItem<K, V>> {
public:
    using Item = FastSortItem<K, V>;

    /// Appends an item for a row; returns its index.
    int AddItem(const K& key, V value, int nRow) { return this->Add(new Item { key, value, nRow }); }

    /// Orders the items by key, then by value as an unsigned number; items equal in both keep
    /// the order in which they were added.
    void Sort()
    {
        std::stable_sort(this->m_Items.begin(), this->m_Items.end(), [](const Item* a, const Item* b) {
            if (FastSortKeyLess(a->m_Key, b->m_Key))
                return true;
            if (FastSortKeyLess(b->m_Key, a->m_Key))
                return false;
            return a->m_Value < b->m_Value;
        });
    }

    /// The rows of the sorted items, forwards or backwards, into an array of stored indices.
    void GetRows(BOOL bDescending, CDWordArray& rows) const
    {
        const int nCount = this->GetCount();
        rows.SetSize(nCount);
        for (int i = 0; i < nCount; ++i) {
            const int nFrom = bDescending ? nCount - 1 - i : i;
            rows[i] = static_cast<DWORD>(this->GetAt(nFrom).m_nRow);
        }
    }
};
