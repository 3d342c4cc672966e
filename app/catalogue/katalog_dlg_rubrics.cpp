// The catalogue page's rubric commands: a rubric created, renamed or deleted, each change written
// into the rubric file as it is at that moment.

#include "app/catalogue/katalog_dlg.h"

#include "app/catalogue/ersatz_rubrik_dlg.h"
#include "app/catalogue/katalog.h"
#include "app/catalogue/rubric_item_data.h"
#include "framework/base/var_base.h"
#include "framework/ui/uni_box_dlg.h"

void CKatalogDlg::OnUpdateRubricCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsRubricSlot(SelectedRubric()));
}

void CKatalogDlg::OnNewRubric()
{
    CKatalog& katalog = *GetKatalog();
    if (!katalog.Load())
        return;
    const int nFree = katalog.FindFree();
    if (nFree < 0 || !katalog.EditEntry(nFree, this))
        return;
    const CString strName = katalog.GetName(nFree);
    const int nSymbol = katalog.GetSymbol(nFree);
    int nSlot = -1;
    const BOOL bSaved = ChangeRubricFileShown(katalog, [&](CGruppen& gruppen) {
        nSlot = InsertRubric(gruppen, nFree, strName, nSymbol);
        return nSlot >= 0;
    });
    if (!bSaved)
        return;
    const int nRow = SetRubricRow(-1, nSlot);
    m_RubricList.EnsureRowVisible(nRow, TRUE);
}

void CKatalogDlg::OnEditRubric()
{
    const int nSlot = SelectedRubric();
    CKatalog& katalog = *GetKatalog();
    if (!IsRubricSlot(nSlot) || !katalog.Load() || !katalog.EditEntry(nSlot, this))
        return;
    const CString strName = katalog.GetName(nSlot);
    const int nSymbol = katalog.GetSymbol(nSlot);
    const BOOL bSaved = ChangeRubricFileShown(katalog, [&](CGruppen& gruppen) {
        gruppen.SetName(nSlot, strName);
        gruppen.m_symbols[nSlot] = nSymbol;
        return TRUE;
    });
    if (!bSaved)
        return;
    const int nRow = m_RubricList.FindItemData(static_cast<DWORD>(nSlot));
    if (nRow >= 0)
        SetRubricRow(nRow, nSlot);
}

void CKatalogDlg::OnDeleteRubric()
{
    const int nSlot = SelectedRubric();
    CKatalog& katalog = *GetKatalog();
    // Loaded before anything is asked or moved: with a rubric file that cannot be read, the letters
    // would go to their replacement and the rubric would stay.
    if (!IsRubricSlot(nSlot) || !katalog.Load())
        return;
    if (UniMessageBoxId(IDS_DELETE_RUBRIC, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return;
    // The count shown may be stale: letters pasted here or moved away since the list was counted.
    if (ScanCatalogue(g_DefaultVarBase, nSlot).m_counts[nSlot] > 0) {
        CErsatzRubrikDlg dlg(this);
        dlg.m_rubric = nSlot;
        if (dlg.DoModal() != IDOK)
            return;
        const RubricMove move = ReassignRubric(g_DefaultVarBase, nSlot, dlg.m_replacement);
        FollowCurrentDocument(move.m_moved, dlg.m_replacement);
        if (!move.m_failed.empty()) {
            // The rubric stays for the letters that kept it: without it they would join the next
            // rubric created in its slot.
            RecountRubrics();
            ReportRefusedSaves(move.m_failed);
            return;
        }
    }
    const BOOL bSaved = ChangeRubricFileShown(katalog, [nSlot](CGruppen& gruppen) {
        gruppen.SetName(nSlot, "");
        gruppen.m_symbols[nSlot] = -1;
        return TRUE;
    });
    if (!bSaved)
        return;
    // The letters left without a rubric are listed: with "Keine Rubrik" exactly those of the
    // deleted one.
    g_CatalogueRubric = -1;
    m_nListedRubric = -1;
    const int nRow = m_RubricList.FindItemData(static_cast<DWORD>(nSlot));
    if (nRow >= 0)
        m_RubricList.DeleteItem(nRow);
    RecountRubrics();
}
