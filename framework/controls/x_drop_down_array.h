#pragma once

// The owned entries of a drop-down control in display order; a bad index reads an empty entry.

#include "framework/base/class_vector.h"
#include "framework/controls/x_drop_down_item.h"

/// The entries, owned; At() of a bad index gives an entry with no image, value 0 and no text.
class XDropDownArray : public ClassVector<XDropDownItem> {
public:
    /// Inserts pItem before position nIndex (the count appends) and takes it over; FALSE for an
    /// index outside 0..count, and the caller keeps the item.
    BOOL InsertAt(int nIndex, XDropDownItem* pItem);
    /// Appends a copy of every entry of source; FALSE when memory runs out.
    BOOL AppendCopies(const XDropDownArray& source);
};
