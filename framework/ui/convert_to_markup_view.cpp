/*
 * Subclasses one dialog item as a markup view and hands it the font, colours and caption. The
 * vertical scroll bar is added before subclassing and removed again if subclassing fails.
 */
#include "framework/ui/convert_to_markup_view.h"

#include <memory>

#include "framework/ui/new_html_ctrl.h"

BOOL ConvertToMarkupView(CWnd* pDialog, UINT nID, const LOGFONT& lf, COLORREF crBack, COLORREF crText,
                         const CString& strCaption)
{
    CWnd* pItem = pDialog->GetDlgItem(static_cast<int>(nID));
    if (pItem == nullptr)
        return FALSE;
    // The view scrolls through the bar that the item gets before it is subclassed.
    pItem->ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED);
    auto pView = std::make_unique<CNewHtmlCtrl>();
    pView->m_bAutoDelete = TRUE;
    if (!pView->SubclassDlgItem(nID, pDialog)) {
        pItem->ModifyStyle(WS_VSCROLL, 0, SWP_FRAMECHANGED);
        return FALSE;
    }
    // The object is released only after subclassing succeeded. From then on the window deletes it
    // through m_bAutoDelete; on the failure path above, the unique_ptr frees it instead.
    CNewHtmlCtrl* pSubclassed = pView.release();
    pSubclassed->m_LogFont = lf;
    pSubclassed->m_crBackground = crBack;
    pSubclassed->m_crText = crText;
    pSubclassed->m_bLaidOut = FALSE;
    pSubclassed->SetWindowText(strCaption);
    return TRUE;
}
