#pragma once

// CComboBox: thin members over the "ComboBox" messages. An owner-drawn combo box reaches the
// virtual DrawItem and MeasureItem of its object through the parent's reflection.

#include "platform/mfc/string.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/controls/combo_box.h"
#include "platform/win32/user/menus.h"

/// A "ComboBox" control.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    using CWnd::Create; // the generic form stays callable beside the control's own
    CComboBox() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    int GetCurSel() const;
    /// Selects without notifying; -1 clears the selection (and returns CB_ERR).
    int SetCurSel(int nSelect);
    int GetLBText(int nIndex, LPSTR lpszText) const;
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    int AddString(LPCSTR lpszString);
    int InsertString(int nIndex, LPCSTR lpszString);
    /// Returns the number of items left, or CB_ERR.
    int DeleteString(UINT nIndex);
    /// Empties the list; item data is never freed by the control.
    void ResetContent();
    /// Searches after nStartAfter (-1: from the top) and wraps; case is ignored.
    int FindString(int nStartAfter, LPCSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCSTR lpszString);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    /// nIndex -1 means the selection field.
    int GetItemHeight(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
    /// The drop-down list's rectangle in screen coordinates.
    void GetDroppedControlRect(LPRECT lprect) const;
    int GetDroppedWidth() const;
    int SetDroppedWidth(UINT nWidth);
    BOOL SetMinVisibleItems(int iMinVisible);
    int GetMinVisible() const;
    BOOL LimitText(int nMaxChars);
    /// MAKELONG(start, end) of the edit field's selection; CB_ERR without an edit field.
    DWORD GetEditSel() const;
    BOOL SetEditSel(int nStartChar, int nEndChar);

    /// Draws an item or the field of an owner-drawn combo box; the default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    /// Sets the field or item height of an owner-drawn combo box; the default keeps the preset.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

protected:
    /// WM_DRAWITEM and WM_MEASUREITEM from the parent go to DrawItem and MeasureItem unless a
    /// reflection entry took them.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
