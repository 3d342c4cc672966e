#pragma once

// CWnd: the MFC object behind a window handle. Each thread maps the handles it owns to their
// permanent objects (Attach, Create, SubclassWindow) and makes temporary ones for any other handle
// (FromHandle), deleted when its idle loop runs. Messages reach an object through AfxWndProc:
// WindowProc, then OnWndMsg, which consults the message map, routes WM_COMMAND and WM_NOTIFY
// through OnCommand and OnNotify, and reflects control notifications to the control's object.

#include "platform/mfc/cmd_target.h"
#include "platform/mfc/gdi_object.h"
#include "platform/mfc/rect.h"
#include "platform/mfc/string.h"
#include "platform/win32/user/drop_files.h"
#include "platform/win32/user/menus.h"
#include "platform/win32/user/message_box.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/scroll_bars.h"
#include "platform/win32/user/scroll_window.h"
#include "platform/win32/user/window.h"

class CDC;
class CDataExchange;
class CFrameWnd;
class CMenu;
class CScrollBar;
struct CCreateContext;

namespace platform::mfc {
struct PendingCreation;
struct WndAccess;
}

/// The window procedure of every window with an object: routes the message to the object of
/// the calling thread's map, or DefWindowProc when there is none.
LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
/// Calls pWnd->WindowProc with the message made the thread's current message. A C++ exception
/// that escapes is written to standard error and the message gets a safe result (WM_CREATE -1,
/// WM_NCCREATE and WM_INITDIALOG FALSE, else 0).
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0);
/// A window class with AfxWndProc and the given style, cursor, background and icon, registered
/// once under a name made from them; the name stays valid for the process.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                           HICON hIcon = nullptr);

/// A window object.
class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    explicit CWnd(HWND hWnd);
    /// Destroys a window this object still owns.
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    /// Stand-ins for HWND_TOP, HWND_BOTTOM, HWND_TOPMOST and HWND_NOTOPMOST in SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    BOOL operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
    BOOL operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }

    // ---- handle maps --------------------------------------------------------------------------
    /// The calling thread's permanent object of the handle, else a temporary deleted at
    /// OnIdle(1) or the end of the thread. NULL for NULL.
    static CWnd* FromHandle(HWND hWnd);
    /// The calling thread's permanent object of the handle, or NULL.
    static CWnd* FromHandlePermanent(HWND hWnd);
    static void DeleteTempMap();
    /// Makes this object the handle's permanent object; FALSE, changing nothing, when the handle
    /// is NULL, already has a permanent object on this thread, or this object holds a handle.
    BOOL Attach(HWND hWndNew);
    /// Gives the handle up without destroying it.
    HWND Detach();
    /// Attaches and routes the window's messages through this object, keeping the previous
    /// window procedure for Default. FALSE, changing nothing, when the handle already has a
    /// permanent object.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    /// Restores the previous window procedure and detaches; returns the handle.
    HWND UnsubclassWindow();

    // ---- creation and destruction -------------------------------------------------------------
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    /// The object is attached before the window's first message (WM_GETMINMAXINFO or
    /// WM_NCCREATE). A NULL class name gives a plain window class of the layer.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                          int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();

    // ---- the message path -----------------------------------------------------------------------
    /// The message the calling thread dispatches through AfxWndProc now (innermost).
    static const MSG* GetCurrentMessage();
    /// DefWindowProc with the current message.
    LRESULT Default();
    /// From the window up to (not including) hWndStop, each permanent object's
    /// PreTranslateMessage until one returns TRUE.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    /// The current message handed to the permanent object of a child, which may handle it
    /// (reflection). FALSE when there is no such object or it did not handle it.
    static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);

    // ---- styles ---------------------------------------------------------------------------------
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    /// TRUE when the style changed; with nFlags, SetWindowPos(SWP_NOSIZE | SWP_NOMOVE |
    /// SWP_NOZORDER | SWP_NOACTIVATE | nFlags) follows.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    static BOOL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
    static BOOL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);

    // ---- text and font --------------------------------------------------------------------------
    void SetWindowText(LPCSTR lpszString);
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;

    // ---- dialog items ---------------------------------------------------------------------------
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemText(int nID, LPCSTR lpszString);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    /// The id of the checked radio button in the range, 0 when none is.
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    /// The descendant with the id, searched breadth first among the children, then deeper.
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    BOOL IsDialogMessage(LPMSG lpMsg);
    /// Sets each child's state through a CCmdUI routed to pTarget: Enable enables the window,
    /// SetCheck sets a button's check, SetText its text. Without an update handler and with
    /// bDisableIfNoHndler only push buttons are disabled.
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
    /// Runs DoDataExchange; FALSE when it failed (CUserException), leaving the focus on the
    /// control in error.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // ---- the window tree ------------------------------------------------------------------------
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    /// Sets the window commands and notifications of its bars go to (m_hWndOwner); it does not
    /// change the Win32 owner.
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    CWnd* GetLastActivePopup() const;
    BOOL IsChild(const CWnd* pWnd) const;
    /// The first ancestor that is not a child window.
    CWnd* GetParentOwner() const;
    /// The top-level window above this one (following parents, then owners).
    CWnd* GetTopLevelParent() const;
    CWnd* GetTopLevelOwner() const;
    /// The nearest ancestor frame (IsFrameWnd); NULL when there is none.
    CFrameWnd* GetParentFrame() const;
    /// The outermost frame above (or this window itself when it is one).
    CFrameWnd* GetTopLevelFrame() const;
    /// The parent's top-level (or the main window), then its last active popup: the owner a
    /// modal window should have. *pWndTop receives the top-level that may be disabled.
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr);
    static CWnd* GetDesktopWindow();
    static CWnd* WindowFromPoint(POINT point);
    CWnd* ChildWindowFromPoint(POINT point) const;
    CWnd* ChildWindowFromPoint(POINT point, UINT nFlags) const;

    // ---- messages -------------------------------------------------------------------------------
    /// Passes SendMessage's result and last error through unchanged.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    /// FALSE for a dead window, as PostMessage gives it.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    /// Sends the message to every child (and with bDeep their descendants); with bOnlyPerm only
    /// windows with a permanent object of this thread, through their WindowProc.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                  BOOL bOnlyPerm = FALSE);
    static void SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                         BOOL bOnlyPerm);
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // ---- geometry and placement -----------------------------------------------------------------
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
    void BringWindowToTop();
    /// Centres the window over its owner (or pAlternateOwner, or for a child its parent's client
    /// area), kept inside the work area of the monitor.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    enum AdjustType { adjustBorder = 0, adjustOutside = 1 };
    /// The window rectangle for a client rectangle, by the window's styles.
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder);

    // ---- visibility, enabling, focus, capture ---------------------------------------------------
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    static CWnd* GetForegroundWindow();
    BOOL SetForegroundWindow();
    static CWnd* GetFocus();
    CWnd* SetFocus();
    static CWnd* GetCapture();
    CWnd* SetCapture();

    // ---- painting -------------------------------------------------------------------------------
    CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
    void EndPaint(LPPAINTSTRUCT lpPaint);
    /// A temporary CDC for the client area; give it back with ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);
    void UpdateWindow();
    /// Turns redrawing off and on (WM_SETREDRAW).
    void SetRedraw(BOOL bRedraw = TRUE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    int GetUpdateRgn(CRgn* pRgn, BOOL bErase = FALSE);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void ValidateRgn(CRgn* pRgn);
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);
    int ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                       LPRECT lpRectUpdate, UINT flags);

    // ---- timers ---------------------------------------------------------------------------------
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD));
    BOOL KillTimer(UINT_PTR nIDEvent);

    // ---- menus ----------------------------------------------------------------------------------
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar();

    // ---- scroll bars of WS_HSCROLL/WS_VSCROLL ---------------------------------------------------
    int GetScrollPos(int nBar) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);
    /// The bar hides while its range is empty unless SIF_DISABLENOSCROLL is given; the client
    /// area follows.
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    /// The largest position: nMax - max(nPage - 1, 0).
    int GetScrollLimit(int nBar);
    /// The sibling scroll-bar control that serves as the bar, or NULL (window bars).
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;

    // ---- other ----------------------------------------------------------------------------------
    void DragAcceptFiles(BOOL bAccept = TRUE);
    /// Lays out the control bars with ids in [nIDFirst, nIDLast] and gives the rest to
    /// nIDLeftOver (built with the frames).
    enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2, reposNoPosLeftOver = 0x8000 };
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                        LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);

    // ---- overridables ---------------------------------------------------------------------------
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    /// From the thread's message loop before a message is dispatched; TRUE means handled.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    /// Called with the window attached, before the first message of a created window or from
    /// SubclassWindow.
    virtual void PreSubclassWindow();
    /// Called last, after WM_NCDESTROY and after the object left the map; a heap object may
    /// delete itself here.
    virtual void PostNcDestroy();
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    /// The message map and the built-in routing; FALSE when nothing handled the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    /// The previous window procedure (subclassed windows) or ::DefWindowProc.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    /// WM_COMMAND: a control's notification is reflected to the control first; a command
    /// without a control (lParam 0) is dropped when its update handler disables it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    /// A message the parent got about this control; the default reflects it into this object's
    /// map (WM_REFLECT_BASE entries). TRUE when handled.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL IsFrameWnd() const;
    virtual void DoDataExchange(CDataExchange* pDX);
    /// For key and mouse messages, IsDialogMessage on this window.
    BOOL PreTranslateInput(LPMSG lpMsg);

    // ---- modal loops (dialogs) ------------------------------------------------------------------
    /// Pumps messages through the PreTranslateMessage walk until EndModalLoop; no OnIdle. A
    /// WM_QUIT ends it with IDCANCEL and is posted again.
    int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // ---- default message handlers ---------------------------------------------------------------
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    /// Clears the thread's main window (posting WM_QUIT) when this was it.
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);
    /// Reflects to the control's object (CtlColor through ON_WM_CTLCOLOR_REFLECT), else the
    /// default brush.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    /// Menu items go to DrawItem of the permanent CMenu holding them; controls' items are
    /// reflected to the control's object.
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnInitMenu(CMenu* pMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
    afx_msg void OnExitMenuLoop(BOOL bIsTrackPopupMenu);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnEndSession(BOOL bEnding);
    afx_msg BOOL OnQueryEndSession();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSettingChange(UINT uFlags, LPCSTR lpszSection);
    afx_msg void OnSysColorChange();
    afx_msg void OnCancelMode();
    afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    afx_msg void OnStyleChanging(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
    afx_msg void OnMoving(UINT fwSide, LPRECT pRect);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    afx_msg void OnDropFiles(HDROP hDropInfo);

protected:
    /// Handles a reflected message in this object's map (WM_REFLECT_BASE entries).
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    /// The window procedure the object replaced, called by DefWindowProc.
    WNDPROC m_pfnSuper = nullptr;
    /// Where commands of this window's bars go; NULL means the parent.
    HWND m_hWndOwner = nullptr;
    /// WF_* state bits.
    UINT m_nFlags = 0;
    int m_nModalResult = 0;

    DECLARE_MESSAGE_MAP()

    friend LRESULT AfxCallWndProc(CWnd*, HWND, UINT, WPARAM, LPARAM);
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend struct platform::mfc::WndAccess;
};

// m_nFlags bits
inline constexpr UINT WF_TOOLTIPS = 0x0001;
inline constexpr UINT WF_TEMPHIDE = 0x0002;
inline constexpr UINT WF_STAYDISABLED = 0x0004;
inline constexpr UINT WF_MODALLOOP = 0x0008;
inline constexpr UINT WF_CONTINUEMODAL = 0x0010;
inline constexpr UINT WF_OLECTLCONTAINER = 0x0100;

// RunModalLoop flags
inline constexpr DWORD MLF_NOIDLEMSG = 0x0001;
inline constexpr DWORD MLF_NOKICKIDLE = 0x0002;
inline constexpr DWORD MLF_SHOWONIDLE = 0x0004;

namespace platform::mfc {

/// Makes `window` the object of the next window the calling thread creates of class
/// `class_name`: it is attached (and its PreSubclassWindow called) before that window's first
/// message, whatever the class's window procedure. Unhooks itself when that happens or at the
/// end of its scope. For creation paths other than CWnd::CreateEx, such as dialogs.
class WindowCreationHook {
public:
    WindowCreationHook(CWnd* window, LPCSTR class_name);
    ~WindowCreationHook();
    WindowCreationHook(const WindowCreationHook&) = delete;
    WindowCreationHook& operator=(const WindowCreationHook&) = delete;

    /// Whether the window was attached.
    bool attached() const;

private:
    PendingCreation* m_pending;
    PendingCreation* m_previous;
};

} // namespace platform::mfc
