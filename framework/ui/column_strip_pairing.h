#pragma once

// Pairs the column strips of a dialog with its report lists while the dialog's items are
// converted. A strip and a list that follow each other in the walk, in either order, are linked:
// the list converted last waits for a strip, and a strip waits for a list. Linking forgets both.
// Strips are moved under their list until the first "<colwnd2>" strip of the dialog, which keeps
// its own place and every later strip's.

#include "platform/mfc/mfc.h"

class CColumnWnd;

class ColumnStripPairing {
public:
    /// A converted list; ppLinkedStrip is the list's own linked-strip field, written on linking.
    void AddList(CListCtrl* pList, CColumnWnd** ppLinkedStrip);
    /// A converted strip; bKeepPlace for "<colwnd2>" turns moving off for the rest of the walk.
    void AddStrip(CColumnWnd* pStrip, BOOL bKeepPlace);

private:
    void LinkWhenBothWait();

    CListCtrl* m_pList = nullptr;
    CColumnWnd** m_ppLinkedStrip = nullptr;
    CColumnWnd* m_pStrip = nullptr;
    BOOL m_bMoveStrips = TRUE;
};
