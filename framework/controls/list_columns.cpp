/*
 * Reads a report list's column alignment as a DrawText flag, and its header's column count.
 */
#include "framework/controls/list_columns.h"

UINT ColumnAlignment(CListCtrl* pList, int nColumn)
{
    LVCOLUMNA column {};
    column.mask = LVCF_FMT;
    pList->GetColumn(nColumn, &column);
    // A failed GetColumn leaves fmt at 0, which falls to DT_LEFT.
    switch (column.fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

int HeaderColumnCount(CListCtrl* pList)
{
    CHeaderCtrl* pHeader = pList->GetHeaderCtrl();
    return pHeader != nullptr ? pHeader->GetItemCount() : 0;
}
