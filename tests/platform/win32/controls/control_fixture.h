#pragma once

// A visible top-level parent for the control tests that records what its controls tell it
// (WM_COMMAND, WM_NOTIFY with the NMHDR fields copied, WM_DRAWITEM with the structure copied,
// WM_CTLCOLOR*), optionally answering them; scripted mouse and keys on the headless host.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/base/clock.h"
#include "platform/win32/controls/common_controls.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/gdi/png_codec.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/menus.h"
#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/temp_dir.h"

namespace control_test {

/// One message the parent received.
struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    NMHDR header {};        ///< WM_NOTIFY
    DRAWITEMSTRUCT item {}; ///< WM_DRAWITEM
};

using Answer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

inline std::vector<Heard>& heard()
{
    static std::vector<Heard> log;
    return log;
}

inline Answer& answer()
{
    static Answer current;
    return current;
}

inline bool is_reported(UINT message)
{
    return message == WM_COMMAND || message == WM_NOTIFY || message == WM_DRAWITEM || message == WM_HSCROLL ||
           message == WM_VSCROLL || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

inline LRESULT parent_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (is_reported(message)) {
        Heard entry { message, wParam, lParam };
        if (message == WM_NOTIFY)
            entry.header = *reinterpret_cast<const NMHDR*>(lParam);
        if (message == WM_DRAWITEM)
            entry.item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        heard().push_back(entry);
    }
    if (answer()) {
        if (std::optional<LRESULT> result = answer()(hwnd, message, wParam, lParam))
            return *result;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline constexpr const char* k_parent_class = "ControlTestParent";
inline constexpr COLORREF k_parent_color = RGB(250, 250, 210);

/// Runs the UI thread's loop until every step scripted so far has been processed.
inline void run_script()
{
    bool finished = false;
    platform::user::script::then([&] { finished = true; });
    ASSERT_TRUE(platform::user::run_nested_loop([&] { return finished; }, "control test script"));
}

/// Halves of a click, for drags and for releases elsewhere.
inline void press(HWND hwnd, POINT client)
{
    platform::user::script::then([hwnd, client] {
        POINT point = client;
        ClientToScreen(hwnd, &point);
        platform::user::headless_host().press_button({ point.x, point.y });
    });
}

inline void release(HWND hwnd, POINT client)
{
    platform::user::script::then([hwnd, client] {
        POINT point = client;
        ClientToScreen(hwnd, &point);
        platform::user::headless_host().release_button({ point.x, point.y });
    });
}

/// What a window's top-level shows after its pending paints, read once: probing a rendered
/// image is much faster than a probe per pixel.
class Snapshot {
public:
    explicit Snapshot(HWND hwnd) : m_top(GetAncestor(hwnd, GA_ROOT))
    {
        test_support::TempDir folder;
        const std::string path = folder.file("snapshot.png");
        EXPECT_TRUE(RenderToPng(m_top, path.c_str()));
        m_image = platform::gdi::decode_png(test_support::read_file(path)).value_or(platform::gdi::PlainImage {});
    }

    /// The colour at a client point of a window; CLR_INVALID outside the image.
    COLORREF at(HWND hwnd, int x, int y) const
    {
        POINT point { x, y };
        POINT origin { 0, 0 };
        ClientToScreen(hwnd, &point);
        ClientToScreen(m_top, &origin);
        const int px = point.x - origin.x;
        const int py = point.y - origin.y;
        if (px < 0 || py < 0 || px >= m_image.width || py >= m_image.height)
            return CLR_INVALID;
        const std::uint32_t pixel = m_image.pixels[std::size_t(py) * std::size_t(m_image.width) + std::size_t(px)];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

    /// How many pixels of a client rectangle show the colour.
    int count(HWND hwnd, RECT area, COLORREF color) const
    {
        int found = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                found += at(hwnd, x, y) == color;
        }
        return found;
    }

    /// How many pixels of a client rectangle show another colour than `background`.
    int count_other(HWND hwnd, RECT area, COLORREF background) const
    {
        return (area.right - area.left) * (area.bottom - area.top) - count(hwnd, area, background);
    }

private:
    HWND m_top;
    platform::gdi::PlainImage m_image;
};

/// The parent: 400 x 300 client at (100, 100) on the screen, painted in k_parent_color.
class ControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::base::use_virtual_clock(1'000'000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        WNDCLASSA existing {};
        if (!GetClassInfoA(nullptr, k_parent_class, &existing)) {
            WNDCLASSA wc {};
            wc.lpfnWndProc = parent_proc;
            wc.hbrBackground = CreateSolidBrush(k_parent_color);
            wc.lpszClassName = k_parent_class;
            RegisterClassA(&wc);
        }
        parent = CreateWindowExA(0, k_parent_class, "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
            nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        SetActiveWindow(parent);
        pump();
        heard().clear();
    }

    void TearDown() override
    {
        answer() = nullptr;
        DestroyWindow(parent);
        pump();
        heard().clear();
        platform::base::use_real_clock();
    }

    HWND create(const char* window_class, const char* text, DWORD style, RECT at, int id = 100, DWORD ex_style = 0)
    {
        HWND hwnd = CreateWindowExA(ex_style, window_class, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
            at.right - at.left, at.bottom - at.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
            nullptr);
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }

    static void pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    /// The notification codes of the WM_COMMANDs the parent got from `control` (with lParam the
    /// control), in order.
    static std::vector<WORD> commands(HWND control)
    {
        std::vector<WORD> codes;
        for (const Heard& h : heard()) {
            if (h.message == WM_COMMAND && h.lParam == reinterpret_cast<LPARAM>(control))
                codes.push_back(HIWORD(h.wParam));
        }
        return codes;
    }

    static std::vector<Heard> of(UINT message)
    {
        std::vector<Heard> result;
        for (const Heard& h : heard()) {
            if (h.message == message)
                result.push_back(h);
        }
        return result;
    }

    /// Whether any pixel of a client rectangle shows the colour.
    static bool shows(HWND hwnd, RECT area, COLORREF color) { return Snapshot(hwnd).count(hwnd, area, color) > 0; }

    HWND parent = nullptr;
};

} // namespace control_test
