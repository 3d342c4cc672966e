/*
 * Wraps a list-view control. Create registers the standard control classes and makes a
 * WC_LISTVIEWA window. Most other members pack their arguments into the wParam and lParam of one
 * LVM_* message and cast the reply back. Convenience overloads fill an LVITEMA or LVCOLUMNA on the
 * stack and forward to the form that takes the struct, so the mask decides which fields the
 * control reads. GetHeaderCtrl reuses the mutable m_header wrapper, and OnChildNotify passes
 * owner-draw traffic to reflect_owner_draw.
 */
#include "platform/mfc/list_ctrl.h"

#include "platform/mfc/owner_draw_reflection.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/input.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// The text buffer GetItemText(int, int) reads into: the longest text a list view hands out.
constexpr int k_text_size = 1024;

// Casts any pointer, const or not, to the LPARAM that a list-view message carries; most members
// below that take a struct or a string go through it.
template <class T>
LPARAM pointer(T* value)
{
    return reinterpret_cast<LPARAM>(value);
}

} // namespace

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The list-view class must be registered before CWnd::Create can make a window of it, so this
    // runs before each creation.
    platform::controls::register_standard_classes();
    return CWnd::Create(WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

COLORREF CListCtrl::GetBkColor() const { return COLORREF(SendMessage(LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetBkColor(COLORREF cr) { return BOOL(SendMessage(LVM_SETBKCOLOR, 0, LPARAM(cr))); }
COLORREF CListCtrl::GetTextColor() const { return COLORREF(SendMessage(LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF cr) { return BOOL(SendMessage(LVM_SETTEXTCOLOR, 0, LPARAM(cr))); }
COLORREF CListCtrl::GetTextBkColor() const { return COLORREF(SendMessage(LVM_GETTEXTBKCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) { return BOOL(SendMessage(LVM_SETTEXTBKCOLOR, 0, LPARAM(cr))); }

DWORD CListCtrl::GetExtendedStyle() const { return DWORD(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    return DWORD(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(dwNewStyle)));
}

CImageList* CListCtrl::GetImageList(int nImageList) const
{
    // The control answers with a raw HIMAGELIST, and FromHandle wraps it for the caller.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, WPARAM(nImageList))));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    HIMAGELIST list = pImageList ? pImageList->GetSafeHandle() : nullptr;
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, WPARAM(nImageListType), pointer(list))));
}

int CListCtrl::GetItemCount() const { return int(SendMessage(LVM_GETITEMCOUNT)); }
BOOL CListCtrl::GetItem(LVITEMA* pItem) const { return BOOL(SendMessage(LVM_GETITEMA, 0, pointer(pItem))); }
BOOL CListCtrl::SetItem(const LVITEMA* pItem) { return BOOL(SendMessage(LVM_SETITEMA, 0, pointer(pItem))); }

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState,
    UINT nStateMask, LPARAM lParam)
{
    // Zero-initialising keeps every field outside nMask at zero. The control reads only the fields
    // the mask names: for example, LVIF_TEXT | LVIF_IMAGE uses pszText and iImage and ignores
    // state.
    LVITEMA item {};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

int CListCtrl::InsertItem(const LVITEMA* pItem) { return int(SendMessage(LVM_INSERTITEMA, 0, pointer(pItem))); }

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
    LPARAM lParam)
{
    LVITEMA item {};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem) { return BOOL(SendMessage(LVM_DELETEITEM, WPARAM(nItem))); }
BOOL CListCtrl::DeleteAllItems() { return BOOL(SendMessage(LVM_DELETEALLITEMS)); }

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // The initializer zero-fills the whole buffer, so the CString below is terminated even when
    // the control copies nothing. Texts longer than 1023 bytes come back cut.
    char buffer[k_text_size] = "";
    GetItemText(nItem, nSubItem, buffer, k_text_size);
    return CString(buffer);
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const
{
    // LVM_GETITEMTEXT takes the item index in wParam and reads only iSubItem, pszText and
    // cchTextMax, so neither mask nor iItem is set.
    LVITEMA item {};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return int(SendMessage(LVM_GETITEMTEXTA, WPARAM(nItem), pointer(&item)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText)
{
    LVITEMA item {};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return BOOL(SendMessage(LVM_SETITEMTEXTA, WPARAM(nItem), pointer(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMA item {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // A failed lookup returns 0, the same value as an item whose data really is 0, so this result
    // cannot tell the two apart.
    return GetItem(&item) ? DWORD_PTR(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    // Subitem 0 and a mask holding only LVIF_PARAM make the control store lParam and ignore the
    // null text and the zero image and state.
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, LPARAM(dwData));
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    return UINT(SendMessage(LVM_GETITEMSTATE, WPARAM(nItem), LPARAM(nMask)));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    // LVM_SETITEMSTATE reads only state and stateMask, so bits outside nMask keep their values.
    // For example, nMask LVIS_SELECTED with nState 0 deselects the item and leaves its focus
    // alone.
    LVITEMA item {};
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}

BOOL CListCtrl::SetItemState(int nItem, LVITEMA* pItem)
{
    return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(nItem), pointer(pItem)));
}

BOOL CListCtrl::GetCheck(int nItem) const
{
    // The state image index sits in bits 12-15. A checked box (index 2) gives 0x2000, which shifts
    // to 2, and minus one is 1. An unchecked box (index 1) gives 0, and no state image gives -1.
    return BOOL(int(GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1);
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    // Index 2 is the checked image and index 1 the unchecked one; LVIS_STATEIMAGEMASK limits the
    // change to the state image bits.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

void CListCtrl::SetItemCount(int nItems) { SendMessage(LVM_SETITEMCOUNT, WPARAM(nItems)); }

BOOL CListCtrl::SetItemCountEx(int iCount, DWORD dwFlags)
{
    return BOOL(SendMessage(LVM_SETITEMCOUNT, WPARAM(iCount), LPARAM(dwFlags)));
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    // The flags travel in the low word of lParam; the WORD cast drops anything above bit 15.
    return int(SendMessage(LVM_GETNEXTITEM, WPARAM(nItem), MAKELPARAM(WORD(nFlags), 0)));
}

UINT CListCtrl::GetSelectedCount() const { return UINT(SendMessage(LVM_GETSELECTEDCOUNT)); }
int CListCtrl::GetSelectionMark() const { return int(SendMessage(LVM_GETSELECTIONMARK)); }
int CListCtrl::SetSelectionMark(int iIndex) { return int(SendMessage(LVM_SETSELECTIONMARK, 0, LPARAM(iIndex))); }

int CListCtrl::FindItem(LVFINDINFOA* pFindInfo, int nStart) const
{
    return int(SendMessage(LVM_FINDITEMA, WPARAM(nStart), pointer(pFindInfo)));
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    // Here wParam carries the caller's data, which each comparison receives as its third argument,
    // and lParam carries the comparison function itself.
    return BOOL(SendMessage(LVM_SORTITEMS, WPARAM(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}

BOOL CListCtrl::SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    return BOOL(SendMessage(LVM_SORTITEMSEX, WPARAM(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (lpRect == nullptr)
        return FALSE;
    // LVM_GETITEMRECT reads the wanted area from rect.left and then overwrites the rectangle with
    // the result. The null check above keeps that write off a null pointer.
    lpRect->left = LONG(nCode);
    return BOOL(SendMessage(LVM_GETITEMRECT, WPARAM(nItem), pointer(lpRect)));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    RECT rect {};
    // On input, LVM_GETSUBITEMRECT takes the subitem from top and the area code from left. ref is
    // written only when the control reports success, so otherwise it keeps its old value.
    rect.top = iSubItem;
    rect.left = nArea;
    const BOOL found = BOOL(SendMessage(LVM_GETSUBITEMRECT, WPARAM(iItem), pointer(&rect)));
    if (found)
        ref = rect;
    return found;
}

BOOL CListCtrl::GetItemPosition(int nItem, LPPOINT lpPoint) const
{
    return BOOL(SendMessage(LVM_GETITEMPOSITION, WPARAM(nItem), pointer(lpPoint)));
}

BOOL CListCtrl::GetOrigin(LPPOINT lpPoint) const { return BOOL(SendMessage(LVM_GETORIGIN, 0, pointer(lpPoint))); }

int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const
{
    return int(SendMessage(LVM_HITTEST, 0, pointer(pHitTestInfo)));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info {};
    // pt is in the control's client coordinates. The flags are copied out whatever the result, and
    // the result is -1 when no item is hit.
    info.pt = pt;
    const int item = HitTest(&info);
    if (pFlags != nullptr)
        *pFlags = info.flags;
    return item;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* pInfo) { return int(SendMessage(LVM_SUBITEMHITTEST, 0, pointer(pInfo))); }
int CListCtrl::GetTopIndex() const { return int(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return int(SendMessage(LVM_GETCOUNTPERPAGE)); }

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK)
{
    return BOOL(SendMessage(LVM_ENSUREVISIBLE, WPARAM(nItem), LPARAM(bPartialOK)));
}

BOOL CListCtrl::Scroll(CSize size) { return BOOL(SendMessage(LVM_SCROLL, WPARAM(size.cx), LPARAM(size.cy))); }

BOOL CListCtrl::RedrawItems(int nFirst, int nLast)
{
    return BOOL(SendMessage(LVM_REDRAWITEMS, WPARAM(nFirst), LPARAM(nLast)));
}

BOOL CListCtrl::Update(int nItem) { return BOOL(SendMessage(LVM_UPDATE, WPARAM(nItem))); }
BOOL CListCtrl::Arrange(UINT nCode) { return BOOL(SendMessage(LVM_ARRANGE, WPARAM(nCode))); }

CSize CListCtrl::SetIconSpacing(int cx, int cy)
{
    // cx and cy are packed as 16-bit words. The previous spacing comes back packed the same way,
    // and SHORT keeps its sign: a low word of 0xFFFF reads as -1.
    const DWORD old = DWORD(SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(WORD(cx), WORD(cy))));
    return CSize(SHORT(LOWORD(old)), SHORT(HIWORD(old)));
}

CSize CListCtrl::SetIconSpacing(CSize size) { return SetIconSpacing(size.cx, size.cy); }

BOOL CListCtrl::GetItemSpacing(BOOL fSmall, int* pnHorzSpacing, int* pnVertSpacing) const
{
    // The reply holds the horizontal spacing in the low word and the vertical spacing in the high
    // word. The result is TRUE whatever the control answers.
    const DWORD spacing = DWORD(SendMessage(LVM_GETITEMSPACING, WPARAM(fSmall)));
    if (pnHorzSpacing != nullptr)
        *pnHorzSpacing = LOWORD(spacing);
    if (pnVertSpacing != nullptr)
        *pnVertSpacing = HIWORD(spacing);
    return TRUE;
}

int CListCtrl::GetStringWidth(LPCSTR lpsz) const { return int(SendMessage(LVM_GETSTRINGWIDTHA, 0, pointer(lpsz))); }

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    const HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (header == nullptr)
        return nullptr;
    // A header the program subclassed answers as itself; otherwise a wrapper of the list's own.
    if (auto* subclassed = dynamic_cast<CHeaderCtrl*>(CWnd::FromHandlePermanent(header)))
        return subclassed;
    // m_header is mutable so this const member can repoint it. Every call reuses the one wrapper,
    // so a pointer from an earlier call follows the latest handle.
    m_header.m_hWnd = header;
    return &m_header;
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMNA* pColumn)
{
    return int(SendMessage(LVM_INSERTCOLUMNA, WPARAM(nCol), pointer(pColumn)));
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNA column {};
    // Text and format always apply. Width and subitem join the mask only when they are not -1, so
    // the default -1 leaves those values to the control.
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) { return BOOL(SendMessage(LVM_DELETECOLUMN, WPARAM(nCol))); }

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMNA* pColumn) const
{
    return BOOL(SendMessage(LVM_GETCOLUMNA, WPARAM(nCol), pointer(pColumn)));
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMNA* pColumn)
{
    return BOOL(SendMessage(LVM_SETCOLUMNA, WPARAM(nCol), pointer(pColumn)));
}

int CListCtrl::GetColumnWidth(int nCol) const { return int(SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(nCol))); }

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    // cx goes in the low word of lParam, so negative codes such as LVSCW_AUTOSIZE arrive in their
    // 16-bit form.
    return BOOL(SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(nCol), MAKELPARAM(WORD(cx), 0)));
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
void CListCtrl::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The base CWnd::OnChildNotify runs first, as an argument. Its result and pResult then go to
    // reflect_owner_draw, whose answer is returned.
    return platform::mfc::reflect_owner_draw(*this, message, lParam, CWnd::OnChildNotify(message, wParam, lParam, pResult),
                                             pResult);
}
