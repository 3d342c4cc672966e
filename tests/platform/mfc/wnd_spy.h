#pragma once

// Spy objects for the message-map and window tests: every handler writes what it saw into one
// log, so a test compares the log with the route it expects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"

namespace wnd_spy {

inline std::vector<std::string>& calls()
{
    static std::vector<std::string> log;
    return log;
}

inline void record(std::string entry)
{
    calls().push_back(std::move(entry));
}

/// Runs on the virtual clock and leaves no window or temporary object behind.
class WndTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        calls().clear();
    }

    void TearDown() override
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_QUIT)
                DispatchMessageA(&msg);
        }
        platform::mfc::delete_temp_maps();
        calls().clear();
        platform::base::use_real_clock();
    }

    /// A hidden top-level of the layer's plain class for an object.
    static BOOL CreateTop(CWnd& wnd, DWORD style = WS_POPUP)
    {
        return wnd.CreateEx(0, nullptr, "spy", style, 10, 10, 200, 150, nullptr, nullptr);
    }

    static BOOL CreateChild(CWnd& wnd, CWnd* parent, UINT id, LPCSTR className = nullptr, DWORD style = 0)
    {
        return wnd.Create(className, "child", WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 50, 20), parent, id);
    }
};

} // namespace wnd_spy
