#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/mfc/mfc.h"

namespace Uni {

/// The framework's vector of plain values (numbers, bytes, handles, texts). Reading an index
/// outside it gives a default value instead of failing.
template <class T>
class ArrayT {
public:
    ArrayT() = default;
    ArrayT(const ArrayT&) = default;
    ArrayT& operator=(const ArrayT&) = default;
    virtual ~ArrayT() = default;

    int GetCount() const { return static_cast<int>(m_Items.size()); }
    BOOL IsEmpty() const { return m_Items.empty(); }

    /// Element nIndex, or T() for an index outside the array.
    T GetAt(int nIndex) const { return IsValidIndex(nIndex) ? m_Items[static_cast<size_t>(nIndex)] : T(); }
    /// Element nIndex of a number array, or 0 for an index outside the array.
    T GetAtOrZero(int nIndex) const
        requires std::is_arithmetic_v<T>
    {
        return IsValidIndex(nIndex) ? m_Items[static_cast<size_t>(nIndex)] : T(0);
    }
    /// Replaces element nIndex; an index outside the array changes nothing.
    void SetAt(int nIndex, const T& value)
    {
        if (IsValidIndex(nIndex))
            m_Items[static_cast<size_t>(nIndex)] = value;
    }
    /// Appends a value and returns its index.
    int Add(const T& value)
    {
        m_Items.push_back(value);
        return GetCount() - 1;
    }
    /// Removes nCount elements from nIndex on, as far as they exist.
    void RemoveAt(int nIndex, int nCount = 1)
    {
        if (!IsValidIndex(nIndex) || nCount <= 0)
            return;
        const auto first = m_Items.begin() + nIndex;
        m_Items.erase(first, first + std::min(nCount, GetCount() - nIndex));
    }
    /// Removes every element equal to the value, visiting the elements from the last to the first.
    void RemoveValue(const T& value)
    {
        for (int i = GetCount() - 1; i >= 0; --i) {
            if (m_Items[static_cast<size_t>(i)] == value)
                m_Items.erase(m_Items.begin() + i);
        }
    }
    /// Empties the array and frees its storage.
    void RemoveAll() { std::vector<T>().swap(m_Items); }

    T* GetData() { return m_Items.data(); }
    const T* GetData() const { return m_Items.data(); }

    auto begin() { return m_Items.begin(); }
    auto end() { return m_Items.end(); }
    auto begin() const { return m_Items.begin(); }
    auto end() const { return m_Items.end(); }

protected:
    bool IsValidIndex(int nIndex) const { return nIndex >= 0 && nIndex < GetCount(); }

    std::vector<T> m_Items;
};

/// The framework's vector of texts. Reading an index outside it gives the spare empty text, one
/// per array, which callers only read.
class StringArray : public ArrayT<CString> {
public:
    const CString& GetAt(int nIndex) const { return IsValidIndex(nIndex) ? m_Items[static_cast<size_t>(nIndex)] : m_strSpare; }

    /// Index of the first element equal to the text, byte for byte; -1 if none.
    int Find(const char* pszText) const
    {
        for (int i = 0; i < GetCount(); ++i) {
            if (m_Items[static_cast<size_t>(i)] == pszText)
                return i;
        }
        return -1;
    }

private:
    CString m_strSpare;
};

/// The framework's owning array of class objects, held by pointer. Reading an index outside it
/// (or an empty slot) gives the spare default element: one object per array, returned for every
/// bad index and never reset, so callers only read it.
template <class T>
class BasicClassArrayT {
public:
    BasicClassArrayT() = default;
    /// An array whose spare is made from these arguments, for an element type that has no default.
    template <class... SpareArgs>
    explicit BasicClassArrayT(std::in_place_t, SpareArgs&&... spareArgs) : m_Spare(std::forward<SpareArgs>(spareArgs)...)
    {
    }
    BasicClassArrayT(const BasicClassArrayT&) = delete;
    BasicClassArrayT& operator=(const BasicClassArrayT&) = delete;
    virtual ~BasicClassArrayT() { DeleteItems(); }

    int GetCount() const { return static_cast<int>(m_Items.size()); }
    BOOL IsEmpty() const { return m_Items.empty(); }

    T& GetAt(int nIndex) { return HasItem(nIndex) ? *m_Items[static_cast<size_t>(nIndex)] : m_Spare; }
    const T& GetAt(int nIndex) const { return HasItem(nIndex) ? *m_Items[static_cast<size_t>(nIndex)] : m_Spare; }

    /// Takes ownership of a heap object (also when appending fails) and appends it; returns its
    /// index.
    int Add(T* pItem)
    {
        std::unique_ptr<T> pOwned(pItem);
        m_Items.push_back(pItem);
        pOwned.release();
        return GetCount() - 1;
    }
    /// Deletes every element and frees the vector's storage.
    void DeleteItems()
    {
        for (T* pItem : m_Items)
            delete pItem;
        std::vector<T*>().swap(m_Items);
    }

protected:
    bool HasItem(int nIndex) const
    {
        return nIndex >= 0 && nIndex < GetCount() && m_Items[static_cast<size_t>(nIndex)] != nullptr;
    }

    std::vector<T*> m_Items;
    T m_Spare{};
};

} // namespace Uni
