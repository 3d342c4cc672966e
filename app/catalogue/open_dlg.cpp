/*
 * Lets the user pick a stored letter and hand its record id back to the caller. The rubric combo
 * writes the process-wide filter. FillList reads that filter and lists the matching records. Every
 * change of filter or selection then runs UpdateOkButton and UpdatePreview, because both work from
 * SelectedId. OnOK closes the dialog only while a row is selected. OnNewDocument closes it with id
 * 0.
 */
#include "app/catalogue/open_dlg.h"

#include "app/catalogue/katalog.h"
#include "app/catalogue/rubric_item_data.h"
#include "framework/base/ui_language.h"
#include "framework/base/var_base.h"
#include "framework/controls/list_messages.h"
#include "framework/controls/new_list_ctrl2.h"

// Starts at the extra slot, so the first dialog of a process lists every letter.
int g_OpenRubricFilter = RubricSlotExtra;

namespace {

enum OpenColumn { kColumnTitle, kColumnCreated, kColumnCount };

/// Samples as wide as a cell of each column; the title column takes the spare width.
const char* const kColumnSamples[kColumnCount] = {"a", "00.00.000000"};

} // namespace

IMPLEMENT_DYNAMIC(COpenDlg, CNewDialog)

BEGIN_MESSAGE_MAP(COpenDlg, CNewDialog)
    ON_CBN_SELCHANGE(IDC_OPEN_RUBRIC_FILTER, &COpenDlg::OnFilterChanged)
    ON_MESSAGE(UM_LISTSELCHANGE, &COpenDlg::OnListSelectionChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_OPEN_DOCUMENT_LIST, &COpenDlg::OnDoubleClickList)
    ON_BN_CLICKED(IDC_OPEN_NEW_DOCUMENT, &COpenDlg::OnNewDocument)
END_MESSAGE_MAP()

COpenDlg::COpenDlg(CWnd* pParent) : CNewDialog(IDD, pParent)
{
    m_document.Clear();
}

CNewListCtrl2* COpenDlg::GetList()
{
    // FromHandlePermanent gives only an MFC object already attached to the control. The cast
    // yields null when that object is not a CNewListCtrl2.
    return dynamic_cast<CNewListCtrl2*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_OPEN_DOCUMENT_LIST)));
}

BOOL COpenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (CWnd* pNew = GetDlgItem(IDC_OPEN_NEW_DOCUMENT))
        pNew->ShowWindow(m_offerNew ? SW_SHOW : SW_HIDE);
    // UpdatePreview gives it the chosen letter.
    m_preview.SubclassPreview(IDC_OPEN_PREVIEW, this, nullptr, 0, FALSE);
    // FillFilter reads nothing from the list. FillList goes by g_OpenRubricFilter, not by the
    // combo.
    FillFilter();
    if (CNewListCtrl2* pList = GetList()) {
        pList->ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
        // The date column has no image: a sub-item image slot would narrow it and cut the date.
        pList->SetExtendedStyle((pList->GetExtendedStyle() | LVS_EX_GRIDLINES) & ~DWORD(LVS_EX_SUBITEMIMAGES));
        pList->SetColumnCount(kColumnCount);
        pList->SetColumnHeaders(IDS_OPEN_COLUMN_DOCUMENT);
        pList->SetColumnWidthsFromSamples(kColumnTitle, kColumnSamples);
    }
    // The list is filled before the button and preview are updated, because both read the selected
    // row.
    FillList();
    UpdateOkButton();
    UpdatePreview();
    return TRUE;
}

void COpenDlg::FillFilter()
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_OPEN_RUBRIC_FILTER));
    if (pCombo == nullptr)
        return;
    // Loaded now, so that rubrics another workstation made meanwhile are offered.
    CKatalog& katalog = *GetKatalog();
    katalog.Load();
    katalog.FillCombo(pCombo);
    // The "Alle Rubriken" item stores slot 200. For example, 51455 >> 8 = 200, the value of the
    // starting filter.
    const int nAll = pCombo->InsertString(0, ResourceString(IDS_ALL_RUBRICS));
    if (nAll >= 0) {
        pCombo->SetItemData(nAll, RUBRIC_ITEM_EXTRA);
        // Gives the inserted item the same height as the combo's selection field.
        pCombo->SetItemHeight(nAll, UINT(pCombo->GetItemHeight(-1)));
    }
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        // If no item carries the filter's slot, as with a rubric deleted since, the combo is left
        // without a selection.
        if (RubricSlotOfItem(pCombo->GetItemData(i)) == g_OpenRubricFilter) {
            pCombo->SetCurSel(i);
            break;
        }
    }
}

void COpenDlg::FillList()
{
    CNewListCtrl2* pList = GetList();
    if (pList == nullptr)
        return;
    // Redraw stays off while the list is rebuilt and sorted, and the list is repainted once at the
    // end.
    pList->SetRedraw(FALSE);
    pList->DeleteAllItems();
    CTextData record;
    while (record.ReadNext()) {
        // With slot 200 every record passes; otherwise only records whose rubric equals the
        // filter.
        if (g_OpenRubricFilter == RubricSlotExtra || record.m_rubric == g_OpenRubricFilter)
            AddRow(record);
    }
    pList->SortByFirstColumn();
    pList->SetRedraw(TRUE);
    pList->Invalidate();
}

void COpenDlg::AddRow(const CTextData& record)
{
    CNewListCtrl2* pList = GetList();
    // A symbol outside the 64 strip cells gets image -1.
    const int nImage = RubricSymbolImage(GetKatalog()->GetSymbol(record.m_rubric));
    // The row's item data is the record id, which SelectedId and OnOK read back.
    const int nRow = pList->AppendRow(record.GetTitle(), nImage, record.m_dwId, FALSE);
    if (nRow >= 0)
        pList->SetCellText(nRow, kColumnCreated, record.GetCreatedDate().Format());
}

DWORD COpenDlg::SelectedId()
{
    CNewListCtrl2* pList = GetList();
    if (pList == nullptr)
        return 0;
    int nPos = -1;
    const int nRow = pList->GetNextSelected(&nPos);
    // Id 0 also stands for "no selection", which UpdateOkButton and OnOK test.
    return nRow < 0 ? 0 : static_cast<DWORD>(pList->GetItemData(nRow));
}

void COpenDlg::UpdateOkButton()
{
    if (CWnd* pOk = GetDlgItem(IDOK))
        pOk->EnableWindow(SelectedId() != 0);
}

void COpenDlg::UpdatePreview()
{
    const DWORD dwId = SelectedId();
    m_document.Clear();
    // A record deleted meanwhile, or a body that is gone, previews as nothing.
    if (dwId != 0 && (!g_DefaultVarBase.LoadRecord(m_document.m_data, dwId)
                      || !m_document.LoadBody(GetDocumentFilePath(m_document.m_data.GetFileName()))))
        m_document.Clear();
    // Whether anything shows depends only on the loaded record id, so any failed load above leaves
    // both the preview and the title hidden.
    const BOOL bShown = m_document.m_data.m_dwId != 0;
    if (m_preview.GetSafeHwnd() != nullptr) {
        // Without a letter the preview's document pointer is cleared, so it draws no leftover
        // letter.
        m_preview.m_pTextDocument = bShown ? &m_document : nullptr;
        m_preview.Invalidate();
    }
    if (CWnd* pTitle = GetDlgItem(IDC_OPEN_TITLE)) {
        pTitle->SetWindowText(m_document.m_data.GetTitle());
        pTitle->ShowWindow(bShown ? SW_SHOW : SW_HIDE);
    }
}

void COpenDlg::OnFilterChanged()
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_OPEN_RUBRIC_FILTER));
    const int nItem = pCombo != nullptr ? pCombo->GetCurSel() : -1;
    // The filter is stored in the global, so the next open dialog starts on this rubric. Refilling
    // drops the old selection, so the button and preview are updated again.
    g_OpenRubricFilter = nItem < 0 ? 0 : RubricSlotOfItem(pCombo->GetItemData(nItem));
    FillList();
    UpdateOkButton();
    UpdatePreview();
}

LRESULT COpenDlg::OnListSelectionChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateOkButton();
    UpdatePreview();
    return 0;
}

void COpenDlg::OnDoubleClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // Posted, so OnOK runs after this notification returns. A double-click then acts like OK with
    // the row it selected.
    PostMessage(WM_COMMAND, IDOK, 0);
    *pResult = 0;
}

void COpenDlg::OnOK()
{
    const DWORD dwId = SelectedId();
    // Without a selection OK does nothing and the dialog stays open.
    if (dwId == 0)
        return;
    m_chosenId = dwId;
    EndDialog(IDOK);
}

void COpenDlg::OnNewDocument()
{
    m_chosenId = 0;
    EndDialog(IDOK);
}
