#include <gtest/gtest.h>

#include "platform/win32/user/caret.h"
#include "platform/win32/user/painting.h"
#include "tests/platform/win32/user/input_spy.h"

namespace {

using CaretTest = input_test::InputTest;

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
    EXPECT_EQ(pixel(left, 5, 6), k_black);
    EXPECT_EQ(pixel(left, 6, 15), k_black);
    EXPECT_EQ(pixel(left, 7, 6), k_white);
    EXPECT_EQ(pixel(left, 5, 16), k_white);

    EXPECT_TRUE(HideCaret(nullptr));
    EXPECT_TRUE(HideCaret(left));
    EXPECT_EQ(pixel(left, 5, 6), k_white);
    EXPECT_TRUE(ShowCaret(left));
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

TEST(CaretBlinkTest, BlinkTimeDefaultsTo530)
{
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    EXPECT_TRUE(SetCaretBlinkTime(400));
    EXPECT_EQ(GetCaretBlinkTime(), 400u);
    SetCaretBlinkTime(530);
}

} // namespace
