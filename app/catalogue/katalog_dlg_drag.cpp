// The catalogue page's drag and drop: a letter dragged from the document list onto a rubric row
// takes that rubric.

#include "app/catalogue/katalog_dlg.h"

#include "framework/base/var_base.h"

void CKatalogDlg::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pInfo = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    const int nRow = m_DocumentList.HitTest(CPoint(pInfo->ptAction));
    if (nRow < 0 || m_bDragging)
        return;
    m_nDragRow = nRow;
    m_nDropRow = -1;
    POINT ptHotSpot {};
    m_DocumentList.CreateDragImage(&ptHotSpot, nRow, &m_DragImage);
    // The image hangs at the cursor where the row was grabbed.
    CRect rcRow;
    m_DocumentList.GetItemRect(nRow, &rcRow, LVIR_BOUNDS);
    const CPoint ptGrab(pInfo->ptAction.x - rcRow.left, pInfo->ptAction.y - rcRow.top);
    m_DragImage.BeginDrag(0, ptGrab);
    CPoint ptPage(pInfo->ptAction);
    m_DocumentList.ClientToScreen(&ptPage);
    ScreenToClient(&ptPage);
    CImageList::DragEnter(this, ptPage);
    m_bDragging = TRUE;
    SetCapture();
}

void CKatalogDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CMainChildDlg2::OnMouseMove(nFlags, point);
        return;
    }
    CImageList::DragMove(point);
    CPoint ptRubrics(point);
    ClientToScreen(&ptRubrics);
    m_RubricList.ScreenToClient(&ptRubrics);
    const int nHover = m_RubricList.HitTest(ptRubrics);
    if (nHover == m_nDropRow)
        return;
    CImageList::DragShowNolock(FALSE);
    if (m_nDropRow >= 0)
        m_RubricList.SetItemState(m_nDropRow, 0, LVIS_DROPHILITED);
    m_nDropRow = nHover;
    if (nHover >= 0) {
        m_RubricList.SetItemState(nHover, LVIS_DROPHILITED, LVIS_DROPHILITED);
        m_RubricList.EnsureRowVisible(nHover, FALSE);
    }
    m_RubricList.UpdateWindow();
    CImageList::DragShowNolock(TRUE);
}

void CKatalogDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CMainChildDlg2::OnLButtonUp(nFlags, point);
        return;
    }
    const int nDropRow = m_nDropRow;
    const int nDragRow = m_nDragRow;
    EndDrag();
    if (nDropRow < 0 || nDragRow < 0 || nDragRow >= m_DocumentList.GetItemCount())
        return;
    const DWORD dwId = static_cast<DWORD>(m_DocumentList.GetItemData(nDragRow));
    const int nRubric = static_cast<int>(m_RubricList.GetItemData(nDropRow));
    // A drop on "Alle Dokumente" stores 200: the letter then belongs to no rubric.
    const DocumentMoveResult result = MoveDocumentToRubric(g_DefaultVarBase, dwId, nRubric);
    if (result == DocumentMoveResult::Unchanged)
        return;
    if (result == DocumentMoveResult::Moved)
        FollowCurrentDocument({dwId}, nRubric);
    // Also when the letter did not move: its row shows what the store holds.
    RecountRubrics();
    if (result == DocumentMoveResult::SaveFailed)
        ReportRefusedSaves({dwId});
}

void CKatalogDlg::EndDrag()
{
    // Cleared first: the release below sends WM_CAPTURECHANGED, which is no loss then.
    m_bDragging = FALSE;
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    m_DragImage.DeleteImageList();
    if (m_nDropRow >= 0 && m_nDropRow < m_RubricList.GetItemCount())
        m_RubricList.SetItemState(m_nDropRow, 0, LVIS_DROPHILITED);
    m_nDropRow = -1;
    m_nDragRow = -1;
    if (GetCapture() == this)
        ReleaseCapture();
}

void CKatalogDlg::OnCaptureChanged(CWnd* pWnd)
{
    if (m_bDragging && pWnd != this)
        EndDrag();
    CMainChildDlg2::OnCaptureChanged(pWnd);
}

void CKatalogDlg::OnCancelMode()
{
    if (m_bDragging)
        EndDrag();
    CMainChildDlg2::OnCancelMode();
}
