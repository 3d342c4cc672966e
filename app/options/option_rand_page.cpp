/*
 * Binds the eight margin edits to the two margin rectangles of the options copy, in millimetres,
 * and reformats the edits whenever one of them loses focus.
 */
#include "app/options/option_rand_page.h"

#include "app/stationery/unit_edits.h"
#include "framework/base/dialog_data_exchange.h"

namespace {

/// Exchanges one set of margins through its edits for left, top, right and bottom.
void ExchangeMargins(CDataExchange* pDX, RECT& rcMargins, const int (&controls)[4], const CString& strUnit)
{
    // The controls come in left, top, right, bottom order, and each array position picks the RECT
    // field, so a reordered list would swap margins without any error.
    DDX_LongUnit(pDX, controls[0], rcMargins.left, strUnit);
    DDX_LongUnit(pDX, controls[1], rcMargins.top, strUnit);
    DDX_LongUnit(pDX, controls[2], rcMargins.right, strUnit);
    DDX_LongUnit(pDX, controls[3], rcMargins.bottom, strUnit);
}

} // namespace

BEGIN_MESSAGE_MAP(COptionRandPage, CBgPropertyPage)
    ON_EN_KILLFOCUS(IDC_OPTION_RAND_LEFT, &COptionRandPage::OnMarginLeft)
    ON_EN_KILLFOCUS(IDC_OPTION_RAND_TOP, &COptionRandPage::OnMarginLeft)
    ON_EN_KILLFOCUS(IDC_OPTION_RAND_RIGHT, &COptionRandPage::OnMarginLeft)
    ON_EN_KILLFOCUS(IDC_OPTION_RAND_BOTTOM, &COptionRandPage::OnMarginLeft)
    ON_EN_KILLFOCUS(IDC_OPTION_LIST_LEFT, &COptionRandPage::OnMarginLeft)
    ON_EN_KILLFOCUS(IDC_OPTION_LIST_TOP, &COptionRandPage::OnMarginLeft)
    ON_EN_KILLFOCUS(IDC_OPTION_LIST_RIGHT, &COptionRandPage::OnMarginLeft)
    ON_EN_KILLFOCUS(IDC_OPTION_LIST_BOTTOM, &COptionRandPage::OnMarginLeft)
END_MESSAGE_MAP()

COptionRandPage::COptionRandPage(ProgramOptions& options) : CBgPropertyPage(IDD), m_options(options) {}

void COptionRandPage::DoDataExchange(CDataExchange* pDX)
{
    CBgPropertyPage::DoDataExchange(pDX);
    // Fetched once, so both sets show and parse the same unit.
    const CString strUnit = MillimetreUnit();
    ExchangeMargins(pDX, m_options.m_rcDefRand,
                    {IDC_OPTION_RAND_LEFT, IDC_OPTION_RAND_TOP, IDC_OPTION_RAND_RIGHT, IDC_OPTION_RAND_BOTTOM}, strUnit);
    ExchangeMargins(pDX, m_options.m_rcListenRand,
                    {IDC_OPTION_LIST_LEFT, IDC_OPTION_LIST_TOP, IDC_OPTION_LIST_RIGHT, IDC_OPTION_LIST_BOTTOM}, strUnit);
}

// Reached from the kill-focus of any of the eight edits, not only the left ones. Values reach
// m_options only through DoDataExchange, never here.
void COptionRandPage::OnMarginLeft()
{
    RefreshUnitEdits(this);
}
