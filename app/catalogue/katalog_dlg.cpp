#include "app/catalogue/katalog_dlg.h"

#include "app/pages/page_ids.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/new_dialog.h"

int g_CatalogueRubric = -1;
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

} // namespace

BEGIN_MESSAGE_MAP(CKatalogDlg, CMainChildDlg2)
    ON_WM_MEASUREITEM()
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
    m_RubricList.AutoSizeColumns(0);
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
