#pragma once

// CListBox: thin members over the "ListBox" messages. An owner-drawn list box reaches the virtual
// DrawItem and MeasureItem of its object through the parent's reflection.

#include "platform/mfc/rect.h"
#include "platform/mfc/string.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/controls/list_box.h"
#include "platform/win32/user/menus.h"

/// A "ListBox" control.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    using CWnd::Create; // the generic form stays callable beside the control's own
    CListBox() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    int GetCurSel() const;
    /// Selects without notifying; -1 clears the selection (and returns LB_ERR).
    int SetCurSel(int nSelect);
    int GetSel(int nIndex) const;
    int GetText(int nIndex, LPSTR lpszBuffer) const;
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;
    int AddString(LPCSTR lpszItem);
    int InsertString(int nIndex, LPCSTR lpszItem);
    /// Returns the number of items left, or LB_ERR.
    int DeleteString(UINT nIndex);
    void ResetContent();
    /// Searches after nStartAfter (-1: from the top) and wraps; case is ignored.
    int FindString(int nStartAfter, LPCSTR lpszItem) const;
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCSTR lpszItem);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    int GetItemHeight(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    int GetItemRect(int nIndex, LPRECT lpRect) const;
    /// The nearest item; bOutside tells whether the point lies outside the client area or below
    /// the last item.
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
    int GetCaretIndex() const;
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE);

    /// Draws an item of an owner-drawn list box; the default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    /// Sets the item height of an owner-drawn list box; the default keeps the preset height.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

protected:
    /// WM_DRAWITEM and WM_MEASUREITEM from the parent go to DrawItem and MeasureItem unless a
    /// reflection entry took them.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
