#pragma once

// The MFC wrappers of the standard and common controls: thin members over the controls'
// messages. Owner-drawn buttons and statics reach the virtual DrawItem and MeasureItem of their
// object through the parent's reflection.

#include "platform/mfc/image_list.h"
#include "platform/mfc/string.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/controls/button.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/controls/static_control.h"
#include "platform/win32/controls/status_bar.h"
#include "platform/win32/controls/tab_control.h"

/// A "Button" control.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    using CWnd::Create; // the generic form stays callable beside the control's own
    CButton() = default;

    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    /// BM_GETSTATE: the check state with BST_PUSHED and BST_FOCUS.
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    int GetCheck() const;
    void SetCheck(int nCheck);
    /// The style's low word.
    UINT GetButtonStyle() const;
    /// BM_SETSTYLE.
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    /// BM_CLICK.
    void Click();

    /// Draws an owner-drawn button; the default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    /// Answers a WM_MEASUREITEM the parent got for the button; the default changes nothing.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

protected:
    /// WM_DRAWITEM and WM_MEASUREITEM from the parent go to DrawItem and MeasureItem unless a
    /// reflection entry took them.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

/// A "Static" control.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    using CWnd::Create; // the generic form stays callable beside the control's own
    CStatic() = default;

    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

    /// STM_SETIMAGE on an SS_BITMAP static: returns the previous bitmap, the caller's from then on.
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;

    /// Draws an SS_OWNERDRAW static; the default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    /// Answers a WM_MEASUREITEM the parent got for the static; the default changes nothing.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

/// An "Edit" control.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    using CWnd::Create; // the generic form stays callable beside the control's own
    CEdit() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    /// MAKELONG(start, end) of the selection (-1 beyond 16 bits).
    DWORD GetSel() const;
    void GetSel(int& nStartChar, int& nEndChar) const;
    /// Start -1 removes the selection; (0, -1) selects everything.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
    /// What the user may type; 0 means the largest limit.
    void LimitText(int nChars = 0);
    void SetLimitText(UINT nMax);
    UINT GetLimitText() const;
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    /// The formatting rectangle.
    void GetRect(LPRECT lpRect) const;
    /// Where a multi-line field lays out its text; single-line fields ignore it. SetRectNP
    /// does not repaint.
    void SetRect(LPCRECT lpRect);
    void SetRectNP(LPCRECT lpRect);
    DWORD GetMargins() const;
    void SetMargins(UINT nLeft, UINT nRight);
    /// 0 shows the text instead of password characters.
    void SetPasswordChar(TCHAR ch);
    TCHAR GetPasswordChar() const;

    BOOL CanUndo() const;
    void EmptyUndoBuffer();
    /// The second Undo redoes.
    BOOL Undo();
    void Clear();
    void Copy();
    void Cut();
    void Paste();

    int GetLineCount() const;
    /// -1: the line of the caret.
    int LineIndex(int nLine = -1) const;
    /// The length of the line holding a character; -1: what the selection leaves of its lines.
    int LineLength(int nLine = -1) const;
    int LineFromChar(int nIndex = -1) const;
    /// The line's bytes without a terminating NUL; returns how many were copied.
    int GetLine(int nIndex, LPTSTR lpszBuffer) const;
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    int GetFirstVisibleLine() const;
    void LineScroll(int nLines, int nChars = 0);
    /// LOWORD the character nearest the point, HIWORD its line.
    int CharFromPos(CPoint pt) const;
    /// (-1, -1) past the end of the text.
    CPoint PosFromChar(UINT nChar) const;
};

/// A "SysTabControl32" control.
class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    using CWnd::Create; // the generic form stays callable beside the control's own
    CTabCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const;
    BOOL GetItem(int nItem, TCITEMA* pTabCtrlItem) const;
    BOOL SetItem(int nItem, TCITEMA* pTabCtrlItem);
    /// Returns the new item's index, or -1.
    LONG InsertItem(int nItem, TCITEMA* pTabCtrlItem);
    LONG InsertItem(int nItem, LPCSTR lpszItem);
    LONG InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    int GetCurSel() const;
    /// Selects without notifying; returns the previous selection or -1.
    int SetCurSel(int nItem);
    /// Window rectangle to display area (FALSE) or back (TRUE).
    void AdjustRect(BOOL bLarger, LPRECT lpRect);
    int HitTest(TCHITTESTINFO* pHitTestInfo) const;
    /// The list stays the caller's; returns the previous one (a temporary wrapper) or NULL.
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
};

/// A "msctls_statusbar32" control.
class CStatusBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CStatusBarCtrl)
public:
    using CWnd::Create; // the generic form stays callable beside the control's own
    CStatusBarCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    /// nType: 0 or SBT_* drawing types.
    BOOL SetText(LPCSTR lpszText, int nPane, int nType);
    CString GetText(int nPane, int* pType = nullptr) const;
    int GetTextLength(int nPane, int* pType = nullptr) const;
    /// Right edges of the parts in client coordinates; -1 reaches the end.
    BOOL SetParts(int nParts, int* pWidths);
    int GetParts(int nParts, int* pParts) const;
    BOOL GetRect(int nPane, LPRECT lpRect) const;
    /// Horizontal border, vertical border and the gap between parts.
    BOOL GetBorders(int* pBorders) const;
    void SetMinHeight(int nMin);
    BOOL SetSimple(BOOL bSimple = TRUE);
    BOOL IsSimple() const;
};
