/*
 * Edits one tab position in millimetres through a unit edit field. OK accepts only 2 to 208 mm;
 * any other value keeps the dialog open.
 */
#include "app/documents/tab_edit_dlg.h"

#include "app/stationery/unit_edits.h"
#include "framework/base/dialog_data_exchange.h"
#include "framework/ui/uni_box_dlg.h"

BEGIN_MESSAGE_MAP(CTabEditDlg, CNewDialog)
    ON_EN_KILLFOCUS(IDC_TAB_POSITION, &CTabEditDlg::OnKillFocusPosition)
END_MESSAGE_MAP()

CTabEditDlg::CTabEditDlg(CWnd* pParent) : CNewDialog(IDD, pParent) {}

void CTabEditDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_NumberUnit(pDX, IDC_TAB_POSITION, m_position, MillimetreUnit());
}

void CTabEditDlg::OnKillFocusPosition() { RefreshUnitEdits(this); }

void CTabEditDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_position >= kMinPosition && m_position <= kMaxPosition) {
        EndDialog(IDOK);
        return;
    }
    // After the message, focus returns to the field with its whole text selected, so typing
    // replaces the rejected value.
    UniMessageBoxId(IDS_TAB_POSITION_INVALID, MB_ICONINFORMATION);
    if (CWnd* pEdit = GetDlgItem(IDC_TAB_POSITION); pEdit != nullptr) {
        pEdit->SetFocus();
        pEdit->SendMessage(EM_SETSEL, 0, -1);
    }
}
