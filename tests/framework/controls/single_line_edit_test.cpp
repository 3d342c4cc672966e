/*
 * Checks that SingleLineEdit shrinks a one-line Edit's client area to the height of its text,
 * centred in the space inside the border, and keeps that inset across repeated frame changes. Each
 * case creates, subclasses and destroys its own Edit child and measures a sample line with the
 * control's font.
 */
#include "framework/controls/single_line_edit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/framework/controls/control_spy_parent.h"

namespace {
namespace single_line_edit_test {
namespace {

constexpr UINT kEditId = 1301;

using SingleLineEditTest = ControlSpyTest;

TEST_F(SingleLineEditTest, TextLineSitsInTheMiddleAndStaysThereOnFrameChanges)
{
    struct Case {
        DWORD dwBorder;
        int nHeight;
        int nInnerHeight; ///< what the border leaves
    };
    const int nBorder = ::GetSystemMetrics(SM_CYBORDER);
    const Case cases[] = {
        {0, 40, 40},
        {WS_BORDER, 40 + 2 * nBorder, 40},
        {0, 10, 10}, // lower than the text: no inset
        {0, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.nHeight);
        HWND hEdit = CreateWindowExA(0, "Edit", "Ky", WS_CHILD | WS_VISIBLE | test.dwBorder, 10, 10, 150, test.nHeight,
                                     parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr,
                                     nullptr);
        SingleLineEdit edit;
        ASSERT_TRUE(edit.SubclassWindow(hEdit));
        CRect rcText(0, 0, 0, 0);
        {
            CClientDC dc(&edit);
            // Measures with the control's font when it has one, and puts the old font back before
            // the DC is released.
            CFont* pOld = edit.GetFont() != nullptr ? dc.SelectObject(edit.GetFont()) : nullptr;
            dc.DrawText("Ky", &rcText, DT_CALCRECT);
            if (pOld != nullptr)
                dc.SelectObject(pOld);
        }
        // d is the inset above and below the text, clamped at zero: with 40 inner pixels and a
        // 16-pixel line, d is 12, so the client area is 16 high and starts 12 below the window
        // top.
        const int d = std::max(0, (test.nInnerHeight - rcText.Height()) / 2);
        for (int nChange = 0; nChange < 3; ++nChange) {
            edit.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
            CRect rcClient;
            edit.GetClientRect(&rcClient);
            EXPECT_EQ(rcClient.Height(), test.nInnerHeight - 2 * d);
            CRect rcWindow;
            edit.GetWindowRect(&rcWindow);
            edit.ClientToScreen(&rcClient);
            EXPECT_EQ(rcClient.top - rcWindow.top, (test.nHeight - test.nInnerHeight) / 2 + d);
        }
        edit.DestroyWindow();
    }
}

} // namespace

} // namespace single_line_edit_test
} // namespace
