/*
 * Shows the process-wide print job from GetPrintPageJobs page by page in one of two preview panes,
 * and prints, saves or mails it. The constructor fills the bar's three command groups from one of
 * two tables, chosen by the look. OnInitDialog attaches the job's upright and landscape documents
 * to their panes. Orientation, zoom and the file name live in the shared job object, so the
 * handlers flip them there and then call ShowPane. ShowPane copies m_nPage into the pane it shows
 * and writes the page label.
 */
#include "framework/ui/uni_drucken_dlg.h"

#include "framework/base/mapi_mail.h"
#include "framework/base/program_folders.h"
#include "framework/base/quick_pdf_api.h"
#include "framework/base/ui_language.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/html_text_ctrl.h"
#include "framework/ui/print_page_jobs.h"
#include "framework/ui/uni_box_dlg.h"

namespace {

/// The frame around the jobs' pages in the panes.
constexpr COLORREF kJobFrame = RGB(0xA0, 0xA0, 0xA0);
/// The buttons of the page label: m_nArrow after a click.
constexpr int kPreviousArrow = 0;
constexpr int kNextArrow = 1;
// Added unless the name already ends in it, compared without regard to case.
constexpr char kPdfExtension[] = ".pdf";

/// A bar item: command (0 a separator), style word, 1 for an icon without a label.
struct BarItem {
    // nCommand goes to m_CmdGroup1, nStyle to m_CmdGroup2 and nIconOnly to m_CmdGroup3.
    UINT nCommand;
    UINT nStyle;
    UINT nIconOnly;
};

/// The classic tool bar: commands only.
constexpr UINT kClassicCommands[] = {
    ID_PAGE_BACK, 0, ID_PRINT_PAGE_PRINT, 0, ID_PRINT_PAGE_PDF, ID_PRINT_PAGE_PDF_MAIL, 0, ID_PRINT_PAGE_ZOOM,
    ID_PRINT_PAGE_LANDSCAPE, 0, ID_FRAME_ABOUT,
};

// Back and About show only icons, and the output commands only labels. About is pushed to the
// right edge, and the zero entries are separators.
constexpr BarItem kMetroItems[] = {
    {ID_PAGE_BACK, 0, 1},
    {ID_PRINT_PAGE_PRINT, PAGE_ITEM_NO_ICON, 0},
    {ID_PRINT_PAGE_PDF, PAGE_ITEM_NO_ICON, 0},
    {ID_PRINT_PAGE_PDF_MAIL, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_PRINT_PAGE_ZOOM, 0, 0},
    {0, 0, 0},
    {ID_PRINT_PAGE_LANDSCAPE, PAGE_ITEM_NO_ICON, 0},
    {ID_FRAME_ABOUT, PAGE_ITEM_ALIGN_RIGHT, 1},
};

BOOL IsClassicLook()
{
    // Any UI style at or below the classic value counts as classic.
    return GetThemeMetric(THEME_METRIC_UI_STYLE) <= THEME_UI_CLASSIC;
}

/// A PDF can be written: always upright, landscape only through the PDF library.
BOOL CanWritePdf()
{
    // Upright output needs nothing extra; landscape output needs the PDF library to be present.
    return !GetPrintPageJobs().m_bLandscape || QuickPdfApi::Instance().IsPresent();
}

} // namespace

IMPLEMENT_DYNAMIC(CUniDruckenDlg, CMainChildDlg)

BEGIN_MESSAGE_MAP(CUniDruckenDlg, CMainChildDlg)
    ON_COMMAND(ID_PRINT_PAGE_PRINT, &CUniDruckenDlg::OnPrint)
    ON_COMMAND(ID_PRINT_PAGE_PDF, &CUniDruckenDlg::OnPdf)
    ON_UPDATE_COMMAND_UI(ID_PRINT_PAGE_PDF, &CUniDruckenDlg::OnUpdatePdf)
    ON_COMMAND(ID_PRINT_PAGE_PDF_MAIL, &CUniDruckenDlg::OnPdfMail)
    ON_UPDATE_COMMAND_UI(ID_PRINT_PAGE_PDF_MAIL, &CUniDruckenDlg::OnUpdatePdf)
    ON_COMMAND(ID_PRINT_PAGE_ZOOM, &CUniDruckenDlg::OnZoom)
    ON_UPDATE_COMMAND_UI(ID_PRINT_PAGE_ZOOM, &CUniDruckenDlg::OnUpdateZoom)
    ON_COMMAND(ID_PRINT_PAGE_LANDSCAPE, &CUniDruckenDlg::OnLandscape)
    ON_UPDATE_COMMAND_UI(ID_PRINT_PAGE_LANDSCAPE, &CUniDruckenDlg::OnUpdateLandscape)
    ON_BN_CLICKED(IDC_DIALOG_HEADING, &CUniDruckenDlg::OnPageArrows)
END_MESSAGE_MAP()

CUniDruckenDlg::CUniDruckenDlg() : CMainChildDlg(IDD)
{
    if (IsClassicLook()) {
        m_MenuId = IDR_PRINT_PAGE_MENU;
        // Zeros in the second and third groups keep all three groups the same length as the first.
        for (UINT nCommand : kClassicCommands) {
            m_CmdGroup1.Add(nCommand);
            m_CmdGroup2.Add(0);
            m_CmdGroup3.Add(0);
        }
        return;
    }
    m_MenuId = PAGE_NO_MENU;
    for (const BarItem& item : kMetroItems) {
        m_CmdGroup1.Add(item.nCommand);
        m_CmdGroup2.Add(item.nStyle);
        m_CmdGroup3.Add(item.nIconOnly);
    }
}

CString CUniDruckenDlg::PdfFileName()
{
    CString strName = GetPrintPageJobs().m_strFileName;
    if (strName.IsEmpty())
        LoadTranslatedString(strName, IDS_PRINT_PAGE_FILE_NAME);
    // The size of the array minus its terminator: 4. Example: "Invoice" becomes "Invoice.pdf",
    // while "Report.PDF" stays as it is.
    const int nExtension = int(sizeof kPdfExtension) - 1;
    if (strName.Right(nExtension).CompareNoCase(kPdfExtension) != 0)
        strName += kPdfExtension;
    return strName;
}

BOOL CUniDruckenDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    PrintPageJobs& jobs = GetPrintPageJobs();
    for (CPageDocument* pJob : {&jobs.m_Portrait, &jobs.m_Landscape}) {
        pJob->m_crFrame = kJobFrame;
        // Only a job of more than one page gets its page-range setting.
        pJob->m_bPageRange = pJob->PageCount() > 1;
    }
    // A pane is set up only when subclassing succeeds; ShowPane then skips any pane without a
    // window. Only the upright pane scrolls for zoom.
    if (m_PortraitPane.SubclassDlgItem(IDC_PRINT_PAGE_PORTRAIT, this)) {
        m_PortraitPane.m_pDocument = &jobs.m_Portrait;
        m_PortraitPane.m_bScrolling = jobs.m_bZoom;
        m_PortraitPane.m_crBackground = m_BodyColor;
    }
    if (m_LandscapePane.SubclassDlgItem(IDC_PRINT_PAGE_LANDSCAPE, this)) {
        m_LandscapePane.m_pDocument = &jobs.m_Landscape;
        m_LandscapePane.m_bLandscape = TRUE;
        m_LandscapePane.m_crBackground = m_BodyColor;
    }
    if (auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(IDC_DIALOG_HEADING)))
        pLabel->m_bShowArrows = TRUE;
    ShowPane();
    if (jobs.m_bPrintAtOnce) {
        // Posted so that printing starts once the page is up. The flag is cleared so it happens
        // only once per request.
        PostMessage(WM_COMMAND, ID_PRINT_PAGE_PRINT, 0);
        jobs.m_bPrintAtOnce = FALSE;
    }
    return TRUE;
}

void CUniDruckenDlg::ShowPane()
{
    PrintPageJobs& jobs = GetPrintPageJobs();
    CNewDCPreview& shown = jobs.m_bLandscape ? m_LandscapePane : m_PortraitPane;
    CNewDCPreview& hidden = jobs.m_bLandscape ? m_PortraitPane : m_LandscapePane;
    // Both panes sit in the same place, so the other one is hidden first.
    if (hidden.m_hWnd != nullptr)
        hidden.ShowWindow(SW_HIDE);
    if (shown.m_hWnd != nullptr) {
        shown.m_nPage = m_nPage;
        shown.ShowWindow(SW_SHOW);
        shown.Invalidate();
    }
    const int nPageCount = jobs.Shown().PageCount();
    CString strPages;
    // m_nPage counts from 0 and the label from 1. Example: index 2 of a five-page job shows as
    // page 3 of 5.
    FormatResourceString(strPages, IDS_PAGE_OF_PAGES, m_nPage + 1, nPageCount);
    SetDlgItemText(IDC_DIALOG_HEADING, "<h1>" + strPages);
    if (auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(IDC_DIALOG_HEADING))) {
        // The arrows are enabled only when there is another page to go to.
        pLabel->m_bArrowsEnabled = nPageCount > 1;
        pLabel->Invalidate();
    }
}

void CUniDruckenDlg::OnPrint()
{
    PrintPageJobs& jobs = GetPrintPageJobs();
    // Prints the shown job in the current orientation, with this page as the parent window.
    jobs.Shown().Print(jobs.m_bLandscape, this);
}

void CUniDruckenDlg::OnPdf()
{
    PrintPageJobs& jobs = GetPrintPageJobs();
    jobs.Shown().SaveAsPdf(jobs.m_bLandscape, PdfFileName(), TRUE, 0);
}

void CUniDruckenDlg::OnUpdatePdf(CCmdUI* pCmdUI)
{
    // Both PDF commands share this check, so each is disabled for landscape without the PDF
    // library.
    pCmdUI->Enable(CanWritePdf());
}

void CUniDruckenDlg::OnPdfMail()
{
    PrintPageJobs& jobs = GetPrintPageJobs();
    const CString strName = PdfFileName();
    const DWORD dwTmp = ::GetFileAttributesA(TmpFolderFile(""));
    // The temporary folder is used only if it exists as a directory; otherwise the file goes to
    // the data folder.
    const BOOL bTmp = dwTmp != INVALID_FILE_ATTRIBUTES && (dwTmp & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const CString strPath = bTmp ? TmpFolderFile(strName) : DataFolderFile(strName);
    // If saving fails, the user gets a message and no mail is sent.
    if (!jobs.Shown().SaveAsPdf(jobs.m_bLandscape, strPath, FALSE, 0)) {
        UniMessageBoxId(IDS_PRINT_PAGE_PDF_FAILED, MB_ICONINFORMATION);
        return;
    }
    // The subject falls back to the file name when the job gives none.
    SendMapiMail(jobs.m_strMailSubject.IsEmpty() ? strName : jobs.m_strMailSubject, strPath, jobs.m_strMailTo);
}

void CUniDruckenDlg::OnZoom()
{
    PrintPageJobs& jobs = GetPrintPageJobs();
    // Zoom is an upright-only feature and is ignored in landscape.
    if (jobs.m_bLandscape)
        return;
    jobs.m_bZoom = !jobs.m_bZoom;
    m_PortraitPane.m_bScrolling = jobs.m_bZoom;
    ShowPane();
}

void CUniDruckenDlg::OnUpdateZoom(CCmdUI* pCmdUI)
{
    const PrintPageJobs& jobs = GetPrintPageJobs();
    pCmdUI->Enable(!jobs.m_bLandscape);
    pCmdUI->SetCheck(jobs.m_bZoom ? 1 : 0);
}

void CUniDruckenDlg::OnLandscape()
{
    PrintPageJobs& jobs = GetPrintPageJobs();
    // Landscape turns the zoom off, and switching either way goes back to the first page, as the
    // two jobs can differ in length.
    jobs.m_bLandscape = !jobs.m_bLandscape;
    if (jobs.m_bLandscape) {
        jobs.m_bZoom = FALSE;
        m_PortraitPane.m_bScrolling = FALSE;
    }
    m_nPage = 0;
    ShowPane();
}

void CUniDruckenDlg::OnUpdateLandscape(CCmdUI* pCmdUI)
{
    const PrintPageJobs& jobs = GetPrintPageJobs();
    // Landscape is offered only when the landscape job has any elements.
    pCmdUI->Enable(jobs.m_Landscape.m_Elements.GetCount() > 0);
    pCmdUI->SetCheck(jobs.m_bLandscape ? 1 : 0);
}

void CUniDruckenDlg::OnPageArrows()
{
    auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(IDC_DIALOG_HEADING));
    if (pLabel == nullptr)
        return;
    const int nPageCount = GetPrintPageJobs().Shown().PageCount();
    const int nPage = m_nPage;
    // m_nArrow tells which arrow the label saw clicked. Steps beyond the first or last page are
    // ignored, and the page is redrawn only when it changed.
    if (pLabel->m_nArrow == kPreviousArrow && m_nPage > 0)
        --m_nPage;
    else if (pLabel->m_nArrow == kNextArrow && m_nPage < nPageCount - 1)
        ++m_nPage;
    if (m_nPage != nPage)
        ShowPane();
}

CMainChildDlg* NewUniDruckenDlg()
{
    // Makes a new print page on every call.
    return new CUniDruckenDlg;
}
