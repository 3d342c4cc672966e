/*
 * Shows the current letter in one or two preview controls and keeps the page label, its arrows and
 * the previews' page numbers in step. The globals carry page, mode and zoom into each new
 * instance, and OnInitDialog hands them to the previews. Every change of page or mode goes through
 * UpdateLayout and UpdatePageLabel.
 */
#include "app/output/preview_dlg.h"

#include "app/documents/paper_link.h"
#include "app/documents/text_document.h"
#include "app/pages/page_ids.h"
#include "framework/base/ui_language.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/ui/html_text_ctrl.h"
#include "resources/resource.h"

int g_PreviewPage = 0;
BOOL g_PreviewTwoPages = TRUE;
BOOL g_PreviewZoom = FALSE;

namespace {

/// The caption-bar items: "Zurück"; the text commands "Neu", "Öffnen", "Speichern", "Zoom" and
/// "Ansicht"; "Ausgabe" and "Handbuch" in the right group.
const PageCommand g_aCommands[] = {
    {ID_PAGE_BACK, 0, 1},
    {0, 0, 0},
    {ID_FILE_NEW_DOCUMENT, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_FILE_OPEN_DOCUMENT, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_PAGE_SAVE, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_PREVIEW_PAGE_ZOOM, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_VIEW_MENU, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_OUTPUT_MENU, PAGE_ITEM_ALIGN_RIGHT, 1},
    {ID_PAGE_MANUAL, PAGE_ITEM_ALIGN_RIGHT, 1},
};

/// The buttons of the page label: m_nArrow after a click.
constexpr int kPreviousArrow = 0;
constexpr int kNextArrow = 1;

// The child's window rectangle in the parent's client coordinates, the frame that SetWindowPos
// expects for a child.
CRect ChildRect(CWnd& parent, CWnd& child)
{
    CRect rc;
    child.GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    return rc;
}

} // namespace

BEGIN_MESSAGE_MAP(CPreviewDlg, CMainChildDlg2)
    ON_WM_SIZE()
    ON_COMMAND(ID_PREVIEW_ONE_PAGE, &CPreviewDlg::OnOnePage)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_ONE_PAGE, &CPreviewDlg::OnUpdateOnePage)
    ON_COMMAND(ID_PREVIEW_TWO_PAGES, &CPreviewDlg::OnTwoPages)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_TWO_PAGES, &CPreviewDlg::OnUpdateTwoPages)
    ON_COMMAND(ID_PREVIEW_PAGE_ZOOM, &CPreviewDlg::OnZoom)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_PAGE_ZOOM, &CPreviewDlg::OnUpdateZoom)
    ON_BN_CLICKED(IDC_PREVIEW_PAGE_LABEL, &CPreviewDlg::OnPageArrow)
    ON_BN_CLICKED(IDC_PAPER_LINK, &CPreviewDlg::OnPaperLink)
    ON_PAGE_OUTPUT_RELAYS(CPreviewDlg)
END_MESSAGE_MAP()

CPreviewDlg::CPreviewDlg() : CMainChildDlg2(IDD_PREVIEW_PAGE)
{
    AddCommands(g_aCommands);
}

CPreviewDlg::~CPreviewDlg() = default;

BOOL CPreviewDlg::OnInitDialog()
{
    CMainChildDlg2::OnInitDialog();
    SetCommandImage(ID_OUTPUT_MENU, IDR_OUTPUT_MENU);
    SetCommandImage(ID_VIEW_MENU, IDR_VIEW_MENU);
    if (auto* pTabs = dynamic_cast<CMyTabCtrl*>(GetDlgItem(IDC_PAGE_TABS))) {
        pTabs->m_nCurTab = SHELL_PAGE_PREVIEW;
        pTabs->Invalidate();
    }
    if (auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(IDC_PREVIEW_PAGE_LABEL)))
        pLabel->m_bShowArrows = TRUE;

    CTextDocument* pDocument = GetCurrentDocument();
    // The right preview always shows the page after the left one; whether it is visible is left to
    // UpdateLayout.
    m_LeftPreview.SubclassPreview(IDC_PREVIEW_LEFT, this, pDocument, g_PreviewPage, g_PreviewZoom);
    m_RightPreview.SubclassPreview(IDC_PREVIEW_RIGHT, this, pDocument, g_PreviewPage + 1, g_PreviewZoom);

    ShowPaperLink(*this);
    Repaginate();
    return TRUE;
}

void CPreviewDlg::Repaginate()
{
    // Example with 3 pages: in two-page mode a left page of 2 resets to 0, because no page 3
    // exists to stand beside it. In one-page mode that same page is kept.
    m_nPageCount = GetCurrentDocument()->CountPages();
    // Coming back with a shorter letter, or a contact that makes it shorter, starts again on the
    // first page.
    if (g_PreviewPage >= m_nPageCount - (g_PreviewTwoPages ? 1 : 0))
        g_PreviewPage = 0;
    UpdateLayout();
    UpdatePageLabel();
    EnableArrows();
}

void CPreviewDlg::UpdateLayout()
{
    m_LeftPreview.m_nPage = g_PreviewPage;
    m_RightPreview.m_nPage = g_PreviewPage + 1;
    m_LeftPreview.Invalidate();
    m_RightPreview.Invalidate();

    const CRect rcLeft = ChildRect(*this, m_LeftPreview);
    const CRect rcRight = ChildRect(*this, m_RightPreview);
    // In two-page mode the left preview takes the right one's width: with the left at 10 and the
    // right at 320..610, the width is 290. In one-page mode it stretches to the right edge, giving
    // 600. The right preview is never moved, so its rectangle stays the reference even while
    // hidden.
    const int nRight = g_PreviewTwoPages ? rcLeft.left + rcRight.Width() : rcRight.right;
    m_LeftPreview.SetWindowPos(nullptr, 0, 0, nRight - rcLeft.left, rcLeft.Height(),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_RightPreview.ShowWindow(g_PreviewTwoPages ? SW_SHOW : SW_HIDE);
}

void CPreviewDlg::UpdatePageLabel()
{
    CString strPages;
    // The stored page counts from 0 and the label from 1, so page 0 of 3 reads as 1 of 3.
    FormatResourceString(strPages, IDS_PREVIEW_PAGE_OF, g_PreviewPage + 1, m_nPageCount);
    SetDlgItemText(IDC_PREVIEW_PAGE_LABEL, "<h1>" + strPages);
    if (CWnd* pLabel = GetDlgItem(IDC_PREVIEW_PAGE_LABEL))
        pLabel->Invalidate();
}

void CPreviewDlg::EnableArrows()
{
    if (auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(IDC_PREVIEW_PAGE_LABEL))) {
        pLabel->m_bArrowsEnabled = m_nPageCount > 1;
        pLabel->Invalidate();
    }
}

void CPreviewDlg::OnSize(UINT nType, int cx, int cy)
{
    CMainChildDlg2::OnSize(nType, cx, cy);
    // Until OnInitDialog has subclassed the left preview, its m_hWnd is null and there is no
    // window to measure.
    if (m_LeftPreview.m_hWnd != nullptr)
        UpdateLayout();
}

void CPreviewDlg::OnOnePage()
{
    g_PreviewTwoPages = FALSE;
    UpdateLayout();
}

void CPreviewDlg::OnUpdateOnePage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(!g_PreviewTwoPages);
}

void CPreviewDlg::OnTwoPages()
{
    g_PreviewTwoPages = TRUE;
    UpdateLayout();
}

void CPreviewDlg::OnUpdateTwoPages(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(g_PreviewTwoPages);
}

void CPreviewDlg::OnZoom()
{
    g_PreviewZoom = !g_PreviewZoom;
    // Both previews follow, the hidden right one too, so switching to two pages shows them alike.
    for (CPreviewCtrl* pPreview : {&m_LeftPreview, &m_RightPreview}) {
        pPreview->m_bScrolling = g_PreviewZoom;
        pPreview->Invalidate();
    }
}

void CPreviewDlg::OnUpdateZoom(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(g_PreviewZoom);
}

void CPreviewDlg::OnPageArrow()
{
    auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(IDC_PREVIEW_PAGE_LABEL));
    if (pLabel == nullptr)
        return;
    // Previous stops at page 0 and next at the last page. A click at either end leaves the page
    // unchanged but still redraws.
    if (pLabel->m_nArrow == kPreviousArrow && g_PreviewPage > 0)
        --g_PreviewPage;
    else if (pLabel->m_nArrow == kNextArrow && g_PreviewPage < m_nPageCount - 1)
        ++g_PreviewPage;
    UpdateLayout();
    UpdatePageLabel();
}

void CPreviewDlg::OnPaperLink()
{
    // A cancelled choice leaves everything as it was.
    if (!ChoosePaper(*this))
        return;
    // The stationery changed, so the pages are counted again and the preview restarts on the first
    // page.
    m_nPageCount = GetCurrentDocument()->CountPages();
    g_PreviewPage = 0;
    UpdateLayout();
    UpdatePageLabel();
    EnableArrows();
    // RDW_ALLCHILDREN repaints the child controls too, so the link and both previews show the new
    // stationery.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
