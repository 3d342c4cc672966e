/*
 * Inserts owned entries without leaking or double-owning them. InsertAt reserves room before
 * wrapping the pointer, and AppendCopies builds each copy itself, deleting it when the insertion
 * fails.
 */
#include "framework/controls/x_drop_down_array.h"

#include <memory>
#include <new>

BOOL XDropDownArray::InsertAt(int nIndex, XDropDownItem* pItem)
{
    if (pItem == nullptr || nIndex < 0 || static_cast<size_t>(nIndex) > size())
        return FALSE;
    try {
        // Growing first leaves nothing to fail once the item is handed over.
        reserve(size() + 1);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // Capacity is already reserved, so this insert does not reallocate, and the unique_ptr takes
    // the item only once success is certain.
    insert(begin() + nIndex, std::unique_ptr<XDropDownItem>(pItem));
    return TRUE;
}

BOOL XDropDownArray::AppendCopies(const XDropDownArray& source)
{
    for (const auto& pEntry : source) {
        XDropDownItem* pCopy = XDropDownItem::Create();
        if (pCopy == nullptr)
            return FALSE;
        *pCopy = *pEntry;
        if (!InsertAt(static_cast<int>(size()), pCopy)) {
            delete pCopy;
            return FALSE;
        }
    }
    return TRUE;
}
