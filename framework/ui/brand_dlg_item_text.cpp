#include "framework/ui/brand_dlg_item_text.h"

#include "framework/base/edition_branding.h"
#include "framework/ui/new_dialog.h"

void BrandDlgItemText(UINT nID, CNewDialog* pDlg)
{
    CWnd* pItem = pDlg->GetDlgItem(int(nID));
    if (pItem == nullptr)
        return;
    CString strText;
    pItem->GetWindowText(strText);
    const CString strBranded = BrandText(strText);
    // An unchanged text is not set again, so that the own edition never repaints a control.
    if (strBranded != strText)
        pItem->SetWindowText(strBranded);
}
