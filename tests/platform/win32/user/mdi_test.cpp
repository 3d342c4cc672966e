/*
 * Exercises the MDI client window class. The frame window procedure hands every message to
 * DefFrameProcA, using the client stored in g_client. Each child's procedure logs WM_MDIACTIVATE
 * into g_activations before calling DefMDIChildProcA. MdiTest registers the client and both test
 * classes, builds a frame with a client filling it, and creates children by sending WM_MDICREATE
 * to that client. Tests then check maximizing, styles, activation order on switching and
 * destruction, system commands and menu replacement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/base/rect.h"
#include "platform/win32/user/mdi.h"
#include "platform/win32/user/menus.h"
#include "tests/platform/win32/user/window_spy.h"

namespace {
namespace mdi_test {
namespace {

using window_test::WindowTest;

/// The frame's client, for the frame procedure of the tests.
HWND g_client = nullptr;

/// WM_MDIACTIVATE as the children saw it: (receiver, deactivated, activated).
struct Activation {
    // The child whose procedure received the message.
    HWND receiver;
    HWND deactivated;
    HWND activated;
    // Defaulted equality lets whole expected sequences be compared with EXPECT_EQ.
    bool operator==(const Activation&) const = default;
};
// Cleared in SetUp and before each step that compares activations, so it holds only the notices
// caused by that step.
std::vector<Activation> g_activations;

// g_client is null until make_frame creates the client, so messages sent while the frame itself is
// being created reach DefFrameProcA with no client.
LRESULT frame_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProcA(hwnd, g_client, message, wParam, lParam);
}

LRESULT child_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // wParam and lParam are read as the deactivated and the activated child, in that order.
    if (message == WM_MDIACTIVATE)
        g_activations.push_back({ hwnd, reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam) });
    return DefMDIChildProcA(hwnd, message, wParam, lParam);
}

class MdiTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The MDIClient class is registered before any frame is built. The test classes are
        // registered only when "MdiTestFrame" does not already exist, so repeated SetUp calls
        // within one process do not register them twice.
        platform::user::register_mdi_client_class();
        WNDCLASSA existing {};
        if (!GetClassInfoA(nullptr, "MdiTestFrame", &existing)) {
            WNDCLASSA frame {};
            frame.lpfnWndProc = frame_proc;
            frame.lpszClassName = "MdiTestFrame";
            RegisterClassA(&frame);
            WNDCLASSA child {};
            child.lpfnWndProc = child_proc;
            child.lpszClassName = "MdiTestChild";
            RegisterClassA(&child);
        }
        g_activations.clear();
    }

    void TearDown() override
    {
        WindowTest::TearDown();
        // The global is reset after teardown so that a later test's frame does not pass a stale
        // client to DefFrameProcA.
        g_client = nullptr;
    }

    /// A shown frame with its client filling the frame's client area.
    void make_frame(DWORD client_style)
    {
        m_frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, { 40, 40, 440, 340 }, 0, "MdiTestFrame");
        ASSERT_TRUE(m_frame);
        // No window menu is given, and child IDs start at 100. The first child's control ID is
        // checked against that value.
        CLIENTCREATESTRUCT ccs { nullptr, 100 };
        RECT area;
        GetClientRect(m_frame, &area);
        // The client is sized to the frame's client area from (0,0), and its control ID 0xE900
        // travels in the menu argument.
        g_client = CreateWindowExA(WS_EX_CLIENTEDGE, "MDIClient", nullptr, WS_CHILD | WS_VISIBLE | client_style, 0, 0,
            area.right, area.bottom, m_frame, reinterpret_cast<HMENU>(0xE900), nullptr, &ccs);
        ASSERT_TRUE(g_client);
    }

    HWND make_child(const char* title, DWORD style, RECT at = { 10, 10, 110, 90 })
    {
        // The RECT becomes a position and a size. The default {10,10,110,90} gives a child at
        // (10,10) that is 100 by 80.
        MDICREATESTRUCTA mcs { "MdiTestChild", title, nullptr, at.left, at.top, at.right - at.left,
            at.bottom - at.top, style, 0 };
        return reinterpret_cast<HWND>(SendMessageA(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    }

    static HWND active(BOOL* maximized = nullptr)
    {
        // WM_MDIGETACTIVE writes the maximized flag through the lParam pointer when one is given.
        // Passing null skips that write.
        return reinterpret_cast<HWND>(SendMessageA(g_client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }

    /// The client area of a window on the screen.
    static RECT client_on_screen(HWND hwnd)
    {
        RECT r;
        GetClientRect(hwnd, &r);
        // Both corners of the RECT are mapped, which gives the client rectangle in screen
        // coordinates.
        MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    static bool same(RECT a, RECT b) { return EqualRect(&a, &b) != FALSE; }

    static std::string text_of(HWND hwnd)
    {
        char buffer[128] = {};
        // Titles longer than 127 characters would be cut off; the titles used here are short.
        GetWindowTextA(hwnd, buffer, sizeof buffer);
        return buffer;
    }

    HWND m_frame = nullptr;
};

TEST_F(MdiTest, MaximizedChildFillsTheClientAndFollowsTheFramesSize)
{
    make_frame(MDIS_ALLCHILDSTYLES);
    HWND child = make_child("Page", WS_CHILD | WS_VISIBLE | WS_MAXIMIZE | WS_BORDER);
    ASSERT_TRUE(child);
    EXPECT_EQ(GetParent(child), g_client);
    EXPECT_EQ(GetDlgCtrlID(child), 100);
    EXPECT_TRUE(GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_MDICHILD);

    BOOL maximized = FALSE;
    EXPECT_EQ(active(&maximized), child);
    EXPECT_TRUE(maximized);
    EXPECT_TRUE(same(client_on_screen(child), client_on_screen(g_client)));

    // The frame's default procedure fits the client to the frame, which refits the child.
    SetWindowPos(m_frame, nullptr, 0, 0, 600, 450, SWP_NOMOVE | SWP_NOZORDER);
    RECT frame_client;
    GetClientRect(m_frame, &frame_client);
    RECT client_rect;
    GetWindowRect(g_client, &client_rect);
    EXPECT_EQ(client_rect.right - client_rect.left, frame_client.right);
    EXPECT_EQ(client_rect.bottom - client_rect.top, frame_client.bottom);
    EXPECT_TRUE(same(client_on_screen(child), client_on_screen(g_client)));

    // The child's title never reaches the frame's caption.
    SetWindowTextA(m_frame, "Frame");
    SetWindowTextA(child, "Document");
    // Activating the maximized child again must not copy its title into the frame's caption.
    SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
    EXPECT_EQ(text_of(m_frame), "Frame");
}

TEST_F(MdiTest, ChildStylesWithoutAllChildStyles)
{
    make_frame(0);
    // The client makes a captioned, sizable and shown child whatever the caller asks for.
    HWND child = make_child("Doc", WS_HSCROLL);
    ASSERT_TRUE(child);
    DWORD style = DWORD(GetWindowLongA(child, GWL_STYLE));
    for (DWORD bit : { WS_CHILD, WS_VISIBLE, WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX,
             WS_CLIPSIBLINGS, WS_HSCROLL })
        EXPECT_TRUE(style & bit) << std::hex << bit;
    EXPECT_EQ(active(), child);
}

TEST_F(MdiTest, ActivationAndDestructionTellBothChildren)
{
    make_frame(MDIS_ALLCHILDSTYLES);
    HWND first = make_child("1", WS_CHILD | WS_VISIBLE);
    HWND second = make_child("2", WS_CHILD | WS_VISIBLE);
    ASSERT_TRUE(first && second);
    // A hidden child is made but not activated.
    HWND hidden = make_child("3", WS_CHILD);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(active(), second);

    g_activations.clear();
    SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
    // Both children get each notice, the one losing activation first. Every entry carries the same
    // (deactivated, activated) pair.
    std::vector<Activation> expected { { second, second, first }, { first, second, first } };
    EXPECT_EQ(g_activations, expected);
    EXPECT_EQ(active(), first);
    EXPECT_EQ(GetWindow(g_client, GW_CHILD), first) << "the active child comes to the top";

    // Destroying the active child activates the next shown one first.
    g_activations.clear();
    SendMessageA(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(first), 0);
    EXPECT_FALSE(IsWindow(first));
    expected = { { first, first, second }, { second, first, second } };
    EXPECT_EQ(g_activations, expected);
    EXPECT_EQ(active(), second);

    // Closing goes through the client; the hidden child is never activated.
    g_activations.clear();
    // WM_CLOSE on a child destroys it. Only the hidden child remains and it is not activated, so
    // the single notice names no new child and no child is active afterwards.
    SendMessageA(second, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(second));
    expected = { { second, second, nullptr } };
    EXPECT_EQ(g_activations, expected);
    EXPECT_EQ(active(), nullptr);
    EXPECT_TRUE(IsWindow(hidden));

    // A child destroyed behind the client's back leaves no active child.
    SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hidden), 0);
    EXPECT_EQ(active(), hidden);
    DestroyWindow(hidden);
    EXPECT_EQ(active(), nullptr);
}

TEST_F(MdiTest, MaximizeAndRestoreThroughSystemCommands)
{
    make_frame(MDIS_ALLCHILDSTYLES);
    HWND child = make_child("Doc", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME, { 20, 30, 220, 180 });
    ASSERT_TRUE(child);
    RECT normal;
    GetWindowRect(child, &normal);

    SendMessageA(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(child));
    EXPECT_TRUE(same(client_on_screen(child), client_on_screen(g_client)));

    SendMessageA(child, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(child));
    RECT restored;
    GetWindowRect(child, &restored);
    // SC_RESTORE must bring back exactly the window rectangle recorded before SC_MAXIMIZE.
    EXPECT_TRUE(same(restored, normal));
}

TEST_F(MdiTest, SetMenuGivesTheFrameItsMenuAndReturnsThePreviousOne)
{
    make_frame(MDIS_ALLCHILDSTYLES);
    HMENU first = CreateMenu();
    AppendMenuA(first, MF_STRING, 1, "&Datei");
    HMENU second = CreateMenu();
    AppendMenuA(second, MF_STRING, 2, "&Bearbeiten");

    // With no menu set before, the previous frame menu is returned as 0.
    EXPECT_EQ(SendMessageA(g_client, WM_MDISETMENU, reinterpret_cast<WPARAM>(first), 0), 0);
    EXPECT_EQ(GetMenu(m_frame), first);
    EXPECT_EQ(SendMessageA(g_client, WM_MDISETMENU, reinterpret_cast<WPARAM>(second), 0),
        reinterpret_cast<LRESULT>(first));
    // A null frame menu leaves the menu bar as it is.
    EXPECT_EQ(SendMessageA(g_client, WM_MDISETMENU, 0, 0), reinterpret_cast<LRESULT>(second));
    EXPECT_EQ(GetMenu(m_frame), second);
    EXPECT_EQ(SendMessageA(g_client, WM_MDIREFRESHMENU, 0, 0), reinterpret_cast<LRESULT>(second));
    // The frame's menu is detached before both menus are destroyed, so the frame holds no
    // destroyed menu handle.
    SetMenu(m_frame, nullptr);
    DestroyMenu(first);
    DestroyMenu(second);
}

} // namespace

} // namespace mdi_test
} // namespace
