#pragma once

// The base of the stationery editor's two pages: the record they work on, and the preview on
// their right of the first or the second page, with the page switch above it that toggles them.

#include "framework/base/page_document.h"
#include "framework/controls/new_dc_preview.h"
#include "framework/ui/bg_property_page.h"
#include "platform/mfc/mfc.h"

class CPapier;

class CPapierPreviewPage : public CBgPropertyPage {
    DECLARE_DYNAMIC(CPapierPreviewPage)

public:
    /// nPreviewPage: 0 shows the first page, 1 the second.
    CPapierPreviewPage(UINT nTemplateId, CPapier* pPapier, int nPreviewPage);
    ~CPapierPreviewPage() override;

    /// Draws the page's preview document anew and shows the chosen page.
    virtual void UpdatePreview() = 0;
    /// The page switch above the preview.
    void UpdatePageSwitch();

    /// Not owned.
    CPapier* m_pPapier;
    CNewDCPreview m_Preview;
    CPageDocument m_Document;
    int m_nPreviewPage;

protected:
    /// The framework page's set-up, the preview pane and the page switch.
    BOOL OnInitDialog() override;
    /// Shows the document's chosen page in the pane, framed as the editor frames its pages.
    void ShowPreview();
    afx_msg void OnPageSwitch();
    DECLARE_MESSAGE_MAP()
};
