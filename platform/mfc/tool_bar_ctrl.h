#pragma once

// CToolBarCtrl: thin members over the "ToolbarWindow32" messages.

#include "platform/mfc/afx_ids.h"
#include "platform/mfc/image_list.h"
#include "platform/mfc/rect.h"
#include "platform/mfc/tool_tip_ctrl.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/controls/toolbar.h"

/// A "ToolbarWindow32" control.
class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    using CWnd::Create; // the generic forms stay callable beside the control's own
    using CWnd::CreateEx;
    CToolBarCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetButtonStructSize(int nSize);
    BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons);
    /// nIndex -1 appends.
    BOOL InsertButton(int nIndex, LPTBBUTTON lpButton);
    BOOL DeleteButton(int nIndex);
    int GetButtonCount() const;
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const;
    /// -1 when no button carries the command.
    UINT CommandToIndex(UINT nID) const;
    /// The button's index, -1 when there is none (with TBIF_BYINDEX, nID is an index).
    int GetButtonInfo(int nID, TBBUTTONINFOA* ptbbi) const;
    BOOL SetButtonInfo(int nID, TBBUTTONINFOA* ptbbi);

    BOOL EnableButton(int nID, BOOL bEnable = TRUE);
    BOOL CheckButton(int nID, BOOL bCheck = TRUE);
    BOOL PressButton(int nID, BOOL bPress = TRUE);
    BOOL HideButton(int nID, BOOL bHide = TRUE);
    BOOL IsButtonEnabled(int nID) const;
    BOOL IsButtonChecked(int nID) const;
    BOOL IsButtonPressed(int nID) const;
    BOOL IsButtonHidden(int nID) const;
    BOOL SetState(int nID, UINT nState);
    /// TBSTATE_* bits, -1 when no button carries the command.
    int GetState(int nID) const;

    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    BOOL GetRect(int nID, LPRECT lpRect) const;
    BOOL SetButtonSize(CSize size);
    /// MAKELONG(width, height).
    DWORD GetButtonSize() const;
    BOOL SetBitmapSize(CSize size);
    BOOL SetButtonWidth(int cxMin, int cxMax);
    /// The list stays the caller's; returns the previous one (a temporary wrapper) or NULL.
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
    DWORD SetExtendedStyle(DWORD dwExStyle);
    DWORD GetExtendedStyle() const;
    void SetStyle(DWORD dwStyle);
    DWORD GetStyle() const;
    void AutoSize();
    void GetMaxSize(LPSIZE pSize) const;
    /// The bar's tool tip: the object that stands for it (one given to SetToolTips, or one
    /// attached to the bar's own), else a wrapper of the bar's own; NULL when it has none.
    CToolTipCtrl* GetToolTips() const;
    /// Replaces the bar's own tool tip, which is destroyed; the new one stays the caller's.
    void SetToolTips(CToolTipCtrl* pTip);

private:
    mutable CToolTipCtrl m_tool_tip;
};
