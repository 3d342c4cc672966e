#include "framework/base/dialog_data_exchange.h"

#include <cstdlib>

namespace {

/// The edit's text as far as the field is read: 99 characters.
CString ReadNumberText(HWND hWndEdit)
{
    char szText[100] = {};
    ::GetWindowTextA(hWndEdit, szText, sizeof szText);
    return CString(szText);
}

} // namespace

void DDX_NumberUnit(CDataExchange* pDX, int nIDC, int& value, LPCSTR lpszUnit)
{
    HWND hWndEdit = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = atoi(ReadNumberText(hWndEdit));
    } else {
        CString strText;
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
