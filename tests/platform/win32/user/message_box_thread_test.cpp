// Message boxes asked for on a worker thread are shown by the user-interface thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/win32/user/message_box.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/window_styles.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace message_box_thread_test {
namespace {

// Leaves every message to DefWindowProcA, since the owner needs no behaviour of its own.
LRESULT plain_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

TEST(MessageBoxThreadTest, WorkerBoxIsAnsweredOnTheUserInterfaceThread)
{
    WNDCLASSA window_class {};
    window_class.lpfnWndProc = plain_proc;
    window_class.lpszClassName = "WorkerBoxOwner";
    RegisterClassA(&window_class);
    HWND owner = CreateWindowExA(0, "WorkerBoxOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);

    // The answer is queued on this thread before the worker asks, so it is ready when the
    // user-interface thread shows the box.
    platform::user::script::answer_message_box(IDNO);
    std::atomic<int> answer { -1 };
    std::thread worker([&] {
        answer = MessageBoxA(owner, "Zip-Fehler", "Archiv", MB_YESNO | MB_ICONEXCLAMATION);
        // Wakes the loop below once the answer is in.
        PostMessageA(owner, WM_NULL, 0, 0);
    });
    // This thread pumps messages until the worker's call returns, and the box request is handled
    // inside that loop. The worker's WM_NULL post makes the loop test its condition again.
    platform::user::run_nested_loop([&] { return answer != -1; }, "worker message box");
    worker.join();

    EXPECT_EQ(answer, IDNO);
    EXPECT_TRUE(IsWindowEnabled(owner));
    const platform::host::MessageBoxRecord box = platform::user::script::message_boxes().back();
    EXPECT_EQ(box.request.text, "Zip-Fehler");
    EXPECT_EQ(box.request.caption, "Archiv");
    // The recorded owner is the native window of owner, even though the request came from the
    // worker.
    EXPECT_EQ(box.owner, platform::user::native_of_window(owner));
    DestroyWindow(owner);
}

TEST(MessageBoxThreadTest, WithoutAUserInterfaceThreadAWorkerBoxAnswersZero)
{
    // A fresh process whose main thread never runs the layer: nobody could show the box.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the statement in a newly started copy of the test binary, where no
    // thread runs the layer. The child reports through its exit code, 0 when MessageBoxA returned
    // 0, and std::_Exit ends it without running destructors.
    EXPECT_EXIT(
        {
            int answer = -1;
            std::thread worker([&] { answer = MessageBoxA(nullptr, "Zip-Fehler", "Archiv", MB_OK); });
            worker.join();
            std::_Exit(answer == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace message_box_thread_test
} // namespace
