/*
 * Stores rectangles as malloc'd copies behind the pointer array's slots and frees them with free,
 * both in RemoveAll and in the destructor; lookups skip null slots.
 */
#include "framework/base/rect_array.h"

#include <cstdlib>

void DeletePtrArrayItems(CPtrArray& array)
{
    const INT_PTR nCount = array.GetSize();
    for (INT_PTR i = 0; i < nCount; ++i)
        std::free(array.GetAt(i));
    array.RemoveAll();
}

CRectArray::~CRectArray()
{
    DeletePtrArrayItems(*this);
}

int CRectArray::Add(const RECT& rect)
{
    auto* pRect = static_cast<RECT*>(std::malloc(sizeof(RECT)));
    if (pRect == nullptr)
        return -1;
    *pRect = rect;
    try {
        return static_cast<int>(CPtrArray::Add(pRect));
    } catch (CMemoryException* e) {
        e->Delete();
        std::free(pRect);
        return -1;
    }
}

void CRectArray::Append(const CRectArray& other)
{
    // The count is taken once, so appending an array to itself copies only its original
    // rectangles; copies that fail for lack of memory are left out.
    const INT_PTR nCount = other.GetSize();
    for (INT_PTR i = 0; i < nCount; ++i)
        Add(other.GetRect(i));
}

void CRectArray::RemoveAll()
{
    DeletePtrArrayItems(*this);
}

const RECT& CRectArray::GetRect(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize() || CPtrArray::GetAt(nIndex) == nullptr)
        return m_rcEmpty;
    return *static_cast<const RECT*>(CPtrArray::GetAt(nIndex));
}

int CRectArray::HitTest(POINT pt) const
{
    const INT_PTR nCount = GetSize();
    for (INT_PTR i = 0; i < nCount; ++i) {
        const auto* pRect = static_cast<const RECT*>(CPtrArray::GetAt(i));
        // PtInRect excludes the right and bottom edges, so a point on them goes to a later
        // rectangle or to -1.
        if (pRect != nullptr && PtInRect(pRect, pt))
            return static_cast<int>(i);
    }
    return -1;
}
