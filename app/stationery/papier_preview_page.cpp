/*
 * Base page of the stationery editor: at set-up it binds the preview pane to the page's own
 * m_Document and sets the page switch to the chosen page. A subclass fills m_Document in
 * UpdatePreview, then ShowPreview hands the chosen page number to the pane and repaints it.
 */
#include "app/stationery/papier_preview_page.h"

#include "app/stationery/papier_editor_parts.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CPapierPreviewPage, CBgPropertyPage)

BEGIN_MESSAGE_MAP(CPapierPreviewPage, CBgPropertyPage)
    ON_BN_CLICKED(IDC_PAPIER_PAGE_SWITCH, &CPapierPreviewPage::OnPageSwitch)
END_MESSAGE_MAP()

CPapierPreviewPage::CPapierPreviewPage(UINT nTemplateId, CPapier* pPapier, int nPreviewPage)
    : CBgPropertyPage(nTemplateId), m_pPapier(pPapier), m_nPreviewPage(nPreviewPage)
{
}

CPapierPreviewPage::~CPapierPreviewPage() = default;

BOOL CPapierPreviewPage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    AttachPapierPreview(m_Preview, this, &m_Document);
    UpdatePageSwitch();
    return TRUE;
}

void CPapierPreviewPage::UpdatePageSwitch() { ShowPapierPageSwitch(this, m_nPreviewPage); }

void CPapierPreviewPage::ShowPreview()
{
    m_Document.m_crFrame = PapierPreviewFrame;
    m_Preview.m_nPage = m_nPreviewPage;
    m_Preview.Invalidate();
}

void CPapierPreviewPage::OnPageSwitch()
{
    // Toggles 0 and 1; any other value becomes 0.
    m_nPreviewPage = m_nPreviewPage == 0 ? 1 : 0;
    UpdatePageSwitch();
    UpdatePreview();
}
