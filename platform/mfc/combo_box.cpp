/*
 * Wraps the combo box control's CB_ messages as members. Each member sends one message to the
 * control's window and casts the reply, so failures come back as the control's own values such as
 * CB_ERR. Create builds the control by class name after running the standard-class registration.
 * Owner-drawn items reach the virtual DrawItem and MeasureItem through OnChildNotify, which hands
 * parent-reflected messages to reflect_owner_draw.
 */
#include "platform/mfc/combo_box.h"

#include "platform/mfc/owner_draw_reflection.h"
#include "platform/win32/controls/common_controls.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/input.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

// Widens through INT_PTR so a negative index keeps its sign: -1 becomes a WPARAM with every bit
// set, which the control reads back as -1, meaning "from the top" for searches and "the selection
// field" for item heights.
WPARAM index_param(int nIndex) { return WPARAM(static_cast<INT_PTR>(nIndex)); }

// The string messages take the text by address in lParam.
LPARAM text_param(LPCSTR text) { return reinterpret_cast<LPARAM>(text); }

} // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Registration runs on each Create, before CWnd::Create looks the window class up by its name.
    platform::controls::register_standard_classes();
    return CWnd::Create(WC_COMBOBOXA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int nSelect) { return int(SendMessage(CB_SETCURSEL, index_param(nSelect))); }

int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const
{
    return int(SendMessage(CB_GETLBTEXT, index_param(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    // The length is asked first so the buffer can be sized for the text; an invalid index yields
    // CB_ERR and an empty string, with nothing written.
    const int length = GetLBTextLen(nIndex);
    if (length == CB_ERR) {
        rString.Empty();
        return;
    }
    // GetBuffer lends a writable buffer that CB_GETLBTEXT fills; ReleaseBuffer must come before
    // rString is used again.
    GetLBText(nIndex, rString.GetBuffer(length));
    rString.ReleaseBuffer();
}

int CComboBox::GetLBTextLen(int nIndex) const { return int(SendMessage(CB_GETLBTEXTLEN, index_param(nIndex))); }
int CComboBox::AddString(LPCSTR lpszString) { return int(SendMessage(CB_ADDSTRING, 0, text_param(lpszString))); }

int CComboBox::InsertString(int nIndex, LPCSTR lpszString)
{
    return int(SendMessage(CB_INSERTSTRING, index_param(nIndex), text_param(lpszString)));
}

int CComboBox::DeleteString(UINT nIndex) { return int(SendMessage(CB_DELETESTRING, nIndex)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }

int CComboBox::FindString(int nStartAfter, LPCSTR lpszString) const
{
    return int(SendMessage(CB_FINDSTRING, index_param(nStartAfter), text_param(lpszString)));
}

int CComboBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const
{
    return int(SendMessage(CB_FINDSTRINGEXACT, index_param(nIndexStart), text_param(lpszFind)));
}

int CComboBox::SelectString(int nStartAfter, LPCSTR lpszString)
{
    return int(SendMessage(CB_SELECTSTRING, index_param(nStartAfter), text_param(lpszString)));
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const { return DWORD_PTR(SendMessage(CB_GETITEMDATA, index_param(nIndex))); }

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return int(SendMessage(CB_SETITEMDATA, index_param(nIndex), LPARAM(dwItemData)));
}

// The pointer forms store and read the pointer's value in the same item-data slot as GetItemData
// and SetItemData, so both forms see one value.
void* CComboBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CComboBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
int CComboBox::GetItemHeight(int nIndex) const { return int(SendMessage(CB_GETITEMHEIGHT, index_param(nIndex))); }

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return int(SendMessage(CB_SETITEMHEIGHT, index_param(nIndex), LPARAM(cyItemHeight)));
}

void CComboBox::ShowDropDown(BOOL bShowIt) { SendMessage(CB_SHOWDROPDOWN, WPARAM(bShowIt)); }
BOOL CComboBox::GetDroppedState() const { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }

void CComboBox::GetDroppedControlRect(LPRECT lprect) const
{
    SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
}

int CComboBox::GetDroppedWidth() const { return int(SendMessage(CB_GETDROPPEDWIDTH)); }
int CComboBox::SetDroppedWidth(UINT nWidth) { return int(SendMessage(CB_SETDROPPEDWIDTH, nWidth)); }
BOOL CComboBox::SetMinVisibleItems(int iMinVisible) { return BOOL(SendMessage(CB_SETMINVISIBLE, index_param(iMinVisible))); }
int CComboBox::GetMinVisible() const { return int(SendMessage(CB_GETMINVISIBLE)); }
BOOL CComboBox::LimitText(int nMaxChars) { return BOOL(SendMessage(CB_LIMITTEXT, index_param(nMaxChars))); }
DWORD CComboBox::GetEditSel() const { return DWORD(SendMessage(CB_GETEDITSEL)); }

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    // Each position is cut to 16 bits by WORD, so -1 goes as 0xFFFF and positions above 65535 lose
    // their high bits.
    return BOOL(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(WORD(nStartChar), WORD(nEndChar))));
}

// Empty defaults: an owner-drawn combo box draws or sizes nothing until a derived class overrides
// these.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // CWnd::OnChildNotify always runs first, and its result goes to reflect_owner_draw together
    // with the message, which decides the final return.
    return platform::mfc::reflect_owner_draw(*this, message, lParam,
        CWnd::OnChildNotify(message, wParam, lParam, pResult), pResult);
}
