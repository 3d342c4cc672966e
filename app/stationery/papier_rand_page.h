#pragma once

// The stationery editor's margins page: the margins of the first page and of the following pages
// in millimetres, and the preview of both pages with their text areas marked. It works directly
// on the record given.

#include "app/stationery/papier_preview_page.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CPapierRandPage : public CPapierPreviewPage {
    DECLARE_DYNAMIC(CPapierRandPage)

public:
    CPapierRandPage(CPapier* pPapier, int nPreviewPage);
    ~CPapierRandPage() override;
    enum { IDD = IDD_PAPIER_RAND };

    /// The colour of the text area's outline in the preview.
    static constexpr COLORREF kTextAreaFrame = RGB(190, 210, 255);

    /// Both pages, each with its text area as a white field framed in light blue.
    void UpdatePreview() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    afx_msg void OnMarginChanged();
    DECLARE_MESSAGE_MAP()

private:
    /// The white text area and its frame for these margins.
    void AddTextArea(const RECT& rcMargins);
};
