/*
 * Implements the dialog data exchange for edits that show a number with its unit and for two combo
 * boxes whose items are matched by item data or by the number their text starts with.
 * FindComboItem walks a combo box's items by index and returns the first one its test accepts; the
 * data and number lookups only supply that test. In the saving direction each routine reads the
 * control into the value; in the loading direction it writes the value into the control.
 */
#include "framework/base/dialog_data_exchange.h"

#include <cstdlib>

#include "resources/resource.h"

namespace {

/// The edit's text as far as the field is read: 99 characters.
CString ReadNumberText(HWND hWndEdit)
{
    // The buffer holds 99 characters plus the terminator, so longer text is cut before atoi or
    // atol reads it.
    char szText[100] = {};
    ::GetWindowTextA(hWndEdit, szText, sizeof szText);
    return CString(szText);
}

/// The high form of item data leaves out the low byte, which holds the item's image.
constexpr DWORD kItemDataValueUnit = 256;

/// The first item of the combo box that matches; -1 when none does.
template <class Match>
int FindComboItem(HWND hWndCombo, Match matches)
{
    // A missing window, whether from a null CComboBox or one without a window, gives -1, the same
    // as no match.
    if (hWndCombo == nullptr)
        return -1;
    const int nCount = static_cast<int>(::SendMessageA(hWndCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        if (matches(i))
            return i;
    }
    return -1;
}

CString ItemText(HWND hWndCombo, int nIndex)
{
    // CB_GETLBTEXTLEN gives CB_ERR, which is negative, for an index out of range; that and empty
    // text both yield an empty string, which atoi reads as 0.
    const int nLength = static_cast<int>(::SendMessageA(hWndCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0));
    if (nLength <= 0)
        return CString();
    // The buffer is sized length + 1 for the terminator; ReleaseBuffer then takes the string's
    // length from that terminator.
    CString strText;
    ::SendMessageA(hWndCombo, CB_GETLBTEXT, static_cast<WPARAM>(nIndex),
                   reinterpret_cast<LPARAM>(strText.GetBuffer(nLength + 1)));
    strText.ReleaseBuffer();
    return strText;
}

int FindItemByNumber(HWND hWndCombo, int value)
{
    // atoi reads only the leading number, so an item "12 pt" matches 12, while an item with no
    // leading number reads 0 and matches a value of 0.
    return FindComboItem(hWndCombo, [&](int i) { return atoi(ItemText(hWndCombo, i)) == value; });
}

} // namespace

void DDX_NumberUnit(CDataExchange* pDX, int nIDC, int& value, LPCSTR lpszUnit)
{
    HWND hWndEdit = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // atoi stops at the first non-digit: "12 mm" saves 12, and "mm" saves 0.
        value = atoi(ReadNumberText(hWndEdit));
    } else {
        CString strText;
        // A null unit still leaves the space, so 12 is shown as "12 ".
        strText.Format("%d %s", value, lpszUnit ? lpszUnit : "");
        ::SetWindowTextA(hWndEdit, strText);
    }
}

void DDX_LongUnit(CDataExchange* pDX, int nIDC, LONG& value, LPCSTR lpszUnit)
{
    HWND hWndEdit = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<LONG>(atol(ReadNumberText(hWndEdit)));
    } else {
        CString strText;
        strText.Format("%ld %s", value, lpszUnit ? lpszUnit : "");
        ::SetWindowTextA(hWndEdit, strText);
    }
}

int FindComboItemByData(HWND hWndCombo, int value, BOOL bHigh)
{
    return FindComboItem(hWndCombo, [&](int i) {
        // Item data is an unsigned word: the high form drops its low byte.
        DWORD dwData = static_cast<DWORD>(::SendMessageA(hWndCombo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        // Example: item data 1283 in the high form is 1283 / 256 = 5, so it matches a value of 5.
        if (bHigh)
            dwData /= kItemDataValueUnit;
        return static_cast<int>(dwData) == value;
    });
}

int FindComboItemByData(CComboBox* pCombo, int value, BOOL bHigh)
{
    return FindComboItemByData(pCombo != nullptr ? pCombo->GetSafeHwnd() : nullptr, value, bHigh);
}

int FindComboItemByNumber(CComboBox* pCombo, int value)
{
    return FindItemByNumber(pCombo != nullptr ? pCombo->GetSafeHwnd() : nullptr, value);
}

void DDX_ComboItemData(CDataExchange* pDX, int& value)
{
    HWND hWndCombo = pDX->PrepareCtrl(IDC_RUBRIC_COMBO);
    int nIndex = -1;
    if (pDX->m_bSaveAndValidate) {
        // DDX_CBIndex fills nIndex with the current selection, which is -1 when nothing is
        // selected.
        DDX_CBIndex(pDX, IDC_RUBRIC_COMBO, nIndex);
        value = nIndex >= 0
                    ? static_cast<int>(::SendMessageA(hWndCombo, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0))
                    : -1;
    } else {
        // When no item matches, nIndex is -1 and DDX_CBIndex sets that selection, which leaves the
        // box with nothing selected.
        nIndex = FindComboItemByData(hWndCombo, value, FALSE);
        DDX_CBIndex(pDX, IDC_RUBRIC_COMBO, nIndex);
    }
}

void DDX_ComboNumber(CDataExchange* pDX, int& value)
{
    HWND hWndCombo = pDX->PrepareCtrl(IDC_FONT_SIZE_COMBO);
    if (pDX->m_bSaveAndValidate) {
        // CB_GETCURSEL returns CB_ERR (-1) when nothing is selected.
        const int nIndex = static_cast<int>(::SendMessageA(hWndCombo, CB_GETCURSEL, 0, 0));
        if (nIndex >= 0)
            value = atoi(ItemText(hWndCombo, nIndex));
    } else {
        ::SendMessageA(hWndCombo, CB_SETCURSEL, static_cast<WPARAM>(FindItemByNumber(hWndCombo, value)), 0);
    }
}
