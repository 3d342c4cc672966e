/*
 * Holds at most one waiting list and one waiting strip. Each Add overwrites its slot, so the order
 * list A, list B, strip S links only B to S.
 */
#include "framework/ui/column_strip_pairing.h"

#include "framework/controls/column_wnd.h"

void ColumnStripPairing::AddList(CListCtrl* pList, CColumnWnd** ppLinkedStrip)
{
    m_pList = pList;
    m_ppLinkedStrip = ppLinkedStrip;
    LinkWhenBothWait();
}

void ColumnStripPairing::AddStrip(CColumnWnd* pStrip, BOOL bKeepPlace)
{
    if (bKeepPlace)
        m_bMoveStrips = FALSE;
    m_pStrip = pStrip;
    LinkWhenBothWait();
}

void ColumnStripPairing::LinkWhenBothWait()
{
    if (m_pList == nullptr || m_pStrip == nullptr)
        return;
    *m_ppLinkedStrip = m_pStrip;
    if (m_bMoveStrips)
        m_pStrip->AttachBelow(m_pList);
    m_pList = nullptr;
    m_ppLinkedStrip = nullptr;
    m_pStrip = nullptr;
}
