#include "app/stationery/unit_edits.h"

#include "framework/base/ui_language.h"
#include "resources/resource.h"

CString MillimetreUnit()
{
    CString strUnit;
    LoadTranslatedString(strUnit, IDS_UNIT_MM);
    return strUnit;
}

void RefreshUnitEdits(CDialog* pDlg)
{
    CWnd* pFocus = CWnd::GetFocus();
    const HWND hFocus = pFocus != nullptr ? pFocus->GetSafeHwnd() : nullptr;
    // Writing back only after a successful read keeps a rejected entry as typed.
    if (pDlg->UpdateData(TRUE))
        pDlg->UpdateData(FALSE);
    // The handle is checked because the focused window may be gone after the exchange.
    if (hFocus != nullptr && ::IsWindow(hFocus))
        ::SetFocus(hFocus);
}
