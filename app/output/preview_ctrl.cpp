#include "app/output/preview_ctrl.h"

#include "app/documents/text_document.h"
#include "framework/controls/bitmap_dc.h"

namespace {

constexpr COLORREF kPaperWhite = RGB(255, 255, 255);
/// The frame around the page.
constexpr COLORREF kPageFrame = RGB(0xBE, 0xBE, 0xBE);

} // namespace

BOOL CPreviewCtrl::SubclassPreview(UINT nId, CWnd* pParent, CTextDocument* pDocument, int nPage, BOOL bZoom)
{
    if (!SubclassDlgItem(nId, pParent))
        return FALSE;
    ModifyStyle(0, WS_VSCROLL);
    m_nPage = nPage;
    m_bScrolling = bZoom;
    m_bLandscape = FALSE;
    m_pTextDocument = pDocument;
    return TRUE;
}

void CPreviewCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int nSavedDC = pDC->SaveDC();
    CRect rcClient;
    GetClientRect(&rcClient);
    CBitmapDC memory(pDC, rcClient.Width(), rcClient.Height());
    memory.FillSolidRect(&rcClient, kPaperWhite);

    // Laid out on every draw as the base does: the scroll range follows the page once the bar
    // has narrowed it, and RecalcLayout does nothing while the range is right.
    m_rcPage = PageRectForClient();
    RecalcLayout();
    memory.FillSolidRect(&m_rcPage, m_crBackground);
    if (m_pTextDocument != nullptr)
        m_pTextDocument->RenderPages(&memory, m_nPage, m_nPage, TRUE, kPageFrame, m_rcPage.left, m_rcPage.top,
                                     m_rcPage.right, m_rcPage.bottom);
    memory.Draw(pDC, 0, 0);
    pDC->RestoreDC(nSavedDC);
}
