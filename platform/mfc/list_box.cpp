/*
 * Each CListBox member sends one list-box message through SendMessage and casts the result back,
 * with index_param and text_param shaping the arguments. Create registers the standard classes
 * before creating the window. The CString form of GetText and the item-data pointer members are
 * built on the plain forms. OnChildNotify passes the owner-draw messages that come from the parent
 * on to the virtual DrawItem and MeasureItem.
 */
#include "platform/mfc/list_box.h"

#include "platform/mfc/owner_draw_reflection.h"
#include "platform/win32/controls/common_controls.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/input.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

// The index is widened through INT_PTR, so -1 reaches the control as an all-ones WPARAM, which the
// list box reads as -1.
WPARAM index_param(int nIndex) { return WPARAM(static_cast<INT_PTR>(nIndex)); }

LPARAM text_param(LPCSTR text) { return reinterpret_cast<LPARAM>(text); }

} // namespace

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    platform::controls::register_standard_classes();
    return CWnd::Create(WC_LISTBOXA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }
int CListBox::SetCurSel(int nSelect) { return int(SendMessage(LB_SETCURSEL, index_param(nSelect))); }
int CListBox::GetSel(int nIndex) const { return int(SendMessage(LB_GETSEL, index_param(nIndex))); }

int CListBox::GetText(int nIndex, LPSTR lpszBuffer) const
{
    return int(SendMessage(LB_GETTEXT, index_param(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    const int length = GetTextLen(nIndex);
    // An index out of range gives LB_ERR, and the string is emptied instead of being sized from
    // that value.
    if (length == LB_ERR) {
        rString.Empty();
        return;
    }
    // The buffer is sized from LB_GETTEXTLEN, LB_GETTEXT fills it in place, and ReleaseBuffer then
    // ends the direct write.
    GetText(nIndex, rString.GetBuffer(length));
    rString.ReleaseBuffer();
}

int CListBox::GetTextLen(int nIndex) const { return int(SendMessage(LB_GETTEXTLEN, index_param(nIndex))); }
int CListBox::AddString(LPCSTR lpszItem) { return int(SendMessage(LB_ADDSTRING, 0, text_param(lpszItem))); }

int CListBox::InsertString(int nIndex, LPCSTR lpszItem)
{
    return int(SendMessage(LB_INSERTSTRING, index_param(nIndex), text_param(lpszItem)));
}

int CListBox::DeleteString(UINT nIndex) { return int(SendMessage(LB_DELETESTRING, nIndex)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }

int CListBox::FindString(int nStartAfter, LPCSTR lpszItem) const
{
    return int(SendMessage(LB_FINDSTRING, index_param(nStartAfter), text_param(lpszItem)));
}

int CListBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const
{
    return int(SendMessage(LB_FINDSTRINGEXACT, index_param(nIndexStart), text_param(lpszFind)));
}

int CListBox::SelectString(int nStartAfter, LPCSTR lpszItem)
{
    return int(SendMessage(LB_SELECTSTRING, index_param(nStartAfter), text_param(lpszItem)));
}

DWORD_PTR CListBox::GetItemData(int nIndex) const { return DWORD_PTR(SendMessage(LB_GETITEMDATA, index_param(nIndex))); }

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return int(SendMessage(LB_SETITEMDATA, index_param(nIndex), LPARAM(dwItemData)));
}

// The item's data word is reinterpreted as a pointer, so SetItemDataPtr and GetItemDataPtr
// round-trip any pointer value.
void* CListBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CListBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
int CListBox::GetItemHeight(int nIndex) const { return int(SendMessage(LB_GETITEMHEIGHT, index_param(nIndex))); }

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    // Only the low 16 bits of the height are sent: 300 arrives as 300, while 70000 becomes 4464.
    return int(SendMessage(LB_SETITEMHEIGHT, index_param(nIndex), MAKELPARAM(WORD(cyItemHeight), 0)));
}

int CListBox::GetTopIndex() const { return int(SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int nIndex) { return int(SendMessage(LB_SETTOPINDEX, index_param(nIndex))); }

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return int(SendMessage(LB_GETITEMRECT, index_param(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    // The coordinates are packed as two WORDs. The low word of the result is the item index and a
    // nonzero high word means outside, so 0x00010005 gives item 5 with bOutside TRUE.
    const auto result = DWORD(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(WORD(pt.x), WORD(pt.y))));
    bOutside = HIWORD(result) != 0;
    return LOWORD(result);
}

int CListBox::GetCaretIndex() const { return int(SendMessage(LB_GETCARETINDEX)); }

int CListBox::SetCaretIndex(int nIndex, BOOL bScroll)
{
    return int(SendMessage(LB_SETCARETINDEX, index_param(nIndex), MAKELPARAM(WORD(bScroll), 0)));
}

// These no-op defaults let an owner-drawn list box run safely until a subclass overrides them.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The base handling runs first, and its result goes to reflect_owner_draw, which decides
    // whether DrawItem or MeasureItem still needs to be called.
    return platform::mfc::reflect_owner_draw(*this, message, lParam,
        CWnd::OnChildNotify(message, wParam, lParam, pResult), pResult);
}
