#pragma once

// The device contexts of a window, each giving its DC back when it goes out of scope.

#include "platform/mfc/dc.h"
#include "platform/win32/user/painting.h"

class CWnd;

/// BeginPaint and EndPaint around a WM_PAINT handler.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps {};

protected:
    HWND m_hWnd = nullptr;
};

/// The client area's DC (GetDC), released when destroyed.
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    /// NULL gives the screen's DC.
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

/// The whole window's DC (GetWindowDC), released when destroyed.
class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};
