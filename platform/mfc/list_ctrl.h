#pragma once

// CListCtrl: the MFC wrapper of a "SysListView32" control, thin members over its messages. An
// owner-drawn report (LVS_OWNERDRAWFIXED) reaches the virtual DrawItem and MeasureItem of its
// object through the parent's reflection.

#include "platform/mfc/header_ctrl.h"
#include "platform/mfc/image_list.h"
#include "platform/mfc/rect.h"
#include "platform/mfc/string.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/controls/list_view.h"

/// A list view.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    using CWnd::Create; // the generic form stays callable beside the control's own
    CListCtrl() = default;

    /// dwStyle: WS_* plus LVS_*.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Colours
    COLORREF GetBkColor() const;
    BOOL SetBkColor(COLORREF cr);
    COLORREF GetTextColor() const;
    BOOL SetTextColor(COLORREF cr);
    COLORREF GetTextBkColor() const;
    BOOL SetTextBkColor(COLORREF cr);

    // Styles and image lists
    DWORD GetExtendedStyle() const;
    /// Replaces every extended style; returns the old ones.
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    /// nImageList: LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE. The list never destroys it.
    CImageList* GetImageList(int nImageList) const;
    /// Returns the previous list (a temporary wrapper), or null.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);

    // Items
    int GetItemCount() const;
    BOOL GetItem(LVITEMA* pItem) const;
    BOOL SetItem(const LVITEMA* pItem);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
        LPARAM lParam);
    /// Returns the new item's index, or -1.
    int InsertItem(const LVITEMA* pItem);
    int InsertItem(int nItem, LPCSTR lpszItem);
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    CString GetItemText(int nItem, int nSubItem) const;
    /// Copies at most nLen - 1 bytes and a terminator; returns the length copied.
    int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    UINT GetItemState(int nItem, UINT nMask) const;
    /// nItem -1 changes every item.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL SetItemState(int nItem, LVITEMA* pItem);
    /// The state image index minus one: 0 unchecked, 1 checked (with LVS_EX_CHECKBOXES), -1 without
    /// a state image.
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    /// Stored lists: preallocation only. Owner data: the number of rows.
    void SetItemCount(int nItems);
    /// dwFlags: LVSICF_NOINVALIDATEALL, LVSICF_NOSCROLL.
    BOOL SetItemCountEx(int iCount, DWORD dwFlags = LVSICF_NOINVALIDATEALL);

    // Searching and selection
    int GetNextItem(int nItem, int nFlags) const;
    UINT GetSelectedCount() const;
    int GetSelectionMark() const;
    /// Returns the previous mark.
    int SetSelectionMark(int iIndex);
    int FindItem(LVFINDINFOA* pFindInfo, int nStart = -1) const;

    // Sorting: lParam1/lParam2 are item data (SortItems) or pre-sort indices (SortItemsEx).
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
    BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);

    // Geometry
    /// nCode: LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL or LVIR_SELECTBOUNDS.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const;
    BOOL GetOrigin(LPPOINT lpPoint) const;
    int HitTest(LVHITTESTINFO* pHitTestInfo) const;
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int SubItemHitTest(LVHITTESTINFO* pInfo);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    BOOL Scroll(CSize size);
    BOOL RedrawItems(int nFirst, int nLast);
    BOOL Update(int nItem);
    BOOL Arrange(UINT nCode);
    /// The icon view's cell; returns the previous spacing.
    CSize SetIconSpacing(int cx, int cy);
    CSize SetIconSpacing(CSize size);
    BOOL GetItemSpacing(BOOL fSmall, int* pnHorzSpacing, int* pnVertSpacing) const;
    int GetStringWidth(LPCSTR lpsz) const;

    // Columns
    CHeaderCtrl* GetHeaderCtrl() const;
    int InsertColumn(int nCol, const LVCOLUMNA* pColumn);
    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    BOOL GetColumn(int nCol, LVCOLUMNA* pColumn) const;
    BOOL SetColumn(int nCol, const LVCOLUMNA* pColumn);
    int GetColumnWidth(int nCol) const;
    /// cx may be LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER.
    BOOL SetColumnWidth(int nCol, int cx);

    /// Draws one row of an owner-drawn report; the default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    /// Answers the row-height question of an owner-drawn report; the default changes nothing.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

protected:
    /// WM_DRAWITEM and WM_MEASUREITEM from the parent go to DrawItem and MeasureItem unless a
    /// reflection entry took them.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    /// The header's wrapper when no CHeaderCtrl of the program holds it: it shares the handle
    /// without owning the window.
    mutable CHeaderCtrl m_header;
};
