#pragma once

// CToolTipCtrl: the MFC wrapper of a "tooltips_class32" control. A tool named by a window alone
// (nIDTool 0) is that window, reported to its parent; a tool with an id is a rectangle of the
// window. Tools added here watch their window's mouse on their own (TTF_SUBCLASS), so relaying
// is needed only for tools added otherwise.

#include "platform/mfc/rect.h"
#include "platform/mfc/string.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/controls/tooltip.h"

/// A TOOLINFOA with room for the tool's text, for GetToolInfo.
class CToolInfo : public TOOLINFOA {
public:
    char szText[256];
};

/// A tool-tip control.
class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    using CWnd::Create; // the generic form stays callable beside the control's own
    using CWnd::CreateEx;
    CToolTipCtrl() = default;

    /// A hidden popup owned by pParentWnd; dwStyle: TTS_* (WS_POPUP is added).
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwStyle = 0, DWORD dwStyleEx = 0);

    /// The tool's text is string nIDText of the resource module.
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    /// The default text asks pWnd with TTN_NEEDTEXTA each time.
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACKA, LPCRECT lpRectTool = nullptr,
                 UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    int GetToolCount() const;
    BOOL GetToolInfo(CToolInfo& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void SetToolInfo(LPTOOLINFOA lpToolInfo);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    /// pt in pWnd's client coordinates; fills lpToolInfo (may be NULL) with the tool hit.
    BOOL HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFOA lpToolInfo) const;

    void Activate(BOOL bActivate);
    /// Passes a mouse or key message of another window on (the message's own coordinates).
    void RelayEvent(LPMSG lpMsg);
    /// Sets every delay from the initial one, as TTDT_AUTOMATIC does.
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    int GetDelayTime(DWORD dwDuration) const;
    /// A width of -1 keeps tips on one line; returns the previous width.
    int SetMaxTipWidth(int iWidth);
    int GetMaxTipWidth() const;
    void Pop();

private:
    /// The tool (pWnd, nIDTool) names, as the control identifies tools.
    static TOOLINFOA tool_info(CWnd* pWnd, UINT_PTR nIDTool);
};
