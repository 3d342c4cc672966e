#pragma once

// The multiple-document frame: an "MDIClient" window fills the frame's client area between the
// bars and holds the child frames. Commands go to the active child (its map, then the
// application) before the frame's own map and the application.

#include "platform/mfc/frame_wnd.h"
#include "platform/win32/user/mdi.h"

class CMDIChildWnd;

/// AFX_IDM_FIRST_MDICHILD: the id of the first child window.
inline constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;

/// The main frame of a multiple-document program.
class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();

    /// Creates the "MDIClient" window with the id AFX_IDW_PANE_FIRST and a sunken edge.
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
    void MDIActivate(CWnd* pWndActivate);
    /// The active child frame (a permanent CMDIChildWnd), or null.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    /// Gives the frame a menu bar (null keeps it) and returns the previous one.
    CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);

    CFrameWnd* GetActiveFrame() override;
    HACCEL GetDefaultAccelerator() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    HWND m_hWndMDIClient = nullptr;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

/// A child frame inside an MDI frame's client.
class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();

    /// Creates the child through the client's WM_MDICREATE; WS_MAXIMIZE makes it fill the client.
    /// A null parent is the thread's main window.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName,
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
        CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    CMDIFrameWnd* GetMDIFrame();
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();

    /// Goes through the client (WM_MDIDESTROY), which activates another child first.
    BOOL DestroyWindow() override;
    /// A child frame has no menu of its own: its keys are translated by the MDI frame.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
