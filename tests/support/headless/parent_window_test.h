#pragma once

// The fixture of the tests that make controls in a window: the standard classes, the virtual clock
// and a shown popup parent of the MFC layer (so that notifications and WM_DRAWITEM reach the
// controls' handlers). TParent is the parent's class, a spy that records what reaches it where the
// test needs one.

#include <gtest/gtest.h>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/headless_render.h"

template <class TParent = CWnd>
class ParentWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, m_rcParent.left, m_rcParent.top,
                                    m_rcParent.Width(), m_rcParent.Height(), nullptr, nullptr));
    }

    void TearDown() override
    {
        // The release of the key that ended a dialog of a control comes after it.
        EXPECT_TRUE(platform::user::script::run_to_end());
        parent.DestroyWindow();
        Pump();
        platform::mfc::delete_temp_maps();
        platform::base::use_real_clock();
    }

    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

    /// Where the parent stands on the screen; a fixture that needs another place sets it in its
    /// constructor.
    CRect m_rcParent {10, 10, 410, 310};
    TParent parent;
};
