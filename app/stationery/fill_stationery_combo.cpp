/*
 * Refills a stationery combo box. It empties the list, optionally adds the "no stationery" entry
 * first, then adds one entry per stationery slot. Each entry carries its item data and the
 * selection field's height.
 */
#include "app/stationery/fill_stationery_combo.h"

#include "app/stationery/papier.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"

namespace {

/// CB_GETITEMHEIGHT's index for the selection field.
constexpr WPARAM kSelectionField = WPARAM(-1);

void AddEntry(CWnd* pCombo, const CString& strText, DWORD_PTR dwData, LPARAM nHeight)
{
    const LRESULT nIndex = pCombo->SendMessage(CB_ADDSTRING, 0, LPARAM(LPCSTR(strText)));
    // A negative index means the combo rejected the string, so no data or height is set on an item
    // that does not exist.
    if (nIndex < 0)
        return;
    pCombo->SendMessage(CB_SETITEMDATA, WPARAM(nIndex), LPARAM(dwData));
    pCombo->SendMessage(CB_SETITEMHEIGHT, WPARAM(nIndex), nHeight);
}

} // namespace

void FillStationeryCombo(CWnd* pCombo, BOOL bWithNone)
{
    if (pCombo == nullptr || pCombo->GetSafeHwnd() == nullptr)
        return;
    pCombo->SendMessage(CB_RESETCONTENT);
    const LPARAM nHeight = pCombo->SendMessage(CB_GETITEMHEIGHT, kSelectionField);
    if (bWithNone)
        AddEntry(pCombo, ResourceString(IDS_NO_PAPER), StationeryComboNone, nHeight);
    for (int nSlot = 0; nSlot < PapierSlotCount; ++nSlot)
        AddEntry(pCombo, PapierDisplayName(nSlot), StationeryComboData(nSlot), nHeight);
}
