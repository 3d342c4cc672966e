#pragma once

// Runs what a test has scripted so far (keys, clicks, typing) in a loop that gives a dialog its
// keyboard handling, as the message loop of a modeless dialog does: every message goes through
// IsDialogMessage first.

#include <gtest/gtest.h>

#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/nested_loop.h"
#include "tests/support/headless/headless_render.h"

namespace dialog_test {

inline void run_dialog_script(HWND dialog)
{
    bool finished = false;
    platform::user::script::then([&] { finished = true; });
    ASSERT_TRUE(platform::user::run_nested_loop([&] { return finished; }, "dialog script",
        [dialog](MSG& msg) { return IsDialogMessageA(dialog, &msg) != FALSE; }));
}

} // namespace dialog_test
