/*
 * Tests window painting: update regions and their reach into children, WM_PAINT order and
 * validation, erasing with class brushes, drawing through GetDC, clip styles, invalidation on
 * moves and resizes, layered windows and frame drawing. The windows come from WindowTest's create,
 * and message order comes from clear, entries and message_ids, with set_handler adding custom
 * paint code. Pixels are read in two ways: pixel reads a window's own DC, and shown presents
 * pending updates and reads what the headless host shows.
 */
#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_host.h"
#include "tests/platform/win32/user/window_spy.h"

namespace {
namespace painting_test {
namespace {

using window_test::Entry;
using window_test::WindowTest;
using window_test::pump;

using PaintingTest = WindowTest;

// Reads through a fresh DC in client coordinates, so it sees drawn pixels whether or not they have
// been presented.
COLORREF pixel(HWND hwnd, int x, int y)
{
    HDC hdc = GetDC(hwnd);
    COLORREF color = GetPixel(hdc, x, y);
    ReleaseDC(hwnd, hdc);
    return color;
}

/// What the headless host shows of a top-level at a client point, after a present.
COLORREF shown(HWND top, int x, int y)
{
    platform::user::present_pending();
    auto* host = dynamic_cast<platform::host::HeadlessHost*>(&platform::user::window_host());
    // The host's value holds red in bits 16-23, green in bits 8-15 and blue in bits 0-7, and RGB
    // below reorders them. The result is CLR_INVALID if the host is not headless or has no pixel
    // there.
    std::optional<std::uint32_t> value = host ? host->pixel(platform::user::native_of_window(top), { x, y }) : std::nullopt;
    if (!value)
        return CLR_INVALID;
    return RGB(BYTE(*value >> 16), BYTE(*value >> 8), BYTE(*value));
}

// The update rect (0, 0, 80, 80) covers `child` but not `outside`. Without WS_CLIPCHILDREN, the
// child is repainted. With it, the child is repainted only if RDW_ALLCHILDREN is given.
// RDW_NOCHILDREN leaves the child alone in any case.
TEST_F(PaintingTest, ParentInvalidationReachesChildrenByTheClipStyle)
{
    struct Case {
        DWORD parent_style;
        UINT flags;
        bool child_repainted;
    };
    const Case cases[] {
        { 0, RDW_INVALIDATE | RDW_ERASE, true },
        { WS_CLIPCHILDREN, RDW_INVALIDATE | RDW_ERASE, false },
        { WS_CLIPCHILDREN, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN, true },
        { 0, RDW_INVALIDATE | RDW_NOCHILDREN, false },
    };
    for (const Case& c : cases) {
        HWND top = create(WS_POPUP | WS_VISIBLE | c.parent_style, nullptr, { 0, 0, 200, 200 });
        HWND child = create(WS_CHILD | WS_VISIBLE, top, { 10, 10, 60, 60 });
        HWND outside = create(WS_CHILD | WS_VISIBLE, top, { 100, 100, 150, 150 });
        pump();
        clear();
        RECT part { 0, 0, 80, 80 };
        RedrawWindow(top, &part, nullptr, c.flags);
        pump();
        std::vector<Entry> paints = entries({ WM_PAINT });
        ASSERT_FALSE(paints.empty());
        EXPECT_EQ(paints.front().hwnd, top) << "the parent paints first";
        EXPECT_EQ(entries({ WM_PAINT }, child).size(), c.child_repainted ? 1u : 0u) << c.parent_style << " " << c.flags;
        EXPECT_TRUE(entries({ WM_PAINT }, outside).empty());
        DestroyWindow(top);
    }
}

TEST_F(PaintingTest, PaintComesAfterPostsAndValidatesThroughTheDefault)
{
    HWND top = create(WS_POPUP | WS_VISIBLE, nullptr, { 0, 0, 100, 100 });
    pump();
    RECT update;
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    RECT part { 5, 6, 20, 30 };
    InvalidateRect(top, &part, FALSE);
    // InvalidateRect is not clipped or merged here, so the update rect matches the given part:
    // left 5, bottom 30.
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.left, 5);
    EXPECT_EQ(update.bottom, 30);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "PM_REMOVE leaves WM_PAINT until it is validated";
    // Dispatching reaches the default handling, which validates. After that, no update rect
    // remains and no WM_PAINT is queued.
    window_test::dispatch(msg);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    ValidateRect(top, nullptr);
}

TEST_F(PaintingTest, EraseFillsWithTheClassBrushOrLeavesItToThePaint)
{
    HWND brushed = create(WS_POPUP | WS_VISIBLE, nullptr, { 0, 0, 100, 100 }, 0, window_test::k_brush_class);
    std::optional<BOOL> plain_erase;
    set_handler([&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT || hwnd == brushed)
            return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        plain_erase = ps.fErase;
        EndPaint(hwnd, &ps);
        return 0;
    });
    HWND plain = create(WS_POPUP | WS_VISIBLE, nullptr, { 200, 0, 300, 100 });
    pump();
    // `brushed` is erased with its class brush across the whole client area, down to (99, 99).
    EXPECT_EQ(pixel(brushed, 50, 50), window_test::k_class_color);
    EXPECT_EQ(pixel(brushed, 99, 99), window_test::k_class_color);

    // A system colour index + 1 stands for that colour's brush.
    SetClassLongPtrA(brushed, GCLP_HBRBACKGROUND, COLOR_BTNFACE + 1);
    EXPECT_EQ(GetClassLongPtrA(brushed, GCLP_HBRBACKGROUND), ULONG_PTR(COLOR_BTNFACE + 1));
    RedrawWindow(brushed, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(pixel(brushed, 50, 50), RGB(240, 240, 240));
    SetClassLongPtrA(brushed, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(CreateSolidBrush(window_test::k_class_color)));
    // The class cannot be unregistered while `brushed` still uses it.
    EXPECT_FALSE(UnregisterClassA(window_test::k_brush_class, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    ASSERT_TRUE(plain_erase.has_value());
    // `plain` has no class brush, so the default erase leaves the background as needing erase, and
    // BeginPaint reports fErase.
    EXPECT_TRUE(*plain_erase) << "without a class brush the paint must erase";
    EXPECT_TRUE(IsWindow(plain));
}

TEST_F(PaintingTest, GetDcDrawingShowsAtTheNextPresentWithoutInvalidation)
{
    HWND top = create(WS_POPUP | WS_VISIBLE, nullptr, { 300, 200, 500, 400 }, 0, window_test::k_brush_class);
    HWND child = create(WS_CHILD | WS_VISIBLE, top, { 20, 30, 80, 90 }, 0, window_test::k_brush_class);
    pump();
    // The present clears earlier updates, so the later shown reads show only this GetDC drawing
    // reaching the host.
    platform::user::present_pending();
    HDC hdc = GetDC(child);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r { 0, 0, 200, 10 };
    // The child's client area is 60x60 at (20, 30) in `top`. The red band therefore covers `top`'s
    // (20, 30)-(79, 39), and x 80 keeps the class colour.
    FillRect(hdc, &r, red); // clipped to the child's client area
    ReleaseDC(child, hdc);
    DeleteObject(red);
    MSG msg;
    // Drawing through GetDC invalidates nothing, so no WM_PAINT is queued for it.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(pixel(top, 20, 30), RGB(255, 0, 0));
    EXPECT_EQ(pixel(top, 79, 39), RGB(255, 0, 0));
    EXPECT_EQ(pixel(top, 80, 30), window_test::k_class_color) << "drawing stays in the child";

    EXPECT_EQ(shown(top, 25, 35), RGB(255, 0, 0));
    EXPECT_EQ(shown(top, 25, 45), window_test::k_class_color);
}

TEST_F(PaintingTest, ClipStylesDecideWhoseColourShows)
{
    struct Case {
        DWORD parent_style;
        DWORD sibling_style;
        COLORREF overlap; ///< where the two siblings overlap
    };
    const COLORREF green = window_test::k_class_color;
    const COLORREF blue = RGB(0, 0, 255);
    const COLORREF red = RGB(255, 0, 0);
    // Without clip styles, `second` paints last and covers the overlap at (45, 45) in red. With
    // clip styles, `first` stays on top there and shows blue. (80, 80) lies only in `second`, (15,
    // 15) only in `first`, and (150, 150) in neither.
    const Case cases[] {
        { 0, 0, red },
        { WS_CLIPCHILDREN, WS_CLIPSIBLINGS, blue },
    };
    for (const Case& c : cases) {
        // The top paints green, first sibling blue, second red; the second lies under the first
        // in z-order but is painted after it.
        HWND top = create(WS_POPUP | WS_VISIBLE | c.parent_style, nullptr, { 0, 0, 200, 200 }, 0,
            window_test::k_brush_class);
        HWND first = create(WS_CHILD | WS_VISIBLE | c.sibling_style, top, { 10, 10, 60, 60 });
        HWND second = create(WS_CHILD | WS_VISIBLE | c.sibling_style, top, { 40, 40, 90, 90 });
        set_handler([&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT || (hwnd != first && hwnd != second))
                return std::nullopt;
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            HBRUSH brush = CreateSolidBrush(hwnd == first ? blue : red);
            // The rect is far larger than any window, so only the DC's clipping limits what each
            // sibling covers.
            RECT all { -100, -100, 300, 300 };
            FillRect(hdc, &all, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &ps);
            return 0;
        });
        pump();
        EXPECT_EQ(shown(top, 45, 45), c.overlap) << c.sibling_style;
        EXPECT_EQ(shown(top, 80, 80), red);
        EXPECT_EQ(shown(top, 150, 150), green);
        EXPECT_EQ(shown(top, 15, 15), blue);
        set_handler(nullptr);
        DestroyWindow(top);
    }
}

TEST_F(PaintingTest, MovingAChildExposesTheParentAreaItLeft)
{
    HWND top = create(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, { 0, 0, 200, 200 });
    HWND child = create(WS_CHILD | WS_VISIBLE, top, { 10, 10, 60, 60 });
    pump();
    // The child moves from x 10 to x 40. `top` must repaint the strip it left, (10, 10)-(40, 60),
    // and the child repaints all 50x50 of itself.
    MoveWindow(child, 40, 10, 50, 50, TRUE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.right, 40);
    EXPECT_EQ(update.top, 10);
    EXPECT_EQ(update.bottom, 60);
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    EXPECT_EQ(update.right, 50) << "a moved window repaints whole";
    clear();
    ShowWindow(child, SW_HIDE);
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    // Hiding the child exposes its whole new area, so `top`'s update rect now reaches 40 + 50 =
    // 90.
    EXPECT_EQ(update.right, 90);
    pump();
}

TEST_F(PaintingTest, LayeredWindowsBlendIntoTheTopLevelTheyOverlap)
{
    HWND top = create(WS_POPUP | WS_VISIBLE, nullptr, { 100, 100, 300, 300 }, 0, window_test::k_brush_class);
    pump();
    // A white layer at half strength over the green main window; the key colour stays out.
    HWND layer = create(WS_POPUP, top, { 110, 110, 150, 150 }, WS_EX_LAYERED | WS_EX_TRANSPARENT);
    // The layer covers screen (110, 110)-(150, 150), which is client (10, 10)-(50, 50) of `top` at
    // (100, 100). So (20, 20) is blended and (60, 60) is not.
    ASSERT_TRUE(SetLayeredWindowAttributes(layer, RGB(255, 255, 255), 128, LWA_ALPHA));
    ShowWindow(layer, SW_SHOWNOACTIVATE);
    pump();
    // 255 * 128/255 + 128 * 127/255, rounded: the blend the compositor documents.
    const COLORREF blended = RGB(128, 128 + 64, 128);
    EXPECT_EQ(shown(top, 20, 20), blended);
    EXPECT_EQ(shown(top, 60, 60), window_test::k_class_color);
    EXPECT_EQ(WindowFromPoint({ 120, 120 }), top) << "WS_EX_TRANSPARENT leaves the layer out of hit testing";

    // With only LWA_COLORKEY and a white layer, every pixel matches the key, so none of it shows.
    SetLayeredWindowAttributes(layer, RGB(255, 255, 255), 255, LWA_COLORKEY);
    EXPECT_EQ(shown(top, 20, 20), window_test::k_class_color) << "the key colour is fully transparent";

    SetLayeredWindowAttributes(layer, 0, 255, LWA_ALPHA);
    // Now opaque, the layer moves to client (50, 50)-(90, 90): (60, 60) turns white and (20, 20)
    // is uncovered.
    MoveWindow(layer, 150, 150, 40, 40, TRUE);
    pump();
    EXPECT_EQ(shown(top, 20, 20), window_test::k_class_color) << "the old place shows the window again";
    EXPECT_EQ(shown(top, 60, 60), RGB(255, 255, 255));
    ShowWindow(layer, SW_HIDE);
    EXPECT_EQ(shown(top, 60, 60), window_test::k_class_color);
}

TEST_F(PaintingTest, AnInvalidFrameIsPaintedFirstAndDrawsTheEdges)
{
    HWND top = create(WS_POPUP | WS_VISIBLE, nullptr, { 0, 0, 200, 200 });
    HWND child = create(WS_CHILD | WS_VISIBLE | WS_BORDER, top, { 10, 10, 60, 60 }, WS_EX_CLIENTEDGE,
        window_test::k_brush_class);
    pump();
    HDC hdc = GetWindowDC(child);
    // The child's window DC is 50x50: the 1-px border, then the 2-px client edge, so the client
    // area starts at (3, 3). (48, 48) lies in the edge's lower-right highlight.
    EXPECT_EQ(GetPixel(hdc, 0, 0), RGB(100, 100, 100)) << "WS_BORDER in the window-frame colour";
    EXPECT_EQ(GetPixel(hdc, 1, 1), RGB(160, 160, 160)) << "the client edge's outer shadow";
    EXPECT_EQ(GetPixel(hdc, 2, 2), RGB(105, 105, 105)) << "and its inner dark shadow";
    EXPECT_EQ(GetPixel(hdc, 48, 48), RGB(255, 255, 255)) << "the outer highlight";
    EXPECT_EQ(GetPixel(hdc, 3, 3), window_test::k_class_color);
    ReleaseDC(child, hdc);

    clear();
    RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    pump();
    // WM_PAINT is logged first. The frame and erase messages come while it is being handled, frame
    // before background.
    EXPECT_EQ(message_ids(entries({ WM_PAINT, WM_NCPAINT, WM_ERASEBKGND }, child)),
        (std::vector<UINT> { WM_PAINT, WM_NCPAINT, WM_ERASEBKGND }));
}

TEST_F(PaintingTest, ResizingRepaintsTheNewAreaOrAllWithTheRedrawClassStyles)
{
    struct Case {
        const char* window_class;
        bool redraws_all;
    };
    const Case cases[] {
        { window_test::k_spy_class, false }, // only the uncovered L shape
        { window_test::k_brush_class, true }, // CS_HREDRAW | CS_VREDRAW
    };
    for (const Case& c : cases) {
        HWND top = create(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, { 0, 0, 200, 200 });
        HWND child = create(WS_CHILD | WS_VISIBLE, top, { 10, 10, 60, 60 }, 0, c.window_class);
        pump();
        // The size goes from 50x50 to 80x70, uncovering an L shape on the right and bottom. Both
        // cases end with a box of (80, 70), but only CS_HREDRAW | CS_VREDRAW invalidates the old
        // area, including (10, 10).
        SetWindowPos(child, nullptr, 0, 0, 80, 70, SWP_NOMOVE | SWP_NOZORDER);
        // GetUpdateRgn writes into an existing region, so an empty one is made first.
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(child, update, FALSE);
        HRGN whole = CreateRectRgn(0, 0, 80, 70);
        EXPECT_EQ(EqualRgn(update, whole) != FALSE, c.redraws_all) << c.window_class;
        RECT box;
        GetRgnBox(update, &box);
        EXPECT_EQ(box.right, 80);
        EXPECT_EQ(box.bottom, 70);
        EXPECT_EQ(PtInRegion(update, 10, 10) != FALSE, c.redraws_all) << "the old area keeps its pixels";
        DeleteObject(update);
        DeleteObject(whole);
        DestroyWindow(top);
    }
}

} // namespace

} // namespace painting_test
} // namespace
