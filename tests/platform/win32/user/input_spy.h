/*
 * Every window of the fixture uses spy_proc, which appends each message to a shared log and then
 * lets an optional test-installed handler answer it before DefWindowProc. SetUp switches to a
 * virtual clock, registers the two classes if needed, builds the windows, activates the top-level,
 * then pumps and clears the log. Tests thus see only the traffic their own input causes. TearDown
 * resets the handler and capture, destroys the windows and restores the real clock. Input is
 * injected through the event sink against the top-level's native window, and pump dispatches what
 * it posts.
 */
#pragma once

// A top-level with three children for the input tests, input delivered through the layer's event
// sink, and a log of what the windows receive.

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/host.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/base/system.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/hooks.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/input_sink.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_host.h"

namespace input_test {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

/// Answers a message instead of DefWindowProc when it returns a value.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// An inline function's static local, so every translation unit that includes this header shares
// one log.
inline std::vector<Seen>& seen()
{
    static std::vector<Seen> log;
    return log;
}

inline Handler& handler()
{
    static Handler current;
    return current;
}

inline LRESULT spy_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logged before the handler runs, so the log also holds messages the handler answers.
    seen().push_back({ hwnd, message, wParam, lParam });
    if (handler()) {
        // An empty optional falls through to DefWindowProc.
        if (std::optional<LRESULT> answer = handler()(hwnd, message, wParam, lParam))
            return *answer;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

inline constexpr const char* k_double_click_class = "InputSpyDoubleClicks";
inline constexpr const char* k_plain_class = "InputSpyPlain";

inline void register_classes()
{
    for (const char* name : { k_double_click_class, k_plain_class }) {
        WNDCLASSA wc{};
        // Pointer comparison suffices, because name iterates over the same two constants.
        wc.style = name == k_double_click_class ? CS_DBLCLKS : 0;
        wc.lpfnWndProc = spy_proc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = name;
        WNDCLASSA existing{};
        // Registers only classes not yet known, so SetUp can run before every test.
        if (!GetClassInfoA(nullptr, name, &existing))
            RegisterClassA(&wc);
    }
}

/// Screen layout: the top-level's client area at (100, 100), 400 x 300, without a frame. `left`
/// (double clicks) and `right` (plain) sit side by side at client (10, 10) and (110, 10), 100 x 50
/// each; `framed` (double clicks, border and vertical scroll bar) at client (10, 100), 100 x 60.
class InputTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before any window exists; TearDown restores the real clock last.
        platform::base::use_virtual_clock(1'000'000, 1'700'000'000'000);
        register_classes();
        top = CreateWindowExA(0, k_double_click_class, "top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 400,
            300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(top, nullptr);
        // Control ids 1, 2 and 3 go through the HMENU argument, as Win32 does for child windows.
        left = child(k_double_click_class, 0, 10, 10, 100, 50, 1);
        right = child(k_plain_class, 0, 110, 10, 100, 50, 2);
        framed = child(k_double_click_class, WS_BORDER | WS_VSCROLL, 10, 100, 100, 60, 3);
        // The event sink addresses input by this native handle, not by HWND.
        native = platform::user::native_of_window(top);
        SetActiveWindow(top);
        // Flushes activation and paint traffic, so the log cleared next starts with each test's
        // own input.
        pump();
        seen().clear();
    }

    void TearDown() override
    {
        // Reset first, so a test's handler does not answer the destroy messages that follow.
        handler() = nullptr;
        // Drops any capture a test left before the windows go.
        ReleaseCapture();
        DestroyWindow(top);
        pump();
        seen().clear();
        platform::base::use_real_clock();
    }

    HWND child(const char* cls, DWORD style, int x, int y, int cx, int cy, int id)
    {
        HWND hwnd = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, top,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }

    // With translate false, TranslateMessage is skipped, so key messages produce no WM_CHAR.
    static void pump(bool translate = true)
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (translate)
                TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    static platform::host::EventSink& sink() { return platform::user::input_event_sink(); }

    void mouse(platform::host::MouseAction action, int x, int y,
        platform::host::MouseButton button = platform::host::MouseButton::None, platform::host::InputState state = {})
    {
        sink().mouse(native, { action, button, { x, y }, state });
    }
    void move(int x, int y) { mouse(platform::host::MouseAction::Move, x, y); }
    void click(int x, int y, platform::host::MouseButton button = platform::host::MouseButton::Left)
    {
        // The press carries an empty state and the release a state with the clicked button down; a
        // button of None sets no flag.
        platform::host::InputState down;
        down.left_button = button == platform::host::MouseButton::Left;
        down.right_button = button == platform::host::MouseButton::Right;
        down.middle_button = button == platform::host::MouseButton::Middle;
        mouse(platform::host::MouseAction::Press, x, y, button);
        mouse(platform::host::MouseAction::Release, x, y, button, down);
    }

    /// The messages among `messages` that `hwnd` received, in order.
    static std::vector<Seen> received(HWND hwnd, std::initializer_list<UINT> messages)
    {
        std::vector<Seen> result;
        for (const Seen& s : seen()) {
            // Keeps the log's order and drops other windows and messages.
            if (s.hwnd == hwnd && std::find(messages.begin(), messages.end(), s.message) != messages.end())
                result.push_back(s);
        }
        return result;
    }

    HWND top = nullptr;
    HWND left = nullptr;
    HWND right = nullptr;
    HWND framed = nullptr;
    platform::host::NativeWindow native = 0;
};

} // namespace input_test
