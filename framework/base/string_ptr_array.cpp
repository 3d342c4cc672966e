/*
 * Owns heap CStrings created with new behind the pointer array's slots and deletes them in
 * RemoveAll and in the destructor.
 */
#include "framework/base/string_ptr_array.h"

#include <memory>
#include <new>

CStringPtrArray::~CStringPtrArray()
{
    RemoveAll();
}

int CStringPtrArray::Add(const char* pszText)
{
    try {
        // The unique_ptr frees the string if the slot cannot be added; ownership passes to the
        // array only after Add has succeeded.
        auto pString = std::make_unique<CString>(pszText != nullptr ? pszText : "");
        const int nIndex = static_cast<int>(CPtrArray::Add(pString.get()));
        pString.release();
        return nIndex;
    } catch (CMemoryException* e) {
        e->Delete();
        return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

void CStringPtrArray::RemoveAll()
{
    const INT_PTR nCount = GetSize();
    for (INT_PTR i = 0; i < nCount; ++i)
        delete static_cast<CString*>(CPtrArray::GetAt(i));
    CPtrArray::RemoveAll();
}

const CString& CStringPtrArray::GetString(INT_PTR nIndex) const
{
    // Out-of-range indices and null slots return the member empty string, a reference that stays
    // valid as long as the array does.
    if (nIndex < 0 || nIndex >= GetSize() || CPtrArray::GetAt(nIndex) == nullptr)
        return m_strEmpty;
    return *static_cast<const CString*>(CPtrArray::GetAt(nIndex));
}
