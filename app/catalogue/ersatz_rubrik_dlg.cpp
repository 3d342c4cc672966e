/*
 * Offers the replacement rubric for a rubric being deleted. It fills the combo box from the
 * catalogue, removes the rubric being deleted and puts the no-rubric item on top. On OK it turns
 * the chosen item's data back into a slot number for m_replacement.
 */
#include "app/catalogue/ersatz_rubrik_dlg.h"

#include "app/catalogue/katalog.h"
#include "app/catalogue/rubric_item_data.h"
#include "framework/base/ui_language.h"
#include "framework/ui/uni_box_dlg.h"

CErsatzRubrikDlg::CErsatzRubrikDlg(CWnd* pParent) : CNewDialog(IDD, pParent) {}

BOOL CErsatzRubrikDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_ERSATZ_RUBRIK_COMBO));
    if (pCombo == nullptr)
        return TRUE;
    GetKatalog()->FillCombo(pCombo);
    // Walks backwards, so deleting an item does not shift the indexes still to be visited.
    for (int nItem = pCombo->GetCount() - 1; nItem >= 0; --nItem)
        if (RubricSlotOfItem(pCombo->GetItemData(nItem)) == m_rubric)
            pCombo->DeleteString(static_cast<UINT>(nItem));
    // Counted before the no-rubric item goes in, so it tells whether any other rubric is left.
    const BOOL bOtherRubric = pCombo->GetCount() > 0;
    CString strNone;
    LoadTranslatedString(strNone, IDS_NO_RUBRIC);
    const int nNone = pCombo->InsertString(0, strNone);
    if (nNone >= 0) {
        // OnOK turns this item's slot into -1.
        pCombo->SetItemData(nNone, RUBRIC_ITEM_EXTRA);
        pCombo->SetItemHeight(nNone, static_cast<UINT>(pCombo->GetItemHeight(-1)));
    }
    // The first other rubric is offered; "Keine Rubrik" only when there is none.
    pCombo->SetCurSel(bOtherRubric ? nNone + 1 : -1);
    return TRUE;
}

void CErsatzRubrikDlg::OnOK()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_ERSATZ_RUBRIK_COMBO));
    const int nItem = pCombo != nullptr ? pCombo->GetCurSel() : CB_ERR;
    int nSlot = nItem >= 0 ? RubricSlotOfItem(pCombo->GetItemData(nItem)) : -1;
    // With no selection nSlot is -1, which never equals the slot being deleted, so OK closes with
    // m_replacement -1.
    if (nSlot == m_rubric) {
        UniMessageBoxId(IDS_CHOOSE_OTHER_RUBRIC, MB_ICONINFORMATION);
        return;
    }
    if (nSlot == RubricSlotExtra)
        nSlot = -1;
    m_replacement = nSlot;
    EndDialog(IDOK);
}
