#pragma once

// What the frame and control-bar tests share: an application whose resources are the test
// module, an MDI frame and a child frame that record the commands they handle, and a loop that
// runs scripted input through the application's PreTranslateMessage walk. The classes' message
// maps are defined in frame_wnd_test.cpp.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/mfc.h"
#include "platform/mfc/win_app.h"
#include "platform/win32/base/clock.h"
#include "tests/platform/mfc/fixtures/frame_test.h"
#include "tests/support/headless/headless_render.h"

namespace frame_fixture {

/// Who handled which command, in order.
inline std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("FrameTest") { m_hInstance = ::GetModuleHandleA("mfc_frame_test"); }

protected:
    afx_msg void OnAppOnly() { Trace().push_back("app"); }
    afx_msg void OnEverywhere() { Trace().push_back("app"); }
    afx_msg void OnFind() { Trace().push_back("app find"); }
    DECLARE_MESSAGE_MAP()
};

class CTestChild : public CMDIChildWnd {
protected:
    afx_msg void OnChildOnly() { Trace().push_back("child"); }
    afx_msg void OnEverywhere() { Trace().push_back("child"); }
    DECLARE_MESSAGE_MAP()
};

class CTestFrame : public CMDIFrameWnd {
public:
    BOOL m_bOnline = TRUE;

protected:
    afx_msg void OnFrameOnly() { Trace().push_back("frame"); }
    afx_msg void OnEverywhere() { Trace().push_back("frame"); }
    afx_msg void OnFind() { Trace().push_back("frame find"); }
    afx_msg void OnRefresh() { Trace().push_back("frame refresh"); }
    afx_msg void OnBarButton() { Trace().push_back("frame bar button"); }
    afx_msg void OnUpdateOnline(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bOnline); }
    afx_msg void OnBarNotify(NMHDR*, LRESULT* pResult)
    {
        Trace().push_back("frame notify");
        *pResult = 7;
    }
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT)
    {
        Trace().push_back("frame draw " + std::to_string(nIDCtl));
    }
    DECLARE_MESSAGE_MAP()
};

/// Runs the UI thread as the application's loop does (the PreTranslateMessage walk, then
/// dispatch) until every step scripted so far has been processed.
inline void RunScript()
{
    bool done = false;
    platform::user::script::then([&] {
        done = true;
        // Wakes GetMessage, which has nothing else to return once the script is through.
        ::PostMessageA(nullptr, WM_NULL, 0, 0);
    });
    MSG msg;
    while (!done && ::GetMessageA(&msg, nullptr, 0, 0)) {
        if (!AfxGetThread()->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

/// A shown MDI frame loaded from IDR_TEST_FRAME with a maximized child; the application is the
/// test module's.
class FrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        Trace().clear();
        m_pFrame = new CTestFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
        m_hWndFrame = m_pFrame->m_hWnd;
        m_app.m_pMainWnd = m_pFrame;
        m_pFrame->SetWindowPos(nullptr, 50, 40, 640, 420, SWP_NOZORDER | SWP_SHOWWINDOW);
        m_pChild = new CTestChild;
        ASSERT_TRUE(m_pChild->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_MAXIMIZE, CFrameWnd::rectDefault,
            m_pFrame));
    }

    void TearDown() override
    {
        if (::IsWindow(m_hWndFrame))
            ::DestroyWindow(m_hWndFrame);
        m_app.m_pMainWnd = nullptr;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_QUIT)
                ::DispatchMessageA(&msg);
        }
        CWnd::DeleteTempMap();
        platform::base::use_real_clock();
    }

    /// A window's rectangle in the frame's client coordinates.
    CRect InFrame(HWND hWnd) const
    {
        CRect rect;
        ::GetWindowRect(hWnd, &rect);
        ::MapWindowPoints(nullptr, m_hWndFrame, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    CRect FrameClient() const
    {
        CRect rect;
        ::GetClientRect(m_hWndFrame, &rect);
        return rect;
    }

    CTestApp m_app;
    CTestFrame* m_pFrame = nullptr; ///< deletes itself with its window
    CTestChild* m_pChild = nullptr;
    HWND m_hWndFrame = nullptr;
};

} // namespace frame_fixture
