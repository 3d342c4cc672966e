/*
 * The manual page joins a CPdfViewer2 strip to a chapter list built from the PDF's outline.
 * OnInitDialog styles and attaches the viewer, sets up the list, opens the file ManualFile picks
 * for the interface language, and only then restores the position that OnDestroy saved in
 * g_nHandbuchScrollPos. Each row carries its outline page as item data, which a double click turns
 * into a scroll offset through the viewer's page pitch. Printing goes to the viewer's file.
 */
#include "app/manual/handbuch_dlg.h"

#include "app/manual/manual_file.h"
#include "app/pages/page_ids.h"
#include "framework/base/dpi_scaling.h"
#include "framework/base/program_folders.h"
#include "framework/base/string_id_list.h"
#include "framework/base/ui_language.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/new_list_ctrl2.h"

int g_nHandbuchScrollPos = 0;

namespace {

/// The caption-bar items of the page: command, style word and icon-only flag.
const PageCommand g_aCommands[] = {
    {ID_PAGE_BACK, 0, 1},
    {0, 0, 0},
    {ID_OUTPUT_MENU, PAGE_ITEM_ALIGN_RIGHT, 1},
    {ID_PAGE_INFO, PAGE_ITEM_ALIGN_RIGHT, 1},
};

enum Column { ColChapter, ColPage, ColumnCount };

/// Widths in characters; the chapter column takes the spare width.
const int g_anColumnChars[ColumnCount] = {20, 8};

/// The strip's background between the pages and the line that ends each page.
constexpr COLORREF kManualFrame = RGB(235, 235, 235);
/// The widest the manual's pages get, before the screen's scaling.
constexpr int kMaxPageWidth = 1000;
/// No image beside a chapter.
constexpr int kNoImage = -1;

} // namespace

BEGIN_MESSAGE_MAP(CHandbuchDlg, CMainChildDlg2)
    ON_NOTIFY(NM_DBLCLK, IDC_MANUAL_CHAPTERS, &CHandbuchDlg::OnChapterDoubleClick)
    ON_COMMAND(ID_FILE_PRINT_DOCUMENT, &CHandbuchDlg::OnPrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_DOCUMENT, &CHandbuchDlg::OnUpdatePrint)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CHandbuchDlg::CHandbuchDlg() : CMainChildDlg2(IDD)
{
    AddCommands(g_aCommands);
}

CHandbuchDlg::~CHandbuchDlg() = default;

CNewListCtrl2* CHandbuchDlg::GetChapterList()
{
    return dynamic_cast<CNewListCtrl2*>(GetDlgItem(IDC_MANUAL_CHAPTERS));
}

BOOL CHandbuchDlg::OnInitDialog()
{
    const BOOL bResult = CMainChildDlg2::OnInitDialog();
    // Without the control, or when it is not a CMyTabCtrl, the cast gives null and the tab marking
    // is skipped.
    if (auto* pTabs = dynamic_cast<CMyTabCtrl*>(GetDlgItem(IDC_PAGE_TABS))) {
        pTabs->m_nCurTab = SHELL_PAGE_MANUAL;
        pTabs->Invalidate();
    }
    SetCommandImage(ID_OUTPUT_MENU, IDR_MANUAL_OUTPUT_MENU);

    m_Viewer.m_crFrame = kManualFrame;
    m_Viewer.m_bSeparatorMode = TRUE;
    m_Viewer.m_nMaxPageWidth = ScaleForDpi(kMaxPageWidth);
    m_Viewer.SubclassDlgItem(IDC_MANUAL_VIEWER, this);
    SetUpChapterList();
    OpenManual(ManualFile(GetProgramFolder(), GetLanguageCode(-1)));
    // After the file, which starts the strip at the top; the first layout clamps it.
    m_Viewer.m_nScrollPos = g_nHandbuchScrollPos;
    return bResult;
}

BOOL CHandbuchDlg::OpenManual(const CString& strPath)
{
    const BOOL bOpened = m_Viewer.SetFile(strPath);
    // OpenManual may run before the viewer is attached to its control, and then there is no window
    // to repaint.
    if (m_Viewer.m_hWnd != nullptr)
        m_Viewer.Invalidate();
    // The list is emptied and refilled on each call, whether the file opened or not.
    FillChapters();
    return bOpened;
}

void CHandbuchDlg::SetUpChapterList()
{
    CNewListCtrl2* pList = GetChapterList();
    if (pList == nullptr)
        return;
    pList->SetColumnCount(ColumnCount);
    pList->SetColumnHeaders(IDS_MANUAL_COLUMN_CHAPTER);
    LVCOLUMNA column {};
    column.mask = LVCF_FMT;
    column.fmt = LVCFMT_RIGHT;
    // Only the format is set, so the page column keeps its header and width and its numbers line
    // up on the right.
    pList->SetColumn(ColPage, &column);
    pList->SetExtendedStyle(pList->GetExtendedStyle() | LVS_EX_GRIDLINES);
    pList->SetColumnWidthsInChars(ColChapter, g_anColumnChars);
}

void CHandbuchDlg::FillChapters()
{
    CNewListCtrl2* pList = GetChapterList();
    if (pList == nullptr)
        return;
    pList->DeleteAllItems();
    StringIdList outline;
    const int nEntries = m_Viewer.GetPdfFile().ReadOutline(outline);
    for (int i = 0; i < nEntries; ++i) {
        const int nPage = outline.m_Ids.GetAt(i);
        // The page stored as item data is what OnChapterDoubleClick reads back.
        const int nRow = pList->AppendRow(outline.m_Strings.GetAt(i), kNoImage, static_cast<DWORD_PTR>(nPage), FALSE);
        CString strPage;
        strPage.Format("%d", nPage);
        pList->SetCellText(nRow, ColPage, strPage);
    }
}

void CHandbuchDlg::OnChapterDoubleClick(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = 0;
    CNewListCtrl2* pList = GetChapterList();
    if (pList == nullptr)
        return;
    const int nRow = pList->GetNextSelected(nullptr);
    if (nRow < 0)
        return;
    const int nPage = static_cast<int>(pList->GetItemData(nRow));
    // Outline pages count from 1; an entry of 0 or less leaves the strip where it is.
    if (nPage < 1)
        return;
    // Page n starts n-1 pitches down the strip: with a pitch of 1200 pixels, page 3 scrolls to
    // 2400.
    m_Viewer.ScrollTo((nPage - 1) * m_Viewer.GetPagePitch());
}

void CHandbuchDlg::OnPrint()
{
    m_Viewer.PrintFile();
}

void CHandbuchDlg::OnUpdatePrint(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_Viewer.GetPdfFile().IsOpen());
}

void CHandbuchDlg::OnDestroy()
{
    // Kept in the global because the dialog object does not outlive the page; the next
    // CHandbuchDlg reads it back in OnInitDialog.
    g_nHandbuchScrollPos = m_Viewer.m_nScrollPos;
    CMainChildDlg2::OnDestroy();
}
