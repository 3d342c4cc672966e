/*
 * Checks the caret of a window owned by the InputTest fixture's left window. The caret is drawn by
 * inverting the client pixels, which pixel() reads back, so white shows where the caret is hidden
 * and black where it is shown. Hides and shows are counted and must balance. Blinking is driven by
 * a system timer on the virtual clock: it only runs when set_caret_blinking forces it, and it must
 * not collide with an application timer that has the same id.
 */
#include <gtest/gtest.h>

#include "platform/win32/base/clock.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/input_state.h"
#include "platform/win32/user/painting.h"
#include "tests/platform/win32/user/input_spy.h"

namespace {
namespace caret_test {
namespace {

using CaretTest = input_test::InputTest;

// Reads from the window's screen DC, so the result includes the caret's inversion.
COLORREF pixel(HWND hwnd, int x, int y)
{
    HDC dc = GetDC(hwnd);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return color;
}

constexpr COLORREF k_white = RGB(255, 255, 255);
constexpr COLORREF k_black = RGB(0, 0, 0);

TEST_F(CaretTest, ShowsByInvertingAndCountsHides)
{
    ASSERT_TRUE(CreateCaret(left, nullptr, 2, 10));
    ASSERT_TRUE(SetCaretPos(5, 6));
    EXPECT_EQ(pixel(left, 5, 6), k_white) << "a new caret is hidden";

    EXPECT_TRUE(ShowCaret(left));
    // A 2 by 10 caret at (5, 6) covers x 5 to 6 and y 6 to 15. So (6, 15) is inside it, while (7,
    // 6) and (5, 16) are just outside.
    EXPECT_EQ(pixel(left, 5, 6), k_black);
    EXPECT_EQ(pixel(left, 6, 15), k_black);
    EXPECT_EQ(pixel(left, 7, 6), k_white);
    EXPECT_EQ(pixel(left, 5, 16), k_white);

    // A null window is accepted and stands for the window that holds the caret.
    EXPECT_TRUE(HideCaret(nullptr));
    EXPECT_TRUE(HideCaret(left));
    EXPECT_EQ(pixel(left, 5, 6), k_white);
    EXPECT_TRUE(ShowCaret(left));
    // Two hides need two shows: after the first show, one hide is still outstanding.
    EXPECT_EQ(pixel(left, 5, 6), k_white) << "still hidden once";
    EXPECT_TRUE(ShowCaret(left));
    EXPECT_EQ(pixel(left, 5, 6), k_black);

    // Moving takes the inversion along.
    ASSERT_TRUE(SetCaretPos(20, 6));
    EXPECT_EQ(pixel(left, 5, 6), k_white);
    EXPECT_EQ(pixel(left, 20, 6), k_black);
    POINT at{};
    ASSERT_TRUE(GetCaretPos(&at));
    EXPECT_EQ(at.x, 20);
    EXPECT_EQ(at.y, 6);

    // Another window's caret calls fail; painting hides and shows the caret around itself.
    EXPECT_FALSE(HideCaret(right));
    InvalidateRect(left, nullptr, TRUE);
    UpdateWindow(left);
    // The caret is shown again after the paint, so the inversion is still there.
    EXPECT_EQ(pixel(left, 20, 6), k_black);

    EXPECT_TRUE(DestroyCaret());
    EXPECT_EQ(pixel(left, 20, 6), k_white);
    EXPECT_FALSE(ShowCaret(left));
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(CaretTest, BitmapCaretInvertsWhereItsBitsAreSet)
{
    // 3 x 2, top-down B,G,R,x: the middle column is white, the rest black.
    const DWORD bits[] = { 0, 0x00FFFFFF, 0, 0, 0x00FFFFFF, 0 };
    HBITMAP shape = CreateBitmap(3, 2, 1, 32, bits);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(CreateCaret(left, shape, 0, 0));
    ASSERT_TRUE(SetCaretPos(10, 20));
    ASSERT_TRUE(ShowCaret(left));
    // Only pixels whose bitmap bits are set are inverted: the caret spans x 10 to 12 and y 20 to
    // 21, and only x 11 is inverted.
    EXPECT_EQ(pixel(left, 10, 20), k_white);
    EXPECT_EQ(pixel(left, 11, 20), k_black);
    EXPECT_EQ(pixel(left, 11, 21), k_black);
    EXPECT_EQ(pixel(left, 12, 21), k_white);
    EXPECT_EQ(pixel(left, 11, 22), k_white) << "the caret takes the bitmap's size";
    EXPECT_TRUE(DestroyCaret());
    EXPECT_EQ(pixel(left, 11, 20), k_white);
    DeleteObject(shape);
}

TEST_F(CaretTest, DestroyingTheWindowTakesTheCaret)
{
    ASSERT_TRUE(CreateCaret(right, nullptr, 0, 0));
    ASSERT_TRUE(ShowCaret(right));
    DestroyWindow(right);
    POINT at{};
    EXPECT_FALSE(GetCaretPos(&at));
}

TEST_F(CaretTest, BlinksOnASystemTimerTheApplicationCannotTouch)
{
    platform::user::set_caret_blinking(true);
    ASSERT_TRUE(CreateCaret(left, nullptr, 2, 10));
    ASSERT_TRUE(SetCaretPos(5, 6));
    ASSERT_TRUE(ShowCaret(left));
    EXPECT_EQ(pixel(left, 5, 6), k_black) << "shown at once";

    // An application timer with the same id lives beside the caret's.
    EXPECT_FALSE(KillTimer(left, 0xFFFF));
    ASSERT_EQ(SetTimer(left, 0xFFFF, 200, nullptr), 0xFFFFu);
    platform::base::advance_virtual_clock(529);
    MSG msg;
    // The blink period is 530 ms, so after 529 ms no blink is due, while the 200 ms application
    // timer has fired.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_SYSTIMER, WM_SYSTIMER, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0xFFFFu);
    EXPECT_TRUE(KillTimer(left, 0xFFFF));

    const struct {
        DWORD advance;
        COLORREF expected;
    } blinks[] = { { 1, k_white }, { 529, k_white }, { 1, k_black }, { 530, k_white } };
    for (const auto& step : blinks) {
        platform::base::advance_virtual_clock(step.advance);
        pump();
        EXPECT_EQ(pixel(left, 5, 6), step.expected) << step.advance;
    }

    // Moving shows it again at once; hiding restores the pixels and stops the blinking.
    ASSERT_TRUE(SetCaretPos(5, 6));
    EXPECT_EQ(pixel(left, 5, 6), k_black);
    ASSERT_TRUE(HideCaret(left));
    EXPECT_EQ(pixel(left, 5, 6), k_white);
    platform::base::advance_virtual_clock(1060);
    // A hidden caret has no blink timer, so no WM_SYSTIMER comes even after two periods.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_SYSTIMER, WM_SYSTIMER, PM_NOREMOVE));
    ASSERT_TRUE(ShowCaret(left));
    EXPECT_EQ(pixel(left, 5, 6), k_black);
    EXPECT_TRUE(DestroyCaret());
    EXPECT_EQ(pixel(left, 5, 6), k_white);
    // Returns blinking to its default so that later tests run without a blink timer.
    platform::user::set_caret_blinking(std::nullopt);
}

TEST_F(CaretTest, HeadlessCaretStaysSteady)
{
    ASSERT_TRUE(CreateCaret(left, nullptr, 2, 10));
    ASSERT_TRUE(ShowCaret(left));
    platform::base::advance_virtual_clock(2000);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_SYSTIMER, WM_SYSTIMER, PM_NOREMOVE));
    // With no SetCaretPos call, the caret stays at the origin, and it stays inverted because
    // nothing blinks it.
    EXPECT_EQ(pixel(left, 0, 0), k_black);
    DestroyCaret();
}

TEST(CaretBlinkTest, BlinkTimeDefaultsTo530)
{
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    EXPECT_TRUE(SetCaretBlinkTime(400));
    EXPECT_EQ(GetCaretBlinkTime(), 400u);
    // Restores the default so that later tests in the process see 530.
    SetCaretBlinkTime(530);
}

} // namespace

} // namespace caret_test
} // namespace
