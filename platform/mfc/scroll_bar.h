#pragma once

// CScrollBar: the MFC wrapper of a "ScrollBar" control (SB_CTL); a window's own bars are CWnd's
// scroll functions.

#include "platform/mfc/wnd.h"
#include "platform/win32/controls/scroll_bar.h"

/// A scroll-bar control.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    using CWnd::Create; // the generic form stays callable beside the control's own
    CScrollBar() = default;

    /// dwStyle: WS_* plus SBS_HORZ or SBS_VERT.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetScrollPos() const;
    /// Returns the previous position.
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int* lpMinPos, int* lpMaxPos) const;
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void ShowScrollBar(BOOL bShow = TRUE);
    /// ESB_* flags; FALSE when the arrows were already so.
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    /// The largest position: nMax - max(nPage - 1, 0).
    int GetScrollLimit();
};
