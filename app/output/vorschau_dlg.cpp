/*
 * Loads a stored letter into the dialog's own document and pages through it in a single preview
 * control, with zoom and page arrows.
 */
#include "app/output/vorschau_dlg.h"

#include "framework/base/markup_escape.h"
#include "framework/base/ui_language.h"
#include "framework/base/var_base.h"
#include "framework/ui/html_text_ctrl.h"

BOOL g_VorschauZoom = FALSE;

namespace {

/// The buttons of the page label: m_nArrow after a click.
constexpr int kPreviousArrow = 0;
constexpr int kNextArrow = 1;

} // namespace

IMPLEMENT_DYNAMIC(CVorschauDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CVorschauDlg, CNewDialog)
    ON_BN_CLICKED(IDC_VORSCHAU_ZOOM, &CVorschauDlg::OnZoom)
    ON_BN_CLICKED(IDC_VORSCHAU_PAGE_LABEL, &CVorschauDlg::OnPageArrows)
END_MESSAGE_MAP()

CVorschauDlg::CVorschauDlg(CWnd* pParent) : CNewDialog(IDD, pParent)
{
}

BOOL CVorschauDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(IDC_VORSCHAU_PAGE_LABEL));
    if (pLabel != nullptr)
        pLabel->m_bShowArrows = TRUE;
    // Loaded before the preview is subclassed and the pages are counted, so both see the record's
    // document.
    LoadRecord();

    m_Preview.SubclassPreview(IDC_VORSCHAU_PREVIEW, this, &m_document, m_nPage, g_VorschauZoom);

    m_nPageCount = m_document.CountPages();
    if (pLabel != nullptr)
        pLabel->m_bArrowsEnabled = m_nPageCount > 1;
    UpdatePageLabel();
    SetDlgItemText(IDC_VORSCHAU_TITLE, "<h1>" + EscapeMarkup(m_document.m_data.GetTitle()));
    // Enter opens the letter: the zoom button, the first tab stop, would take it otherwise.
    GotoDlgCtrl(GetDlgItem(IDOK));
    // Returns FALSE because GotoDlgCtrl has already set the focus; TRUE would let the dialog move
    // it to the first tab stop.
    return FALSE;
}

// The conditions short-circuit: id 0 loads nothing, and a failed record skips the body. Any
// failure clears the document.
void CVorschauDlg::LoadRecord()
{
    // Whatever of the record or body was read before a failure is no letter to show.
    if (m_dwRecordId == 0 || !g_DefaultVarBase.LoadRecord(m_document.m_data, m_dwRecordId)
        || !m_document.LoadBody(GetDocumentFilePath(m_document.m_data.GetFileName())))
        m_document.Clear();
}

void CVorschauDlg::UpdatePageLabel()
{
    CString strPages;
    // Page 0 of 2 reads as 1 of 2.
    FormatResourceString(strPages, IDS_PREVIEW_PAGE_OF, m_nPage + 1, m_nPageCount);
    SetDlgItemText(IDC_VORSCHAU_PAGE_LABEL, "<h1>" + strPages);
    if (CWnd* pLabel = GetDlgItem(IDC_VORSCHAU_PAGE_LABEL))
        pLabel->Invalidate();
}

void CVorschauDlg::OnZoom()
{
    g_VorschauZoom = !g_VorschauZoom;
    m_Preview.m_bScrolling = g_VorschauZoom;
    m_Preview.Invalidate();
}

void CVorschauDlg::OnPageArrows()
{
    auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(IDC_VORSCHAU_PAGE_LABEL));
    if (pLabel == nullptr)
        return;
    // Kept to tell whether the click moved the page. At either end it did not, and nothing is
    // redrawn.
    const int nPage = m_nPage;
    if (pLabel->m_nArrow == kPreviousArrow && m_nPage > 0)
        --m_nPage;
    else if (pLabel->m_nArrow == kNextArrow && m_nPage < m_nPageCount - 1)
        ++m_nPage;
    if (m_nPage == nPage)
        return;
    // The control draws only its own page number, so that number must be set before the repaint.
    m_Preview.m_nPage = m_nPage;
    m_Preview.Invalidate();
    UpdatePageLabel();
}
