/*
 * Both exchange functions get the control through PrepareCtrl and then act on its kind. A
 * drop-down object in the window map is read through its item list. A plain combo box is read
 * through its item data, divided by 256 to drop the image byte. Loading moves the selection, and
 * saving reads the value back into the caller's variable.
 */
#include "framework/controls/drop_down_data_exchange.h"

#include "framework/base/dialog_data_exchange.h"
#include "framework/controls/x_drop_down_ctrl.h"

namespace {

/// Item data keeps the image in its low byte.
constexpr DWORD kItemDataValueUnit = 256;

/// The drop-down object behind a dialog item, or null when the item is none.
XDropDownCtrl* DropDownOf(HWND hWndCtrl)
{
    // FromHandlePermanent finds only objects attached in the permanent handle map, so a combo box
    // with no XDropDownCtrl object falls through to the combo-box path.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWndCtrl);
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(XDropDownCtrl)))
        return nullptr;
    return static_cast<XDropDownCtrl*>(pWnd);
}

void ExchangeDropDown(CDataExchange* pDX, XDropDownCtrl* pDropDown, int& value)
{
    if (pDX->m_bSaveAndValidate) {
        // An index outside the entries reads the spare entry, whose value is 0.
        value = pDropDown->m_Items.At(pDropDown->m_nCurSel)->m_nValue;
        return;
    }
    const int nIndex = pDropDown->FindItemByValue(value);
    // CB_SETCURSEL is sent only when the found index differs from the current one and is below the
    // entry count.
    if (nIndex != pDropDown->m_nCurSel && nIndex < static_cast<int>(pDropDown->m_Items.size()))
        pDropDown->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nIndex));
}

bool IsComboBox(HWND hWndCtrl)
{
    char szClass[16] = {};
    ::GetClassNameA(hWndCtrl, szClass, sizeof szClass);
    // The comparison ignores letter case, so any capitalisation of the class name counts as a
    // combo box.
    return CString(szClass).CompareNoCase("ComboBox") == 0;
}

void ExchangeComboHigh(CDataExchange* pDX, HWND hWndCombo, int& value)
{
    if (pDX->m_bSaveAndValidate) {
        const LRESULT nIndex = ::SendMessageA(hWndCombo, CB_GETCURSEL, 0, 0);
        // A missing selection (CB_ERR, -1) gives 0. Otherwise the item data is divided by 256; for
        // example, 0x0305 gives value 3, and its low byte 5 is the image.
        value = nIndex < 0 ? 0
                           : static_cast<int>(static_cast<DWORD>(::SendMessageA(
                                                  hWndCombo, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0)) /
                                              kItemDataValueUnit);
        return;
    }
    ::SendMessageA(hWndCombo, CB_SETCURSEL, static_cast<WPARAM>(FindComboItemByData(hWndCombo, value, TRUE)), 0);
}

} // namespace

void DDX_DropDownValue(CDataExchange* pDX, int nIDC, int& value)
{
    XDropDownCtrl* pDropDown = DropDownOf(pDX->PrepareCtrl(nIDC));
    if (pDropDown != nullptr)
        ExchangeDropDown(pDX, pDropDown, value);
}

void DDX_ComboItemDataHigh(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (XDropDownCtrl* pDropDown = DropDownOf(hWndCtrl))
        ExchangeDropDown(pDX, pDropDown, value);
    else if (IsComboBox(hWndCtrl))
        ExchangeComboHigh(pDX, hWndCtrl, value);
}
