#pragma once

// What the dialog and property-sheet tests share: a visible top-level owner on the headless
// host, the standard controls, the virtual clock, and helpers for running scripted steps.

#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/mfc.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/platform/mfc/fixtures/dialog_test.h"
#include "tests/support/headless/headless_render.h"

namespace dialog_fixture {

inline LRESULT OwnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

/// The text of a window, as a std::string.
inline std::string TextOf(HWND hWnd)
{
    char szText[256] = {};
    GetWindowTextA(hWnd, szText, sizeof szText);
    return szText;
}

/// Runs the UI thread's loop until every step scripted so far has been processed.
inline void RunScript()
{
    ASSERT_TRUE(platform::user::script::run_to_end());
}

class DialogTestBase : public testing::Test {
protected:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        static const bool bRegistered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = OwnerProc;
            wc.lpszClassName = "MfcDialogTestOwner";
            wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
            return RegisterClassA(&wc) != 0;
        }();
        ASSERT_TRUE(bRegistered);
        m_hWndOwner = CreateWindowExA(0, "MfcDialogTestOwner", "Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80,
                                      640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hWndOwner, nullptr);
        SetActiveWindow(m_hWndOwner);
    }

    void TearDown() override
    {
        // The release of the key that ended a dialog comes after it, to the owner.
        EXPECT_TRUE(platform::user::script::run_to_end());
        if (IsWindow(m_hWndOwner))
            DestroyWindow(m_hWndOwner);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_QUIT)
                DispatchMessageA(&msg);
        }
        CWnd::DeleteTempMap();
        platform::base::use_real_clock();
    }

    CWnd* Owner() const { return CWnd::FromHandle(m_hWndOwner); }

    HWND m_hWndOwner = nullptr;
};

} // namespace dialog_fixture
