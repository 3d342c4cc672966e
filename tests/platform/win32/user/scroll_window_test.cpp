/*
 * Checks ScrollWindow and ScrollWindowEx on a painted canvas. Pixels shift by the scroll amount,
 * and the uncovered strip is reported and, on request, invalidated. The clip rectangle limits
 * which pixels change. Pending update areas, child windows and the caret move with the content
 * only when they lie in the scrolled area. canvas() paints a known picture and validates it, so
 * any later update region comes from the scroll; pixel() and update_rect() read the result back.
 */
#include <gtest/gtest.h>

#include "platform/win32/base/rect.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/scroll_window.h"
#include "tests/platform/win32/user/window_spy.h"

namespace {
namespace scroll_window_test {
namespace {

using window_test::WindowTest;
using window_test::pump;

constexpr COLORREF k_white = RGB(255, 255, 255);
constexpr COLORREF k_red = RGB(255, 0, 0);

class ScrollWindowTest : public WindowTest {
protected:
    /// A shown 200 x 100 top-level painted white with a red square at (10, 10)-(30, 30) and no
    /// update region left.
    HWND canvas()
    {
        HWND top = create(WS_POPUP | WS_VISIBLE, nullptr, { 0, 0, 200, 100 });
        pump();
        HDC hdc = GetDC(top);
        RECT all { 0, 0, 200, 100 };
        RECT square { 10, 10, 30, 30 };
        HBRUSH white = CreateSolidBrush(k_white);
        HBRUSH red = CreateSolidBrush(k_red);
        FillRect(hdc, &all, white);
        FillRect(hdc, &square, red);
        DeleteObject(white);
        DeleteObject(red);
        ReleaseDC(top, hdc);
        // Validating last clears everything that creation and drawing queued, so each test starts
        // with no update region.
        ValidateRect(top, nullptr);
        return top;
    }

    static COLORREF pixel(HWND hwnd, int x, int y)
    {
        HDC hdc = GetDC(hwnd);
        COLORREF color = GetPixel(hdc, x, y);
        ReleaseDC(hwnd, hdc);
        return color;
    }

    static RECT update_rect(HWND hwnd)
    {
        RECT r {};
        GetUpdateRect(hwnd, &r, FALSE);
        return r;
    }
};

TEST_F(ScrollWindowTest, PixelsMoveAndOnlyTheUncoveredStripIsInvalidated)
{
    HWND top = canvas();
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    RECT bounds {};
    // Scrolling right by 20 moves the square from 10..30 to 30..50 and uncovers columns 0..20.
    // That strip is the returned region, the bounds and, through SW_INVALIDATE, the window's
    // update region.
    EXPECT_EQ(ScrollWindowEx(top, 20, 0, nullptr, nullptr, update, &bounds, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_EQ(pixel(top, 35, 15), k_red) << "the square moved right";
    // x 25 now shows what used to be at x 5, which is white.
    EXPECT_EQ(pixel(top, 25, 15), k_white) << "where it was, the white from its left";
    EXPECT_EQ(pixel(top, 45, 15), k_red);
    EXPECT_EQ(pixel(top, 55, 15), k_white);
    const RECT strip { 0, 0, 20, 100 };
    EXPECT_TRUE(EqualRect(&bounds, &strip));
    RECT box {};
    EXPECT_EQ(GetRgnBox(update, &box), SIMPLEREGION);
    EXPECT_TRUE(EqualRect(&box, &strip));
    RECT pending = update_rect(top);
    EXPECT_TRUE(EqualRect(&pending, &strip));

    // Without SW_INVALIDATE the strip is only reported; a scroll by nothing uncovers nothing.
    ValidateRect(top, nullptr);
    // Scrolling up by 10 uncovers the bottom rows 90..100 and moves the square to rows 0..20.
    EXPECT_EQ(ScrollWindowEx(top, 0, -10, nullptr, nullptr, nullptr, &bounds, 0), SIMPLEREGION);
    const RECT bottom { 0, 90, 200, 100 };
    EXPECT_TRUE(EqualRect(&bounds, &bottom));
    EXPECT_FALSE(GetUpdateRect(top, &box, FALSE));
    EXPECT_EQ(pixel(top, 35, 5), k_red);
    // A zero dx and dy uncover nothing and give NULLREGION; a null window gives ERROR.
    EXPECT_EQ(ScrollWindowEx(top, 0, 0, nullptr, nullptr, nullptr, &bounds, SW_INVALIDATE), NULLREGION);
    EXPECT_EQ(ScrollWindowEx(nullptr, 1, 1, nullptr, nullptr, nullptr, nullptr, 0), ERROR);
    DeleteObject(update);
}

TEST_F(ScrollWindowTest, TheClipRectangleKeepsPixelsOutsideItAndPendingUpdatesMoveAlong)
{
    HWND top = canvas();
    const RECT clip { 0, 0, 40, 100 };
    // Only pixels inside columns 0..40 change: the moved square shows at 30..40, and 40..50 keep
    // their old white.
    ScrollWindowEx(top, 20, 0, nullptr, &clip, nullptr, nullptr, 0);
    EXPECT_EQ(pixel(top, 35, 15), k_red);
    EXPECT_EQ(pixel(top, 45, 15), k_white) << "outside the clip nothing changed";

    // An area waiting for its paint follows the pixels it stands for.
    ValidateRect(top, nullptr);
    const RECT waiting { 60, 0, 70, 10 };
    InvalidateRect(top, &waiting, FALSE);
    // The waiting area 60..70 moves 20 to the right with its pixels, to 80..90.
    ScrollWindowEx(top, 20, 0, nullptr, nullptr, nullptr, nullptr, 0);
    const RECT moved { 80, 0, 90, 10 };
    RECT pending = update_rect(top);
    EXPECT_TRUE(EqualRect(&pending, &moved));
}

TEST_F(ScrollWindowTest, ChildrenMoveWhenTheWholeAreaScrolls)
{
    HWND top = canvas();
    HWND child = create(WS_CHILD | WS_VISIBLE, top, { 100, 50, 120, 70 });
    auto child_left = [&] {
        RECT r {};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&r), 2);
        return r.left;
    };
    // A null scroll rectangle scrolls the whole client area, so the child at left 100 moves by -30
    // to 70.
    ASSERT_TRUE(ScrollWindow(top, -30, 0, nullptr, nullptr));
    EXPECT_EQ(child_left(), 70);
    const RECT part { 0, 0, 200, 40 };
    ASSERT_TRUE(ScrollWindow(top, -30, 0, &part, nullptr));
    EXPECT_EQ(child_left(), 70) << "a partial scroll leaves the children";
    // The child at rows 50..70 misses rows 0..40, so even SW_SCROLLCHILDREN leaves it in place.
    ScrollWindowEx(top, 10, 0, &part, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
    EXPECT_EQ(child_left(), 70) << "only children meeting the scrolled area move";
    const RECT lower { 0, 40, 200, 100 };
    // Rows 40..100 meet the child, which moves right by 10 to 80.
    ScrollWindowEx(top, 10, 0, &lower, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
    EXPECT_EQ(child_left(), 80);
}

TEST_F(ScrollWindowTest, TheCaretTravelsWithTheTextItMarks)
{
    HWND top = canvas();
    SetFocus(top);
    ASSERT_TRUE(CreateCaret(top, nullptr, 1, 10));
    SetCaretPos(50, 20);
    ShowCaret(top);
    // Scrolling up by 10 takes the caret from y 20 to y 10.
    ScrollWindowEx(top, 0, -10, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    POINT caret {};
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.y, 10);
    const RECT far { 100, 0, 200, 100 };
    // The caret at x 50 lies outside columns 100..200.
    ScrollWindowEx(top, 0, -10, &far, nullptr, nullptr, nullptr, SW_INVALIDATE);
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.y, 10) << "a scroll elsewhere leaves it";
    DestroyCaret();
}

} // namespace

} // namespace scroll_window_test
} // namespace
