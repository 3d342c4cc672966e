#pragma once

// The MFC arrays that the program uses: CDWordArray, CUIntArray, CStringArray and CPtrArray.
// A bad index throws CInvalidArgException*, a failed allocation CMemoryException*.

#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/mfc/exception.h"
#include "platform/mfc/object.h"
#include "platform/mfc/string.h"
#include "platform/win32/base/types.h"

namespace platform::mfc {

/// The members the four arrays share. Self is the array class itself, so that Append, Copy and
/// InsertAt take only arrays of the same class.
template <class Self, class T>
class TypedArray : public CObject {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_items.empty(); }

    /// New elements are zero (or empty strings). Growth is std::vector's, so the grow-by hint
    /// is accepted for MFC callers but not needed.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        static_cast<void>(nGrowBy);
        if (nNewSize < 0)
            AfxThrowInvalidArgException();
        guard_allocation([&] { m_items.resize(static_cast<size_t>(nNewSize)); });
    }
    void FreeExtra() { m_items.shrink_to_fit(); }
    void RemoveAll() { m_items.clear(); }

    const T& GetAt(INT_PTR nIndex) const { return m_items[checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, const T& newElement) { m_items[checked(nIndex)] = newElement; }
    T& ElementAt(INT_PTR nIndex) { return m_items[checked(nIndex)]; }
    const T& ElementAt(INT_PTR nIndex) const { return m_items[checked(nIndex)]; }
    const T& operator[](INT_PTR nIndex) const { return m_items[checked(nIndex)]; }
    T& operator[](INT_PTR nIndex) { return m_items[checked(nIndex)]; }
    /// The elements in order; may be null while the array is empty.
    T* GetData() { return m_items.data(); }
    const T* GetData() const { return m_items.data(); }

    /// Grows the array when nIndex lies past its end.
    void SetAtGrow(INT_PTR nIndex, const T& newElement)
    {
        if (nIndex < 0)
            AfxThrowInvalidArgException();
        T value = newElement; // may be an element that growing moves
        if (nIndex >= GetSize())
            SetSize(nIndex + 1);
        m_items[static_cast<size_t>(nIndex)] = std::move(value);
    }
    /// Returns the index of the new element.
    INT_PTR Add(const T& newElement)
    {
        guard_allocation([&] { m_items.push_back(newElement); });
        return GetSize() - 1;
    }
    /// Returns the index of the first appended element.
    INT_PTR Append(const Self& src)
    {
        const INT_PTR nOldSize = GetSize();
        const std::vector<T>& source = items_of(src);
        guard_allocation([&] {
            if (&source == &m_items) {
                const std::vector<T> copy(source);
                m_items.insert(m_items.end(), copy.begin(), copy.end());
            } else {
                m_items.insert(m_items.end(), source.begin(), source.end());
            }
        });
        return nOldSize;
    }
    void Copy(const Self& src)
    {
        guard_allocation([&] { m_items = items_of(src); });
    }

    /// Inserts nCount copies at nIndex; an index past the end grows the array to reach it.
    void InsertAt(INT_PTR nIndex, const T& newElement, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount < 0)
            AfxThrowInvalidArgException();
        if (nCount == 0)
            return;
        T value = newElement; // may be an element that growing moves
        guard_allocation([&] {
            if (nIndex >= GetSize())
                m_items.resize(static_cast<size_t>(nIndex));
            m_items.insert(m_items.begin() + nIndex, static_cast<size_t>(nCount), value);
        });
    }
    /// Inserts every element of *pNewArray at nStartIndex, growing the array as above. A template,
    /// so that InsertAt(i, 0) inserts the value 0 instead of being ambiguous with a null array.
    template <class Array>
        requires std::same_as<std::remove_const_t<Array>, Self>
    void InsertAt(INT_PTR nStartIndex, Array* pNewArray)
    {
        if (nStartIndex < 0 || pNewArray == nullptr)
            AfxThrowInvalidArgException();
        if (pNewArray->IsEmpty())
            return;
        guard_allocation([&] {
            const std::vector<T> source = items_of(*pNewArray); // the array may be this one
            if (nStartIndex >= GetSize())
                m_items.resize(static_cast<size_t>(nStartIndex));
            m_items.insert(m_items.begin() + nStartIndex, source.begin(), source.end());
        });
    }
    /// Removes nCount elements from nIndex; they must all exist.
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount < 0 || nCount > GetSize() - nIndex)
            AfxThrowInvalidArgException();
        m_items.erase(m_items.begin() + nIndex, m_items.begin() + nIndex + nCount);
    }

protected:
    TypedArray() = default;

private:
    size_t checked(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetSize())
            AfxThrowInvalidArgException();
        return static_cast<size_t>(nIndex);
    }
    static const std::vector<T>& items_of(const Self& array)
    {
        return static_cast<const TypedArray&>(array).m_items;
    }

    std::vector<T> m_items;
};

} // namespace platform::mfc

class CDWordArray : public platform::mfc::TypedArray<CDWordArray, DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
};

class CUIntArray : public platform::mfc::TypedArray<CUIntArray, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

class CStringArray : public platform::mfc::TypedArray<CStringArray, CString> {
    DECLARE_DYNAMIC(CStringArray)
};

class CPtrArray : public platform::mfc::TypedArray<CPtrArray, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};
