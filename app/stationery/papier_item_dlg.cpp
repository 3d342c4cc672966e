/*
 * Shared body of the item dialogs: the item that the derived dialogs exchange, the check that
 * keeps its place on the page, and the preview redraw that follows each field change.
 */
#include "app/stationery/papier_item_dlg.h"

#include <algorithm>

#include "app/stationery/papier_editor_parts.h"
#include "app/stationery/unit_edits.h"
#include "framework/base/dialog_data_exchange.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CPapierItemDlg, CNewDialog)

CPapierItemDlg::CPapierItemDlg(UINT nTemplateId, int nKind, CWnd* pParent)
    : CNewDialog(nTemplateId, pParent), m_item(nKind)
{
    // Reset puts an item at 10, 10 mm; the dialog starts it at the page's top-left corner instead.
    m_item.x = 0;
    m_item.y = 0;
}

CPapierItemDlg::~CPapierItemDlg() = default;

void CPapierItemDlg::ShowItem()
{
    // The pane is attached before the first exchange and drawing, so UpdatePreview's Invalidate
    // reaches a subclassed window.
    AttachPapierPreview(m_Preview, this, &m_Document);
    UpdateData(FALSE);
    UpdatePreview();
}

void CPapierItemDlg::ExchangePlace(CDataExchange* pDX)
{
    DDX_NumberUnit(pDX, IDC_PAPIER_X, m_item.x, "mm");
    DDX_NumberUnit(pDX, IDC_PAPIER_Y, m_item.y, "mm");
    if (pDX->m_bSaveAndValidate) {
        // For example, 250 mm across becomes 210, and -5 becomes 0.
        m_item.x = std::clamp(m_item.x, 0, PapierPageWidthMm);
        m_item.y = std::clamp(m_item.y, 0, PapierPageHeightMm);
    }
}

void CPapierItemDlg::UpdatePreview()
{
    DrawPapierItemPreview(m_item, &m_Document);
    m_Preview.Invalidate();
}

void CPapierItemDlg::OnFieldChanged()
{
    RefreshUnitEdits(this);
    UpdatePreview();
}
