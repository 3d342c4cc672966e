#pragma once

// The fixture of the control wrapper tests: the standard classes, the virtual clock and a shown
// parent window the controls are made in.

#include <gtest/gtest.h>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"

class ControlParentTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300, nullptr, nullptr));
    }

    void TearDown() override
    {
        parent.DestroyWindow();
        pump();
        platform::mfc::delete_temp_maps();
        platform::base::use_real_clock();
    }

    static void pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

    CWnd parent;
};
