// The main frame's part in the catalogue page's work: the page knows no frame, so it asks for a
// stored document to be opened and reports that it changed the current document's record.

#include "app/shell/main_frame.h"

#include "app/pages/page_notify.h"

void CMainFrame::OnPageOpenDocument(UINT /*nPageId*/, NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pRequest = reinterpret_cast<const NMPAGEOPENDOCUMENT*>(pNMHDR);
    OpenDocument(pRequest->dwId);
    *pResult = 0;
}

void CMainFrame::OnCurrentDocumentChanged()
{
    m_wndSideBar.ShowCurrentDocument();
}
