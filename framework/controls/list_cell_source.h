#pragma once

// The cell texts of rows that a report list holds as callback items (LPSTR_TEXTCALLBACK), kept by
// the list's owner. CNewListCtrl2 reads them here directly whenever it reads a cell (sorting,
// measuring, drawing, printing) instead of asking the list view, which would send one
// LVN_GETDISPINFO per cell through the owner's message maps. The owner still answers that
// notification for any other reader of the list view.

#include "platform/mfc/mfc.h"

class IListCellSource {
public:
    virtual ~IListCellSource() = default;
    /// The stored text (markup included) of a cell of the row with this item data; null when the
    /// source cannot tell that row's texts by its item data, and the list view is asked instead.
    /// nRow, the row's place in the list, is a hint that a source may try first.
    virtual LPCSTR GetCellSource(DWORD_PTR nData, int nRow, int nColumn) const = 0;
};
