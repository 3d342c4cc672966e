// The stationery editor's entry points, beside its item page: the sheet of a whole stationery and
// the dialog of one item.

#include "app/stationery/papier.h"
#include "app/stationery/papier_edit_page.h"
#include "app/stationery/papier_grafik_dlg.h"
#include "app/stationery/papier_rand_page.h"
#include "app/stationery/papier_text_dlg.h"
#include "framework/ui/new_property_sheet.h"
#include "framework/ui/uni_box_dlg.h"

namespace {

/// Runs the item's dialog filled from it; OK copies the fields back.
template <class Dialog>
BOOL EditInDialog(PapierItem& item, CWnd* pParent)
{
    Dialog dlg(pParent);
    dlg.m_item = item;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    item = dlg.m_item;
    return TRUE;
}

} // namespace

BOOL CPapier::RunEditor(CWnd* pParent)
{
    if (m_kind == PAPIER_FORM_NEW) {
        if (UniMessageBoxId(IDS_CONVERT_PAPIER, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
            return FALSE;
        ClearItems2();
        m_kind = PAPIER_FORM_CLASSIC;
    }
    CNewPropertySheet sheet(IDS_PAPIER_SHEET, pParent);
    CPapierEditPage itemPage(this, 0);
    CPapierRandPage marginsPage(this, 0);
    sheet.AddPage(&itemPage);
    sheet.AddPage(&marginsPage);
    return sheet.DoModal() == IDOK;
}

BOOL PapierItem::Edit(CWnd* pParent)
{
    switch (kind) {
    case PAPIER_ITEM_PICTURE:
        return EditInDialog<CPapierGrafikDlg>(*this, pParent);
    case PAPIER_ITEM_TEXT:
        return EditInDialog<CPapierTextDlg>(*this, pParent);
    default:
        return FALSE;
    }
}
