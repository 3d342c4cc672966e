/*
 * Margins page of the stationery editor. DoDataExchange moves the four margins of the first page
 * and of the following pages between their edits and the record's m_rand and m_rand2, clamping
 * what it reads. Activating the page or leaving a margin edit redraws the preview: both pages as
 * the record draws them, a page break between them, and on each the area inside its margins as a
 * white field with a light blue frame.
 */
#include "app/stationery/papier_rand_page.h"

#include <algorithm>

#include "app/stationery/papier.h"
#include "app/stationery/papier_editor_parts.h"
#include "app/stationery/unit_edits.h"
#include "framework/base/dialog_data_exchange.h"

namespace {

/// The A4 page in tenths of a millimetre, the unit of the page document.
constexpr int kPageWidth = PapierPageWidthMm * 10;
constexpr int kPageHeight = PapierPageHeightMm * 10;

/// Exchanges one page's margins and keeps them on the page when they are read.
void ExchangeMargins(CDataExchange* pDX, RECT& rcMargins, const int (&controls)[4], const CString& strUnit)
{
    DDX_LongUnit(pDX, controls[0], rcMargins.left, strUnit);
    DDX_LongUnit(pDX, controls[1], rcMargins.right, strUnit);
    DDX_LongUnit(pDX, controls[2], rcMargins.top, strUnit);
    DDX_LongUnit(pDX, controls[3], rcMargins.bottom, strUnit);
    if (pDX->m_bSaveAndValidate) {
        rcMargins.left = std::clamp<LONG>(rcMargins.left, 0, PapierPageWidthMm);
        rcMargins.right = std::clamp<LONG>(rcMargins.right, 0, PapierPageWidthMm);
        rcMargins.top = std::clamp<LONG>(rcMargins.top, 0, PapierPageHeightMm);
        rcMargins.bottom = std::clamp<LONG>(rcMargins.bottom, 0, PapierPageHeightMm);
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CPapierRandPage, CPapierPreviewPage)

BEGIN_MESSAGE_MAP(CPapierRandPage, CPapierPreviewPage)
    ON_EN_KILLFOCUS(IDC_PAPIER_RAND_LEFT, &CPapierRandPage::OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_PAPIER_RAND_RIGHT, &CPapierRandPage::OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_PAPIER_RAND_TOP, &CPapierRandPage::OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_PAPIER_RAND_BOTTOM, &CPapierRandPage::OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_PAPIER_RAND2_LEFT, &CPapierRandPage::OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_PAPIER_RAND2_RIGHT, &CPapierRandPage::OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_PAPIER_RAND2_TOP, &CPapierRandPage::OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_PAPIER_RAND2_BOTTOM, &CPapierRandPage::OnMarginChanged)
END_MESSAGE_MAP()

CPapierRandPage::CPapierRandPage(CPapier* pPapier, int nPreviewPage)
    : CPapierPreviewPage(IDD, pPapier, nPreviewPage)
{
}

CPapierRandPage::~CPapierRandPage() = default;

BOOL CPapierRandPage::OnSetActive()
{
    if (!CPapierPreviewPage::OnSetActive())
        return FALSE;
    UpdatePreview();
    return TRUE;
}

void CPapierRandPage::DoDataExchange(CDataExchange* pDX)
{
    CPapierPreviewPage::DoDataExchange(pDX);
    const CString strUnit = MillimetreUnit();
    ExchangeMargins(pDX, m_pPapier->m_rand,
                    {IDC_PAPIER_RAND_LEFT, IDC_PAPIER_RAND_RIGHT, IDC_PAPIER_RAND_TOP, IDC_PAPIER_RAND_BOTTOM}, strUnit);
    ExchangeMargins(pDX, m_pPapier->m_rand2,
                    {IDC_PAPIER_RAND2_LEFT, IDC_PAPIER_RAND2_RIGHT, IDC_PAPIER_RAND2_TOP, IDC_PAPIER_RAND2_BOTTOM},
                    strUnit);
}

void CPapierRandPage::AddTextArea(const RECT& rcMargins)
{
    // Margins in millimetres become a box in tenths measured from the top left corner: a left
    // margin of 20 and a right margin of 15 give a left edge of 200 and a right edge of kPageWidth
    // - 150.
    const RECT rcArea = {rcMargins.left * 10, rcMargins.top * 10, kPageWidth - rcMargins.right * 10,
                         kPageHeight - rcMargins.bottom * 10};
    PageElement* pArea = m_Document.AddElement();
    pArea->m_nKind = PAGE_ELEMENT_FILLED_RECT;
    pArea->m_Rect = rcArea;
    pArea->m_crColor = RGB(255, 255, 255);
    pArea->m_nPenWidth = m_Document.m_nLineWidth;
    pArea->m_nOutputClass = m_Document.m_nOutputClass;
    // The frame takes its colour from the document's line colour, which stays light blue
    // afterwards.
    m_Document.m_crLine = kTextAreaFrame;
    PageElement* pFrame = m_Document.AddElement();
    pFrame->m_nKind = PAGE_ELEMENT_FRAME;
    pFrame->m_Rect = rcArea;
    pFrame->m_crColor = m_Document.m_crLine;
    pFrame->m_nPenWidth = m_Document.m_nLineWidth;
    pFrame->m_nOutputClass = m_Document.m_nOutputClass;
}

void CPapierRandPage::UpdatePreview()
{
    m_Document.Clear();
    m_pPapier->DrawOnPage(&m_Document, 1);
    AddTextArea(m_pPapier->m_rand);
    // The break puts the second page's drawing on preview page 1, the page the switch shows when
    // m_nPreviewPage is 1.
    m_Document.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
    m_pPapier->DrawOnPage(&m_Document, 2);
    AddTextArea(m_pPapier->m_rand2);
    ShowPreview();
}

void CPapierRandPage::OnMarginChanged()
{
    RefreshUnitEdits(this);
    UpdatePreview();
}
