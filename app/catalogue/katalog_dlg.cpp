/*
 * Runs the catalogue page: a rubric list with one row per named slot plus an all-documents row,
 * and a document list for the rubric chosen there. Both lists are filled from ScanCatalogue on the
 * default store. RefreshRubrics rebuilds the rubric rows and lists the chosen rubric from one
 * scan, while RecountRubrics rewrites the counts in place and lists m_nListedRubric again. Rubric
 * commands change the catalogue file through ChangeRubricFileShown, document commands go through
 * the catalogue operations, and FollowCurrentDocument or DetachDeletedDocument keeps the open
 * document in step. Documents can also be dragged onto a rubric row to move them.
 */
#include "app/catalogue/katalog_dlg.h"

#include <algorithm>
#include <optional>

#include "app/catalogue/ersatz_rubrik_dlg.h"
#include "app/catalogue/katalog.h"
#include "app/catalogue/rubric_item_data.h"
#include "app/catalogue/save_dlg.h"
#include "app/documents/text_data.h"
#include "app/documents/text_document.h"
#include "app/output/vorschau_dlg.h"
#include "app/pages/page_ids.h"
#include "app/pages/page_notify.h"
#include "app/settings/stammdaten.h"
#include "framework/base/page_document.h"
#include "framework/base/ui_language.h"
#include "framework/base/var_base.h"
#include "framework/controls/list_messages.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/new_dialog.h"
#include "framework/ui/uni_box_dlg.h"

// The rubric chosen on the page, kept across page openings in this run: a slot, RubricSlotExtra
// for all documents, or -1 for none; OnDestroy writes it to "LastGroup".
int g_CatalogueRubric = -1;
// The record picked by the copy command; 0 until something is copied, which keeps paste disabled.
DWORD g_CatalogueCopiedId = 0;

namespace {

/// The caption-bar items of the page: command, style word and icon-only flag.
const PageCommand g_aCommands[] = {
    {ID_PAGE_BACK, 0, 1},
    {0, 0, 0},
    {ID_CATALOGUE_MENU, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_DOCUMENTS_MENU, PAGE_ITEM_NO_ICON, 0},
    {0, PAGE_ITEM_ALIGN_RIGHT, 0},
    {ID_FILE_PRINT_DOCUMENT, PAGE_ITEM_ALIGN_RIGHT, 1},
    {ID_PAGE_INFO, PAGE_ITEM_ALIGN_RIGHT, 1},
};

enum DocumentColumn { ColTitle, ColChanged, DocumentColumnCount };

/// The natural widths of the document list's columns; the title takes the spare width.
const char* const g_apszDocumentSamples[DocumentColumnCount] = {"a", "00.00.0000 XXXX"};
/// The rubric list's one column fills the list: its rows' raw texts, markup and both lines in
/// one, would measure far wider than they show.
const char* const g_apszRubricSamples[1] = {"a"};
/// Printing starts at the list's usual size and may shrink down to this many points.
constexpr int ListPrintSmallestPoints = 9;
/// The index of the total in the counts.
constexpr int TotalCount = RubricSlotExtra;

/// The rubric to show when the page opens and none was chosen in this run: "LastGroup" when it
/// names all documents or a rubric that exists, else none.
int RubricFromSettings()
{
    const int nLast = CStammdaten().GetLastGroup();
    if (nLast == RubricSlotExtra || (IsRubricSlot(nLast) && !GetKatalog()->GetName(nLast).IsEmpty()))
        return nLast;
    return -1;
}

/// The row image of a rubric symbol; none for a symbol no strip cell shows.
int RowImage(int nSymbol)
{
    const int nImage = RubricSymbolImage(nSymbol);
    return nImage >= 0 ? nImage : I_IMAGENONE;
}

CString RubricRowText(const CString& strName, int nCount)
{
    CString strRow;
    FormatResourceString(strRow, IDS_CATALOGUE_RUBRIC_ROW, static_cast<const char*>(strName), nCount);
    // The "<h1>" prefix is markup for the rubric list; the resource format supplies the name and
    // the count.
    return "<h1>" + strRow;
}

/// Sends the main window a command; sent, so that the frame acts before the page goes on.
void TellMainWindow(UINT nCommand)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    // Without a main window, or one that has no handle yet, nothing is sent.
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr)
        pMainWnd->SendMessage(WM_COMMAND, nCommand);
}

} // namespace

BEGIN_MESSAGE_MAP(CKatalogDlg, CMainChildDlg2)
    ON_WM_MEASUREITEM()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_CANCELMODE()
    ON_MESSAGE(UM_LISTSELCHANGE, &CKatalogDlg::OnListSelChange)
    ON_NOTIFY(NM_DBLCLK, IDC_CATALOGUE_RUBRICS, &CKatalogDlg::OnRubricDoubleClick)
    ON_NOTIFY(NM_DBLCLK, IDC_CATALOGUE_DOCUMENTS, &CKatalogDlg::OnDocumentDoubleClick)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_CATALOGUE_DOCUMENTS, &CKatalogDlg::OnBeginDrag)
    ON_COMMAND(ID_RUBRIC_NEW, &CKatalogDlg::OnNewRubric)
    ON_COMMAND(ID_RUBRIC_EDIT, &CKatalogDlg::OnEditRubric)
    ON_COMMAND(ID_RUBRIC_DELETE, &CKatalogDlg::OnDeleteRubric)
    ON_UPDATE_COMMAND_UI(ID_RUBRIC_EDIT, &CKatalogDlg::OnUpdateRubricCommand)
    ON_UPDATE_COMMAND_UI(ID_RUBRIC_DELETE, &CKatalogDlg::OnUpdateRubricCommand)
    ON_COMMAND(ID_CATALOGUE_OPEN, &CKatalogDlg::OnOpenDocument)
    ON_COMMAND(ID_CATALOGUE_PREVIEW, &CKatalogDlg::OnPreview)
    ON_COMMAND(ID_CATALOGUE_DELETE, &CKatalogDlg::OnDeleteDocuments)
    ON_COMMAND(ID_CATALOGUE_RUBRIC, &CKatalogDlg::OnChangeTitle)
    ON_COMMAND(ID_CATALOGUE_COPY, &CKatalogDlg::OnCopyDocument)
    ON_COMMAND(ID_CATALOGUE_PASTE, &CKatalogDlg::OnPasteDocument)
    ON_UPDATE_COMMAND_UI(ID_CATALOGUE_OPEN, &CKatalogDlg::OnUpdateDocumentCommand)
    ON_UPDATE_COMMAND_UI(ID_CATALOGUE_PREVIEW, &CKatalogDlg::OnUpdateDocumentCommand)
    ON_UPDATE_COMMAND_UI(ID_CATALOGUE_RUBRIC, &CKatalogDlg::OnUpdateDocumentCommand)
    ON_UPDATE_COMMAND_UI(ID_CATALOGUE_DELETE, &CKatalogDlg::OnUpdateDocumentCommand)
    ON_UPDATE_COMMAND_UI(ID_CATALOGUE_COPY, &CKatalogDlg::OnUpdateDocumentCommand)
    ON_UPDATE_COMMAND_UI(ID_CATALOGUE_PASTE, &CKatalogDlg::OnUpdatePaste)
    ON_COMMAND(ID_FILE_PRINT_DOCUMENT, &CKatalogDlg::OnPrintList)
END_MESSAGE_MAP()

CKatalogDlg::CKatalogDlg() : CMainChildDlg2(IDD)
{
    AddCommands(g_aCommands);
    // The page makes both lists its own; the conversion would subclass them first.
    m_ConvertLists = FALSE;
}

CKatalogDlg::~CKatalogDlg() = default;

BOOL CKatalogDlg::OnInitDialog()
{
    const BOOL bResult = CMainChildDlg2::OnInitDialog();
    if (auto* pTabs = dynamic_cast<CMyTabCtrl*>(GetDlgItem(IDC_PAGE_TABS))) {
        // Marks the catalogue tab as the current one in the page's tab strip.
        pTabs->m_nCurTab = SHELL_PAGE_CATALOGUE;
        pTabs->Invalidate();
    }
    SetCommandImage(ID_CATALOGUE_MENU, IDR_CATALOGUE_RUBRIC_MENU);
    SetCommandImage(ID_DOCUMENTS_MENU, IDR_CATALOGUE_DOCUMENT_MENU);

    const UINT nSmallStrip = GetThemeResourceId(THEME_RES_ICON_STRIP_SMALL);
    m_RubricList.SubclassDlgItem(IDC_CATALOGUE_RUBRICS, this);
    m_RubricList.ApplyDefaultStyles();
    m_RubricList.SetSmallImageList(nSmallStrip);
    m_RubricList.ModifyStyle(WS_BORDER, 0);
    m_RubricList.SetColumnCount(1);
    m_RubricList.SetRubricHeader();
    m_RubricList.m_bFrameMenu = TRUE;
    m_RubricList.m_nMenuId = IDR_CATALOGUE_RUBRIC_CONTEXT;
    // The context menus' commands are sent to the parent window.
    m_RubricList.m_pMenuTarget = GetParent();

    m_DocumentList.SubclassDlgItem(IDC_CATALOGUE_DOCUMENTS, this);
    m_DocumentList.ApplyDefaultStyles();
    m_DocumentList.SetSmallImageList(nSmallStrip);
    m_DocumentList.ModifyStyle(WS_BORDER, 0);
    m_DocumentList.SetExtendedStyle(m_DocumentList.GetExtendedStyle() | LVS_EX_GRIDLINES);
    m_DocumentList.SetColumnCount(DocumentColumnCount);
    m_DocumentList.SetColumnHeaders(IDS_CATALOGUE_COLUMN_TITLE);
    // A text sort would put "01.02.2024" before "02.01.2023".
    m_DocumentList.m_SortTypes[ColChanged] = LIST_SORT_DATE;
    m_DocumentList.m_bFrameMenu = TRUE;
    m_DocumentList.m_nMenuId = IDR_CATALOGUE_DOCUMENT_CONTEXT;
    m_DocumentList.m_pMenuTarget = GetParent();
    m_DocumentList.SetColumnWidthsFromSamples(ColTitle, g_apszDocumentSamples);

    // Loaded again each time the page opens, so rubrics saved elsewhere appear; a failed load
    // leaves the two defaults.
    GetKatalog()->Load();
    // -1 means no choice so far, or a rubric just deleted; "LastGroup" is consulted only then.
    if (g_CatalogueRubric == -1)
        g_CatalogueRubric = RubricFromSettings();
    m_RubricList.SetColumnWidthsFromSamples(0, g_apszRubricSamples);
    RefreshRubrics();
    return bResult;
}

void CKatalogDlg::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // The lists are not converted, so the dialog base leaves their rows unmeasured.
    if (lpMeasureItemStruct->CtlType == ODT_LISTVIEW && nIDCtl == IDC_CATALOGUE_RUBRICS) {
        lpMeasureItemStruct->itemHeight = static_cast<UINT>(CMultiListCtrl::GetItemHeight());
        return;
    }
    if (lpMeasureItemStruct->CtlType == ODT_LISTVIEW && nIDCtl == IDC_CATALOGUE_DOCUMENTS) {
        lpMeasureItemStruct->itemHeight = static_cast<UINT>(GetListRowHeight());
        return;
    }
    CMainChildDlg2::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

int CKatalogDlg::SetRubricRow(int nRow, int nSlot)
{
    CKatalog& katalog = *GetKatalog();
    // m_counts must come from a scan before this runs, because the row shows m_counts[nSlot].
    const CString strText = RubricRowText(katalog.GetName(nSlot), m_counts[nSlot]);
    const int nImage = RowImage(katalog.GetSymbol(nSlot));
    // nRow -1 appends a new row tagged with the slot; otherwise the existing row's text and image
    // are replaced and its item data stays.
    if (nRow < 0)
        return m_RubricList.AppendRow(strText, nImage, static_cast<DWORD_PTR>(nSlot), FALSE);
    m_RubricList.SetItem(nRow, 0, LVIF_TEXT | LVIF_IMAGE, strText, nImage, 0, 0, 0);
    return nRow;
}

CatalogueScan CKatalogDlg::Scan(int nRubric)
{
    if (nRubric == RubricSlotExtra || IsRubricSlot(nRubric))
        return ScanCatalogue(g_DefaultVarBase, nRubric);
    // Letters of no rubric (-1 after their rubric was deleted, or an odd value) are listed too.
    CatalogueScan scan = ScanCatalogue(g_DefaultVarBase, RubricSlotExtra);
    // Example: nRubric -1 keeps only the documents whose stored rubric is -1, while the counts
    // still cover every document.
    std::erase_if(scan.m_documents, [nRubric](const CatalogueDocument& document) { return document.m_rubric != nRubric; });
    return scan;
}

void CKatalogDlg::RefreshRubrics()
{
    const CatalogueScan scan = Scan(g_CatalogueRubric);
    m_counts = scan.m_counts;
    // Redraw stays off while the list is rebuilt and is turned back on with an invalidate, so the
    // list paints once.
    m_RubricList.SetRedraw(FALSE);
    m_RubricList.DeleteAllItems();
    const CKatalog& katalog = *GetKatalog();
    for (int nSlot = 0; nSlot < RubricSlotCount; ++nSlot)
        if (!katalog.GetName(nSlot).IsEmpty())
            SetRubricRow(-1, nSlot);
    m_RubricList.SortByFirstColumn();
    CString strAll;
    LoadTranslatedString(strAll, IDS_ALL_DOCUMENTS);
    // Inserted after the sort, so the sort does not move the all-documents row.
    const int nAll = m_RubricList.InsertRow(RubricRowText(strAll, m_counts[TotalCount]), I_IMAGENONE, 0);
    // RubricSlotExtra is the value that SelectedRubric and the drop handler read from this row.
    m_RubricList.SetItemData(nAll, static_cast<DWORD_PTR>(RubricSlotExtra));
    m_RubricList.SetRedraw(TRUE);
    m_RubricList.Invalidate();
    // With no rubric chosen, no row is selected and the document list is left as it is.
    if (g_CatalogueRubric < 0)
        return;
    // A rubric with no row, because its slot is now empty, leaves the document list as it is.
    const int nRow = m_RubricList.FindItemData(static_cast<DWORD>(g_CatalogueRubric));
    if (nRow < 0)
        return;
    m_RubricList.EnsureRowVisible(nRow, TRUE);
    // The list posts its selection change; the documents are wanted now, and from the same scan.
    ListDocuments(g_CatalogueRubric, scan.m_documents);
}

void CKatalogDlg::RecountRubrics()
{
    // Scans for the rubric actually listed rather than g_CatalogueRubric; the rows keep their
    // order and selection, and only their texts change.
    const CatalogueScan scan = Scan(m_nListedRubric);
    m_counts = scan.m_counts;
    const CKatalog& katalog = *GetKatalog();
    CString strAll;
    LoadTranslatedString(strAll, IDS_ALL_DOCUMENTS);
    for (int nRow = 0; nRow < m_RubricList.GetItemCount(); ++nRow) {
        // Item data tells the rows apart: RubricSlotExtra for the all-documents row, a slot for
        // the rest; other values are left untouched.
        const int nSlot = static_cast<int>(m_RubricList.GetItemData(nRow));
        if (nSlot == RubricSlotExtra)
            m_RubricList.SetItemText(nRow, 0, RubricRowText(strAll, m_counts[TotalCount]));
        else if (IsRubricSlot(nSlot))
            m_RubricList.SetItemText(nRow, 0, RubricRowText(katalog.GetName(nSlot), m_counts[nSlot]));
    }
    ListDocuments(m_nListedRubric, scan.m_documents);
}

void CKatalogDlg::FillDocuments(int nRubric)
{
    ListDocuments(nRubric, Scan(nRubric).m_documents);
}

void CKatalogDlg::ListDocuments(int nRubric, const std::vector<CatalogueDocument>& documents)
{
    // Recorded first, so OnListSelChange can tell that this rubric is already shown.
    m_nListedRubric = nRubric;
    m_DocumentList.SetRedraw(FALSE);
    m_DocumentList.DeleteAllItems();
    const CKatalog& katalog = *GetKatalog();
    for (const CatalogueDocument& document : documents) {
        // Each row's icon follows the document's own rubric, which matters on the all-documents
        // list.
        const int nImage = RowImage(katalog.GetSymbol(document.m_rubric));
        const int nRow = m_DocumentList.AppendRow(document.m_title, nImage, document.m_dwId, FALSE);
        m_DocumentList.SetCellText(nRow, ColChanged, document.m_changed.Format());
    }
    // Rows arrive in store order and are sorted by title here.
    m_DocumentList.SortByFirstColumn();
    m_DocumentList.SetRedraw(TRUE);
    m_DocumentList.Invalidate();
}

LRESULT CKatalogDlg::OnListSelChange(WPARAM /*wParam*/, LPARAM lParam)
{
    // lParam carries the control id of the list; only changes in the rubric list matter here.
    if (static_cast<int>(lParam) != IDC_CATALOGUE_RUBRICS)
        return 0;
    const int nRubric = SelectedRubric();
    // Stored even when no row is selected (-1), so OnDestroy saves the latest state.
    g_CatalogueRubric = nRubric;
    // A refill that already listed this rubric is not repeated.
    if (nRubric != m_nListedRubric)
        FillDocuments(nRubric);
    return 0;
}

int CKatalogDlg::SelectedRubric()
{
    const int nRow = m_RubricList.GetNextItem(-1, LVNI_SELECTED);
    // Item data is the slot, or RubricSlotExtra for the all-documents row; no selection gives -1.
    return nRow >= 0 ? static_cast<int>(m_RubricList.GetItemData(nRow)) : -1;
}

DWORD CKatalogDlg::FirstSelectedDocument()
{
    const int nRow = m_DocumentList.GetNextItem(-1, LVNI_SELECTED);
    // 0 stands for no selection, and callers reject it like a missing record.
    return nRow >= 0 ? static_cast<DWORD>(m_DocumentList.GetItemData(nRow)) : 0;
}

CDWordArray& CKatalogDlg::SelectedDocuments(CDWordArray& ids)
{
    ids.RemoveAll();
    // Collects the id of every selected row, in list order.
    for (int nRow = m_DocumentList.GetNextItem(-1, LVNI_SELECTED); nRow >= 0;
         nRow = m_DocumentList.GetNextItem(nRow, LVNI_SELECTED))
        ids.Add(static_cast<DWORD>(m_DocumentList.GetItemData(nRow)));
    return ids;
}

BOOL CKatalogDlg::SelectDocument(DWORD dwId)
{
    const int nRow = m_DocumentList.FindItemData(dwId);
    if (nRow < 0)
        return FALSE;
    // FALSE when the id is not in the current list, as with a copy pasted into a rubric other than
    // the one shown.
    m_DocumentList.EnsureRowVisible(nRow, TRUE);
    return TRUE;
}

void CKatalogDlg::OnRubricDoubleClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    // A double click on empty space (iItem -1) does nothing; the command is posted, so it runs
    // after this notification returns.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0)
        PostMessage(WM_COMMAND, ID_RUBRIC_EDIT);
    *pResult = 0;
}

void CKatalogDlg::OnDocumentDoubleClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0)
        PostMessage(WM_COMMAND, ID_CATALOGUE_PREVIEW);
    *pResult = 0;
}

void CKatalogDlg::OnDestroy()
{
    // A drag still running when the page closes gives up its capture and drag image first.
    if (m_bDragging)
        EndDrag();
    // Kept for the next run, where RubricFromSettings checks it against the rubrics that exist
    // then.
    CStammdaten().SetInt("LastGroup", g_CatalogueRubric);
    CMainChildDlg2::OnDestroy();
}

void CKatalogDlg::OnUpdateRubricCommand(CCmdUI* pCmdUI)
{
    // Edit and delete need a real slot; the all-documents row and no selection disable them.
    pCmdUI->Enable(IsRubricSlot(SelectedRubric()));
}

void CKatalogDlg::OnUpdateDocumentCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_DocumentList.GetSelectedCount() > 0);
}

void CKatalogDlg::OnUpdatePaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(g_CatalogueCopiedId != 0);
}

void CKatalogDlg::OnNewRubric()
{
    CKatalog& katalog = *GetKatalog();
    // Loaded first, so FindFree sees slots taken by other workstations.
    if (!katalog.Load())
        return;
    const int nFree = katalog.FindFree();
    if (nFree < 0 || !katalog.EditEntry(nFree, this))
        return;
    // Name and symbol are copied out because ChangeRubricFileShown reloads the list, which throws
    // away the edit held in memory.
    const CString strName = katalog.GetName(nFree);
    const int nSymbol = katalog.GetSymbol(nFree);
    int nSlot = -1;
    const BOOL bSaved = ChangeRubricFileShown(katalog, [&](CGruppen& gruppen) {
        // If another workstation filled nFree meanwhile, InsertRubric takes the next free slot, so
        // nSlot can differ from nFree.
        nSlot = InsertRubric(gruppen, nFree, strName, nSymbol);
        return nSlot >= 0;
    });
    // After a failed save the list was reloaded and no row is added.
    if (!bSaved)
        return;
    // Adds just this row rather than rebuilding the list.
    const int nRow = SetRubricRow(-1, nSlot);
    m_RubricList.EnsureRowVisible(nRow, TRUE);
}

void CKatalogDlg::OnEditRubric()
{
    const int nSlot = SelectedRubric();
    CKatalog& katalog = *GetKatalog();
    // Loading before EditEntry makes the dialog show the file's current values.
    if (!IsRubricSlot(nSlot) || !katalog.Load() || !katalog.EditEntry(nSlot, this))
        return;
    // Copied out for the same reason as in OnNewRubric.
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
    if (!IsRubricSlot(nSlot))
        return;
    // Cancel is the default button.
    if (UniMessageBoxId(IDS_DELETE_RUBRIC, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return;
    // The count shown may be stale: letters pasted here or moved away since the list was counted.
    if (ScanCatalogue(g_DefaultVarBase, nSlot).m_counts[nSlot] > 0) {
        CErsatzRubrikDlg dlg(this);
        dlg.m_rubric = nSlot;
        // Cancelling the replacement choice cancels the deletion too, and the rubric stays.
        if (dlg.DoModal() != IDOK)
            return;
        // Choosing the no-rubric item gives m_replacement -1, so the letters get rubric -1; only
        // ids that were actually moved reach FollowCurrentDocument.
        FollowCurrentDocument(ReassignRubric(g_DefaultVarBase, nSlot, dlg.m_replacement).m_moved, dlg.m_replacement);
    }
    CKatalog& katalog = *GetKatalog();
    // Emptying the name is what marks the slot free in the file.
    const BOOL bSaved = ChangeRubricFileShown(katalog, [nSlot](CGruppen& gruppen) {
        gruppen.SetName(nSlot, "");
        gruppen.m_symbols[nSlot] = -1;
        return TRUE;
    });
    // The letters were moved above, so they keep their new rubric even when this save fails.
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

void CKatalogDlg::OnOpenDocument()
{
    const DWORD dwId = FirstSelectedDocument();
    CTextData record;
    // The record is loaded only to check that it still exists before the frame is asked to open
    // it.
    if (dwId == 0 || !g_DefaultVarBase.LoadRecord(record, dwId))
        return;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == nullptr || pMainWnd->GetSafeHwnd() == nullptr)
        return;
    NMPAGEOPENDOCUMENT request {};
    request.hdr.hwndFrom = GetSafeHwnd();
    request.hdr.idFrom = SHELL_PAGE_CATALOGUE;
    request.hdr.code = PAGE_NM_OPEN_DOCUMENT;
    request.dwId = dwId;
    // Sent, so the frame handles the request before this handler returns.
    pMainWnd->SendMessage(WM_NOTIFY, SHELL_PAGE_CATALOGUE, reinterpret_cast<LPARAM>(&request));
}

void CKatalogDlg::OnPreview()
{
    const DWORD dwId = FirstSelectedDocument();
    CTextData record;
    if (dwId == 0 || !g_DefaultVarBase.LoadRecord(record, dwId))
        return;
    CVorschauDlg dlg(this);
    dlg.m_dwRecordId = dwId;
    // "Dokument öffnen" in the preview.
    if (dlg.DoModal() == IDOK)
        PostMessage(WM_COMMAND, ID_CATALOGUE_OPEN);
}

void CKatalogDlg::OnDeleteDocuments()
{
    CDWordArray selected;
    SelectedDocuments(selected);
    if (selected.GetSize() == 0)
        return;
    // One document and several documents get different questions.
    const UINT nQuestion = selected.GetSize() == 1 ? IDS_DELETE_DOCUMENT : IDS_DELETE_DOCUMENTS;
    if (UniMessageBoxId(nQuestion, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return;
    const std::vector<DWORD> ids(selected.GetData(), selected.GetData() + selected.GetSize());
    const DocumentDeletion deletion = DeleteDocuments(g_DefaultVarBase, ids);
    // If the open document was deleted it loses its record link, and the frame is told.
    if (DetachDeletedDocument(*GetCurrentDocument(), deletion))
        TellMainWindow(ID_CURRENT_DOCUMENT_CHANGED);
    RecountRubrics();
}

void CKatalogDlg::FollowCurrentDocument(const std::vector<DWORD>& moved, int nRubric)
{
    // Its next save writes the whole record: left with the old rubric it would undo the move.
    CTextDocument& current = *GetCurrentDocument();
    // Only an open document with a record (id other than 0) among the moved ids is changed.
    if (current.m_data.m_dwId == 0 || std::find(moved.begin(), moved.end(), current.m_data.m_dwId) == moved.end())
        return;
    current.m_data.m_rubric = nRubric;
    TellMainWindow(ID_CURRENT_DOCUMENT_CHANGED);
}

void CKatalogDlg::OnChangeTitle()
{
    CDWordArray selected;
    // With several documents selected, the multi-document rubric dialog replaces the title edit.
    if (SelectedDocuments(selected).GetSize() > 1) {
        ChangeRubricOfDocuments(selected);
        return;
    }
    const DWORD dwId = FirstSelectedDocument();
    CTextData record;
    if (dwId == 0 || !g_DefaultVarBase.LoadRecord(record, dwId))
        return;
    CSaveDlg dlg(this);
    dlg.m_editMode = TRUE;
    dlg.m_title = record.m_title;
    dlg.m_rubric = record.m_rubric;
    if (dlg.DoModal() != IDOK)
        return;
    record.m_title = dlg.m_title;
    record.m_rubric = dlg.m_rubric;
    if (!g_DefaultVarBase.SaveRecord(record)) {
        // The rows show what the store holds, whatever of the change it took.
        RefreshRubrics();
        return;
    }
    // The current document takes the new title and rubric only: reloading its record would drop
    // an unsaved stationery choice.
    CTextDocument& current = *GetCurrentDocument();
    if (current.m_data.m_dwId == dwId) {
        current.m_data.m_title = record.m_title;
        current.m_data.m_rubric = record.m_rubric;
        TellMainWindow(ID_CURRENT_DOCUMENT_CHANGED);
    }
    // Same rubric as shown: counts and list are redone in place. Another rubric: it becomes the
    // chosen one, and the list is rebuilt to show it.
    if (record.m_rubric == g_CatalogueRubric) {
        RecountRubrics();
    } else {
        g_CatalogueRubric = record.m_rubric;
        RefreshRubrics();
    }
    // Selects the edited document in whichever list now shows it.
    SelectDocument(dwId);
}

void CKatalogDlg::ChangeRubricOfDocuments(const CDWordArray& ids)
{
    CSaveDlg dlg(this);
    dlg.m_editMode = TRUE;
    dlg.m_multiMode = TRUE;
    // Preset to slot 0; the documents' own rubrics are not consulted.
    dlg.m_rubric = 0;
    if (dlg.DoModal() != IDOK)
        return;
    std::vector<DWORD> moved;
    // Each id is moved on its own; ids already in that rubric, gone, or failing to save are left
    // out of moved without a message.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (MoveDocumentToRubric(g_DefaultVarBase, ids[i], dlg.m_rubric) == DocumentMoveResult::Moved)
            moved.push_back(ids[i]);
    FollowCurrentDocument(moved, dlg.m_rubric);
    // The page then shows the target rubric, where the moved documents now are.
    g_CatalogueRubric = dlg.m_rubric;
    RefreshRubrics();
}

void CKatalogDlg::OnPasteDocument()
{
    CTextData source;
    // If the copied record is gone, paste does nothing.
    if (g_CatalogueCopiedId == 0 || !g_DefaultVarBase.LoadRecord(source, g_CatalogueCopiedId))
        return;
    CSaveDlg dlg(this);
    FormatResourceString(dlg.m_title, IDS_COPY_TITLE, static_cast<const char*>(source.m_title));
    // Viewing all documents proposes the source's own rubric.
    dlg.m_rubric = PasteRubric(g_CatalogueRubric, source.m_rubric);
    if (dlg.DoModal() != IDOK)
        return;
    const std::optional<CatalogueDocument> copy =
        PasteDocumentCopy(g_DefaultVarBase, g_CatalogueCopiedId, dlg.m_title, dlg.m_rubric, dlg.m_fileName);
    if (!copy)
        return;
    // The counts and the listed rubric are redone; the copy is selected only if that list contains
    // it.
    RecountRubrics();
    SelectDocument(copy->m_dwId);
}

void CKatalogDlg::OnCopyDocument()
{
    const DWORD dwId = FirstSelectedDocument();
    // Only remembers the id; nothing is copied until paste.
    if (dwId != 0)
        g_CatalogueCopiedId = dwId;
}

void CKatalogDlg::OnPrintList()
{
    CString strTitle;
    // A slot's name titles the printout; any other value prints the all-documents title.
    if (IsRubricSlot(g_CatalogueRubric))
        strTitle = GetKatalog()->GetName(g_CatalogueRubric);
    else
        LoadTranslatedString(strTitle, IDS_ALL_DOCUMENTS);
    // The margins are the list margins from the settings.
    const RECT rcMargins = CStammdaten().GetListenRand();
    CPageDocument document;
    m_DocumentList.PrintList(&document, strTitle, rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom,
                             ListPrintSmallestPoints);
    document.Print(FALSE, this);
}

void CKatalogDlg::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pInfo = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The row under the grab point is dragged, not the selection, so one document moves per drag.
    const int nRow = m_DocumentList.HitTest(CPoint(pInfo->ptAction));
    // A begin-drag notice that arrives while a drag is running is ignored.
    if (nRow < 0 || m_bDragging)
        return;
    m_nDragRow = nRow;
    m_nDropRow = -1;
    POINT ptHotSpot {};
    // CreateDragImage fills m_DragImage, which EndDrag deletes again.
    m_DocumentList.CreateDragImage(&ptHotSpot, nRow, &m_DragImage);
    // The image hangs at the cursor where the row was grabbed.
    CRect rcRow;
    m_DocumentList.GetItemRect(nRow, &rcRow, LVIR_BOUNDS);
    // Example: a grab at (40, 130) on a row whose bounds start at (0, 120) keeps the cursor 40
    // pixels right of and 10 below the image's top-left corner.
    const CPoint ptGrab(pInfo->ptAction.x - rcRow.left, pInfo->ptAction.y - rcRow.top);
    m_DragImage.BeginDrag(0, ptGrab);
    CPoint ptPage(pInfo->ptAction);
    m_DocumentList.ClientToScreen(&ptPage);
    // DragEnter takes page client coordinates, so the list point is converted through the screen.
    ScreenToClient(&ptPage);
    CImageList::DragEnter(this, ptPage);
    m_bDragging = TRUE;
    // The capture sends every mouse move and the release to the page, even over the rubric list.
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
    // The page point is converted through the screen into rubric list coordinates; HitTest gives
    // the row under the cursor, or -1.
    ClientToScreen(&ptRubrics);
    m_RubricList.ScreenToClient(&ptRubrics);
    const int nHover = m_RubricList.HitTest(ptRubrics);
    // Nothing is redrawn while the cursor stays over the same row.
    if (nHover == m_nDropRow)
        return;
    // The drag image is hidden while the highlight changes, so repainting the rows does not smear
    // it.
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
    // Copied before EndDrag, which resets both to -1.
    const int nDropRow = m_nDropRow;
    const int nDragRow = m_nDragRow;
    EndDrag();
    // A drop outside the rubric list, or a drag row no longer in range, does nothing.
    if (nDropRow < 0 || nDragRow < 0 || nDragRow >= m_DocumentList.GetItemCount())
        return;
    const DWORD dwId = static_cast<DWORD>(m_DocumentList.GetItemData(nDragRow));
    const int nRubric = static_cast<int>(m_RubricList.GetItemData(nDropRow));
    // A drop on "Alle Dokumente" stores 200: the letter then belongs to no rubric.
    if (MoveDocumentToRubric(g_DefaultVarBase, dwId, nRubric) != DocumentMoveResult::Moved)
        return;
    // Recounting happens only after a real move; a drop on the document's own rubric returns
    // Unchanged and changes nothing.
    FollowCurrentDocument({dwId}, nRubric);
    RecountRubrics();
}

void CKatalogDlg::EndDrag()
{
    // Cleared first: the release below sends WM_CAPTURECHANGED, which is no loss then.
    m_bDragging = FALSE;
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    m_DragImage.DeleteImageList();
    // The highlighted row is checked against the row count before its state is cleared.
    if (m_nDropRow >= 0 && m_nDropRow < m_RubricList.GetItemCount())
        m_RubricList.SetItemState(m_nDropRow, 0, LVIS_DROPHILITED);
    m_nDropRow = -1;
    m_nDragRow = -1;
    // Capture is released only if this page holds it.
    if (GetCapture() == this)
        ReleaseCapture();
}

void CKatalogDlg::OnCaptureChanged(CWnd* pWnd)
{
    // Another window taking the capture ends the drag; the page's own SetCapture does not.
    if (m_bDragging && pWnd != this)
        EndDrag();
    CMainChildDlg2::OnCaptureChanged(pWnd);
}

void CKatalogDlg::OnCancelMode()
{
    // WM_CANCELMODE ends a running drag in the same way.
    if (m_bDragging)
        EndDrag();
    CMainChildDlg2::OnCancelMode();
}
