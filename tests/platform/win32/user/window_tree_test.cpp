/*
 * Exercises the window tree through the spy fixture: creation message order and failure paths,
 * argument checks in CreateWindowExA and RegisterClassA, destruction order, z-order of children
 * and top-levels, window data and subclassing, client rectangles derived from frame styles,
 * coordinate mapping and point hit tests. Most tests create windows through the fixture's create,
 * which records each handle for TearDown. They clear the log at the step of interest, then read it
 * back with entries and message_ids.
 */
#include <gtest/gtest.h>

#include "tests/platform/win32/user/window_spy.h"

namespace {
namespace window_tree_test {
namespace {

using window_test::Entry;
using window_test::WindowTest;

using WindowTreeTest = WindowTest;

TEST_F(WindowTreeTest, CreationSendsItsMessagesInOrder)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW, nullptr, { 10, 10, 410, 310 });
    ASSERT_TRUE(frame);
    struct Case {
        const char* name;
        bool child;
        DWORD style;
        std::vector<UINT> expected;
    };
    // Only the top-level case sees WM_GETMINMAXINFO first, and only the WS_VISIBLE case gets show
    // and position messages after WM_MOVE.
    const std::vector<Case> cases {
        { "hidden top-level", false, WS_POPUP,
            { WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE } },
        { "hidden child", true, WS_CHILD, { WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE } },
        { "visible child", true, WS_CHILD | WS_VISIBLE,
            { WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                WM_WINDOWPOSCHANGED } },
    };
    for (const Case& c : cases) {
        // Clearing keeps the log to this case's creation; the read below also filters by the new
        // handle.
        clear();
        HWND hwnd = create(c.style, c.child ? frame : nullptr, { 5, 6, 105, 56 });
        ASSERT_TRUE(hwnd) << c.name;
        EXPECT_EQ(message_ids(entries({}, hwnd)), c.expected) << c.name;
        std::vector<Entry> size = entries({ WM_SIZE }, hwnd);
        ASSERT_EQ(size.size(), 1u) << c.name;
        // RECT {5, 6, 105, 56} gives 100 by 50, and with no frame style the client equals the
        // window, so WM_SIZE carries MAKELONG(100, 50).
        EXPECT_EQ(size[0].lParam, MAKELONG(100, 50)) << c.name;
        // The creation-time WM_SIZE is sent, not dispatched from the queue.
        EXPECT_FALSE(size[0].posted) << c.name;
    }
}

TEST_F(WindowTreeTest, AFailingCreateDestroysTheWindowAndReturnsNull)
{
    // WM_NCCREATE refuses by returning FALSE and WM_CREATE by returning -1; either way creation
    // must fail.
    for (UINT refusing : { WM_NCCREATE, WM_CREATE }) {
        clear();
        set_handler([refusing](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == refusing)
                return refusing == WM_CREATE ? -1 : FALSE;
            return std::nullopt;
        });
        EXPECT_EQ(create(WS_POPUP, nullptr, { 0, 0, 50, 50 }), nullptr);
        std::vector<Entry> got = entries();
        ASSERT_FALSE(got.empty());
        // The last message is WM_NCDESTROY and the handle from the first entry is no longer valid,
        // so the half-made window was torn down.
        EXPECT_EQ(got.back().message, WM_NCDESTROY);
        EXPECT_FALSE(IsWindow(got.front().hwnd));
        if (refusing == WM_CREATE) {
            // A window that got past WM_NCCREATE is expected to get WM_DESTROY exactly once.
            EXPECT_EQ(entries({ WM_DESTROY }).size(), 1u);
        }
    }
}

TEST_F(WindowTreeTest, CreateChecksClassAndParent)
{
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // A WS_CHILD window with no parent fails with ERROR_TLW_WITH_WSCHILD.
    EXPECT_EQ(create(WS_CHILD, nullptr, { 0, 0, 1, 1 }), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);

    WNDCLASSA duplicate {};
    duplicate.lpfnWndProc = DefWindowProcA;
    duplicate.lpszClassName = "windowtestspy"; // names compare ignoring case
    // The spy class was registered in SetUp, so the lowercase name collides and RegisterClassA
    // returns 0.
    EXPECT_EQ(RegisterClassA(&duplicate), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
}

TEST_F(WindowTreeTest, DestroyTakesOwnedWindowsFirstThenParentsBeforeChildren)
{
    HWND top = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, { 0, 0, 300, 200 });
    HWND child = create(WS_CHILD | WS_VISIBLE, top, { 0, 0, 100, 100 });
    HWND grandchild = create(WS_CHILD | WS_VISIBLE, child, { 0, 0, 50, 50 });
    HWND popup = create(WS_POPUP | WS_VISIBLE, child, { 0, 0, 50, 50 });
    ASSERT_TRUE(top && child && grandchild && popup);
    EXPECT_EQ(GetParent(popup), top) << "a popup created with a child as parent is owned by its top-level";
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
    // Cleared so the log holds only what DestroyWindow sends.
    clear();

    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> got;
    for (const Entry& e : entries({ WM_DESTROY, WM_NCDESTROY }))
        got.emplace_back(e.hwnd, e.message);
    // The owned popup is destroyed completely first; then WM_DESTROY runs down from top through
    // child to grandchild, and WM_NCDESTROY comes back up from grandchild to top.
    const std::vector<std::pair<HWND, UINT>> expected {
        { popup, WM_DESTROY }, { popup, WM_NCDESTROY }, { top, WM_DESTROY }, { child, WM_DESTROY },
        { grandchild, WM_DESTROY }, { grandchild, WM_NCDESTROY }, { child, WM_NCDESTROY }, { top, WM_NCDESTROY },
    };
    EXPECT_EQ(got, expected);
    for (HWND h : { top, child, grandchild, popup })
        EXPECT_FALSE(IsWindow(h));
    // A query on a destroyed handle returns null and sets ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_EQ(GetParent(child), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowTreeTest, ZOrderWalkIsCreationOrder)
{
    HWND top = create(WS_OVERLAPPEDWINDOW, nullptr, { 0, 0, 300, 200 });
    std::vector<HWND> children;
    for (int i = 0; i < 4; ++i)
        children.push_back(create(WS_CHILD, top, { 0, 0, 10, 10 }, 0, window_test::k_spy_class, 100 + i));
    // The nested window is not a sibling, so the GW_HWNDNEXT walk skips it while EnumChildWindows
    // includes it.
    HWND nested = create(WS_CHILD, children[1], { 0, 0, 5, 5 });

    auto walk = [&] {
        std::vector<HWND> order;
        for (HWND h = GetWindow(top, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            order.push_back(h);
        return order;
    };
    EXPECT_EQ(walk(), children);
    EXPECT_EQ(GetWindow(children[0], GW_HWNDLAST), children[3]);
    EXPECT_EQ(GetDlgItem(top, 102), children[2]);
    EXPECT_EQ(GetDlgCtrlID(children[3]), 103);

    std::vector<HWND> enumerated;
    EnumChildWindows(top, [](HWND h, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&enumerated));
    // Enumeration is depth-first: nested comes right after its parent, children[1].
    EXPECT_EQ(enumerated, (std::vector<HWND> { children[0], children[1], nested, children[2], children[3] }));

    // From 0,1,2,3: HWND_TOP moves 2 to the front (2,0,1,3), HWND_BOTTOM moves 0 to the end
    // (2,1,3,0), and inserting 3 after 2 gives 2,3,1,0.
    SetWindowPos(children[2], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(children[0], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(children[3], children[2], 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(walk(), (std::vector<HWND> { children[2], children[3], children[1], children[0] }));
}

TEST_F(WindowTreeTest, TopLevelsStackNewestFirstWithOwnedWindowsAboveTheirOwner)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW, nullptr, { 0, 0, 100, 100 });
    HWND owned = create(WS_POPUP, owner, { 0, 0, 50, 50 });
    HWND other = create(WS_OVERLAPPEDWINDOW, nullptr, { 0, 0, 100, 100 });
    HWND topmost = create(WS_POPUP, nullptr, { 0, 0, 10, 10 }, WS_EX_TOPMOST);
    HWND later = create(WS_POPUP, nullptr, { 0, 0, 10, 10 });

    // Filtered to this test's windows, because GetTopWindow(nullptr) walks every top-level window
    // on the desktop.
    auto order = [&] {
        std::vector<HWND> mine;
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
            if (std::find(m_windows.begin(), m_windows.end(), h) != m_windows.end())
                mine.push_back(h);
        return mine;
    };
    // Newer top-levels come first, the topmost one stays above them all, and owned sits directly
    // above its owner.
    EXPECT_EQ(order(), (std::vector<HWND> { topmost, later, other, owned, owner }));
    // Raising owner brings owned along above it, while topmost keeps first place.
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND> { topmost, owned, owner, later, other }));
}

TEST_F(WindowTreeTest, WindowDataAndSubclassing)
{
    // The inner create makes the popup parent; the negative id goes through the HMENU slot because
    // the style has WS_CHILD, and both reads must return it unchanged.
    HWND hwnd = create(WS_CHILD, create(WS_POPUP, nullptr, { 0, 0, 10, 10 }), { 0, 0, 5, 5 }, 0,
        window_test::k_spy_class, -16216);
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_ID), -16216);
    EXPECT_EQ(GetDlgCtrlID(hwnd), -16216);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0x1234);
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 0x1234);

    // Static, so the captureless lambda, turned into a plain function pointer by unary +, can
    // reach the replaced procedure.
    static WNDPROC previous = nullptr;
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(
        +[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_USER)
                return 77;
            // Everything except WM_USER still reaches spy_proc, so logging continues.
            return CallWindowProcA(previous, h, m, w, l);
        })));
    // SetWindowLongPtrA returns the procedure it replaced, which is the spy class's.
    EXPECT_EQ(previous, window_test::spy_proc);
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 77);

    // Two of the four bytes are above 0x7F, checking that the A calls keep each one as a single
    // char.
    SetWindowTextA(hwnd, "Gr\xFC\xDF");
    char text[16];
    EXPECT_EQ(GetWindowTextA(hwnd, text, sizeof text), 4);
    EXPECT_STREQ(text, "Gr\xFC\xDF");
    // A buffer of 3 holds two chars plus the terminator, and the return counts only the chars
    // copied.
    EXPECT_EQ(GetWindowTextA(hwnd, text, 3), 2);
    EXPECT_STREQ(text, "Gr");
    char name[32];
    EXPECT_EQ(GetClassNameA(hwnd, name, sizeof name), int(strlen(window_test::k_spy_class)));
    EXPECT_STREQ(name, window_test::k_spy_class);
}

TEST_F(WindowTreeTest, ClientRectangleFollowsTheStyles)
{
    struct Case {
        DWORD style;
        DWORD ex_style;
        bool top_level;
        SIZE client;
    };
    // From a 200 by 100 window: WS_BORDER removes 1 per side (198 by 98), a client edge 2 (196 by
    // 96), a dialog frame 3 (194 by 94), and a thick frame 4 (192 by 92). Scroll bars remove 17
    // more after the client edge, giving 179 by 79. A caption removes another 23 in height: 94 -
    // 23 = 71, and 92 - 23 = 69.
    const Case cases[] {
        { WS_CHILD, 0, false, { 200, 100 } },
        { WS_CHILD | WS_BORDER, 0, false, { 198, 98 } },
        { WS_CHILD, WS_EX_CLIENTEDGE, false, { 196, 96 } },
        { WS_CHILD, WS_EX_STATICEDGE, false, { 198, 98 } },
        { WS_CHILD | WS_DLGFRAME, 0, false, { 194, 94 } },
        { WS_CHILD | WS_BORDER, WS_EX_DLGMODALFRAME, false, { 194, 94 } },
        { WS_CHILD | WS_THICKFRAME, 0, false, { 192, 92 } },
        { WS_CHILD | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, false, { 179, 79 } },
        { WS_POPUP | WS_CAPTION, 0, true, { 194, 71 } },
        { WS_OVERLAPPEDWINDOW, 0, true, { 192, 69 } },
        { WS_OVERLAPPED, 0, true, { 194, 71 } }, // overlapped windows always get a caption
    };
    HWND parent = create(WS_POPUP, nullptr, { 0, 0, 400, 400 });
    for (const Case& c : cases) {
        // {10, 20, 210, 120} makes every window 200 by 100.
        HWND hwnd = create(c.style, c.top_level ? nullptr : parent, { 10, 20, 210, 120 }, c.ex_style);
        RECT client;
        RECT window;
        GetClientRect(hwnd, &client);
        GetWindowRect(hwnd, &window);
        EXPECT_EQ(client.right, c.client.cx) << std::hex << c.style << " " << c.ex_style;
        EXPECT_EQ(client.bottom, c.client.cy) << std::hex << c.style << " " << c.ex_style;
        EXPECT_EQ(window.right - window.left, 200);
        RECT adjusted { 0, 0, client.right, client.bottom };
        // The style is read back because creation can add bits, as the WS_OVERLAPPED case shows;
        // adjusting the client size must then rebuild the 200-wide window.
        AdjustWindowRectEx(&adjusted, DWORD(GetWindowLongA(hwnd, GWL_STYLE)), FALSE, c.ex_style);
        // AdjustWindowRectEx leaves scroll bars out, so those cases skip the width check.
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            EXPECT_EQ(adjusted.right - adjusted.left, 200) << std::hex << c.style;
        }
    }
}

TEST_F(WindowTreeTest, FrameMetricsChangeOnlyWithFrameChanged)
{
    HWND parent = create(WS_POPUP, nullptr, { 0, 0, 400, 400 });
    HWND hwnd = create(WS_CHILD, parent, { 10, 20, 210, 120 });
    SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) | WS_BORDER);
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & WS_BORDER) << "styles are stored at once";
    RECT client;
    GetClientRect(hwnd, &client);
    // The client still reflects the old frame.
    EXPECT_EQ(client.right, 200);
    clear();
    // SWP_FRAMECHANGED brings WM_NCCALCSIZE, which applies the new border, and WM_SIZE and WM_MOVE
    // follow even though nothing moved.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 198);
    EXPECT_EQ(client.bottom, 98);
    EXPECT_EQ(message_ids(entries({}, hwnd)),
        (std::vector<UINT> { WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE }));
    POINT origin { 0, 0 };
    ClientToScreen(hwnd, &origin);
    // Window at (10, 20) in a parent whose client starts at the screen origin, plus the 1-pixel
    // border, gives (11, 21).
    EXPECT_EQ(origin.x, 11);
    EXPECT_EQ(origin.y, 21);
}

TEST_F(WindowTreeTest, MapWindowPointsBetweenWindowsAndScreen)
{
    HWND top = create(WS_POPUP | WS_BORDER, nullptr, { 100, 50, 500, 350 });
    HWND child = create(WS_CHILD, top, { 10, 20, 110, 120 }, WS_EX_CLIENTEDGE);
    HWND sibling = create(WS_CHILD, top, { 200, 30, 300, 130 });
    POINT points[2] { { 0, 0 }, { 5, -5 } };
    // The return value is the offset added to each point, packed as two signed 16-bit halves.
    int offset = MapWindowPoints(child, sibling, points, 2);
    // child client at top-client (12, 22); sibling client at (200, 30)
    EXPECT_EQ(points[0].x, -188);
    EXPECT_EQ(points[0].y, -8);
    EXPECT_EQ(points[1].x, -183);
    EXPECT_EQ(points[1].y, -13);
    EXPECT_EQ(SHORT(LOWORD(offset)), -188);
    EXPECT_EQ(SHORT(HIWORD(offset)), -8);

    POINT p { 3, 4 };
    // A null target maps to the screen: top at (100, 50) with a 1-pixel border puts its client at
    // (101, 51).
    MapWindowPoints(child, nullptr, &p, 1);
    EXPECT_EQ(p.x, 101 + 12 + 3);
    EXPECT_EQ(p.y, 51 + 22 + 4);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    RECT r;
    GetWindowRect(child, &r);
    // The window rectangle starts outside the client edge: 101 + 10 and 51 + 20.
    EXPECT_EQ(r.left, 111);
    EXPECT_EQ(r.top, 71);
}

TEST_F(WindowTreeTest, PointLookupsSkipHiddenAndDisabledWindows)
{
    HWND top = create(WS_POPUP | WS_VISIBLE, nullptr, { 1000, 500, 1200, 700 });
    HWND hidden = create(WS_CHILD, top, { 0, 0, 50, 50 });
    HWND disabled = create(WS_CHILD | WS_VISIBLE | WS_DISABLED, top, { 50, 0, 100, 50 });
    HWND plain = create(WS_CHILD | WS_VISIBLE, top, { 100, 0, 150, 50 });
    // The hidden child is passed over, so the point resolves to top.
    EXPECT_EQ(WindowFromPoint({ 1010, 510 }), top);
    EXPECT_EQ(WindowFromPoint({ 1060, 510 }), top);
    EXPECT_EQ(WindowFromPoint({ 1110, 510 }), plain);
    // Points are in top's client coordinates, and CWP_ALL returns even the hidden child.
    EXPECT_EQ(ChildWindowFromPointEx(top, { 10, 10 }, CWP_ALL), hidden);
    EXPECT_EQ(ChildWindowFromPointEx(top, { 10, 10 }, CWP_SKIPINVISIBLE), top);
    EXPECT_EQ(ChildWindowFromPointEx(top, { 60, 10 }, CWP_SKIPINVISIBLE), disabled);
    // Each flag skips only its own kind: skipping invisible windows still finds the disabled
    // child, while skipping disabled windows returns top itself.
    EXPECT_EQ(ChildWindowFromPointEx(top, { 60, 10 }, CWP_SKIPDISABLED), top);
    // A point outside top's 200-wide client returns null rather than top.
    EXPECT_EQ(ChildWindowFromPointEx(top, { 500, 10 }, CWP_ALL), nullptr);
}

} // namespace

} // namespace window_tree_test
} // namespace
