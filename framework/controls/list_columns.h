#pragma once

// What the list classes read of a report list's columns when they draw or print it.

#include "platform/mfc/mfc.h"

/// The DrawText alignment of a column: DT_RIGHT, DT_CENTER or DT_LEFT, as its format says.
UINT ColumnAlignment(CListCtrl* pList, int nColumn);
/// The number of columns the header shows; 0 without a header.
int HeaderColumnCount(CListCtrl* pList);
