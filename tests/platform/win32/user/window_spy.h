#pragma once

// Spy windows for the window manager's tests: every message a spy receives is logged with its
// parameters, whether it was sent or dispatched from the queue, and the thread that ran it.

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/base/clock.h"
#include "platform/win32/base/system.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/window.h"

namespace window_test {

struct Entry {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted; ///< came through DispatchMessage
    DWORD thread;
};

/// Answers a message instead of DefWindowProc when it returns a value.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

struct Log {
    std::mutex mutex;
    std::vector<Entry> entries;
    Handler handler;
};

inline Log& log()
{
    static Log instance;
    return instance;
}

/// The message the calling thread is dispatching, so the spy can tell posted from sent.
inline thread_local const MSG* t_dispatching = nullptr;

inline LRESULT spy_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool posted = t_dispatching && t_dispatching->hwnd == hwnd && t_dispatching->message == message
        && t_dispatching->wParam == wParam && t_dispatching->lParam == lParam;
    Handler handler;
    {
        std::scoped_lock lock(log().mutex);
        log().entries.push_back({ hwnd, message, wParam, lParam, posted, GetCurrentThreadId() });
        handler = log().handler;
    }
    if (handler) {
        if (std::optional<LRESULT> answer = handler(hwnd, message, wParam, lParam))
            return *answer;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline LRESULT dispatch(const MSG& msg)
{
    const MSG* outer = t_dispatching;
    t_dispatching = &msg;
    LRESULT result = DispatchMessageA(&msg);
    t_dispatching = outer;
    return result;
}

/// Dispatches what the calling thread's queue holds, paints and timers included, without waiting.
inline void pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        dispatch(msg);
}

inline constexpr const char* k_spy_class = "WindowTestSpy";
/// A spy class whose background is the brush of `k_class_color`, redrawn whole on a resize.
inline constexpr const char* k_brush_class = "WindowTestBrush";
inline constexpr COLORREF k_class_color = RGB(0, 128, 0);

inline void register_spy_classes()
{
    WNDCLASSA existing {};
    if (GetClassInfoA(nullptr, k_spy_class, &existing))
        return;
    WNDCLASSA plain {};
    plain.lpfnWndProc = spy_proc;
    plain.lpszClassName = k_spy_class;
    RegisterClassA(&plain);
    WNDCLASSA brushed = plain;
    brushed.style = CS_HREDRAW | CS_VREDRAW;
    brushed.hbrBackground = CreateSolidBrush(k_class_color);
    brushed.lpszClassName = k_brush_class;
    RegisterClassA(&brushed);
}

/// Logs nothing of the windows made before the test body, runs on the virtual clock, and destroys
/// what the test created.
class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        register_spy_classes();
        clear();
    }

    void TearDown() override
    {
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
            if (IsWindow(*it))
                DestroyWindow(*it);
        pump();
        {
            std::scoped_lock lock(log().mutex);
            log().handler = nullptr;
        }
        clear();
        platform::base::use_real_clock();
    }

    HWND create(DWORD style, HWND parent, RECT at, DWORD ex_style = 0, const char* window_class = k_spy_class,
        int id = 0)
    {
        HWND hwnd = CreateWindowExA(ex_style, window_class, "spy", style, at.left, at.top, at.right - at.left,
            at.bottom - at.top, parent, (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr,
            nullptr, nullptr);
        if (hwnd)
            m_windows.push_back(hwnd);
        return hwnd;
    }

    static void clear()
    {
        std::scoped_lock lock(log().mutex);
        log().entries.clear();
    }

    static void set_handler(Handler handler)
    {
        std::scoped_lock lock(log().mutex);
        log().handler = std::move(handler);
    }

    /// The logged entries whose message is among `messages` (all when empty), optionally of one
    /// window.
    static std::vector<Entry> entries(std::vector<UINT> messages = {}, HWND hwnd = nullptr)
    {
        std::scoped_lock lock(log().mutex);
        std::vector<Entry> result;
        for (const Entry& e : log().entries) {
            bool wanted = messages.empty() || std::find(messages.begin(), messages.end(), e.message) != messages.end();
            if (wanted && (!hwnd || e.hwnd == hwnd))
                result.push_back(e);
        }
        return result;
    }

    static std::vector<UINT> message_ids(const std::vector<Entry>& list)
    {
        std::vector<UINT> ids;
        for (const Entry& e : list)
            ids.push_back(e.message);
        return ids;
    }

    std::vector<HWND> m_windows;
};

} // namespace window_test
