/*
 * Tests XEditCtrl against plain Edit windows created on a parent that also reports an error
 * control. AddEdit creates the windows and TopEdge reads the frame colour after painting. The
 * tests cover the client area shrunk by margins given in dialog units, and a frame colour chosen
 * from focus and from the control the parent names as in error. They also check that only the
 * first paint collapses the selection, that mapped keys are posted as commands unless Ctrl is
 * held, and that a self-deleting edit frees its AutoComplete.
 */
#include "framework/controls/x_edit_ctrl.h"

#include <gtest/gtest.h>

#include "framework/base/dpi_scaling.h"
#include "framework/controls/auto_complete.h"
#include "framework/controls/error_frame_host.h"
#include "tests/framework/controls/control_spy_parent.h"

namespace {
namespace x_edit_ctrl_test {
namespace {

constexpr UINT kEditId = 1201;
constexpr UINT kOtherId = 1202;
constexpr COLORREF kFrame = RGB(0xD2, 0xD2, 0xD2);
constexpr COLORREF kFocusFrame = RGB(0x00, 0x78, 0xD7);
constexpr COLORREF kErrorFrame = RGB(0xDC, 0x35, 0x45);

/// A parent that names one of its controls as the one in error.
class ErrorHostParent : public CSpyParent, public IErrorFrameHost {
public:
    // A value of 0 names no control as being in error.
    UINT GetErrorCtrlId() const override { return m_nErrorId; }
    UINT m_nErrorId = 0;
};

class XEditCtrlTest : public ParentWindowTest<ErrorHostParent> {
protected:
    XEditCtrlTest() { m_rcParent = CRect(10, 10, 310, 210); }

    HWND AddEdit(UINT nID, int y, DWORD dwStyle = 0)
    {
        // Every edit is bordered, 160 by 30 pixels, at x = 20, with "Text" as its content.
        return CreateWindowExA(0, "Edit", "Text", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | dwStyle, 20, y,
                               160, 30, parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)), nullptr,
                               nullptr);
    }

    /// The parent's colour at the middle of the edit's top edge, after the pending paints.
    COLORREF TopEdge(const CWnd& edit)
    {
        CRect rc;
        edit.GetWindowRect(&rc);
        parent.ScreenToClient(&rc);
        // Pending paints are flushed before the probe, so the colour is the frame as it is now
        // drawn.
        platform::user::paint_and_present();
        return ProbePixel(parent.m_hWnd, rc.CenterPoint().x, rc.top);
    }

};

TEST_F(XEditCtrlTest, ClientAreaIsTheBorderedAreaLessTheMargins)
{
    const HWND hPlain = AddEdit(kOtherId, 100);
    ::SetWindowPos(hPlain, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    CRect rcPlain;
    ::GetClientRect(hPlain, &rcPlain);

    AddEdit(kEditId, 20);
    XEditCtrl edit;
    ASSERT_TRUE(edit.SubclassDlgItem(kEditId, &parent));
    ASSERT_TRUE(edit.ApplyFontAndMargins());
    // The margins are 3, 1, 5 and 1 dialog units of the framework's dialog font, to the nearest
    // pixel.
    const SIZE units = GetFontBaseUnits();
    // Dialog units become pixels as cx / 4 horizontally and cy / 8 vertically. For example, base
    // units of 8 by 16 give margins of 6, 2, 10 and 2 pixels.
    const CRect margins(::MulDiv(3, units.cx, 4), ::MulDiv(1, units.cy, 8), ::MulDiv(5, units.cx, 4),
                        ::MulDiv(1, units.cy, 8));
    CRect rcClient;
    edit.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Width(), rcPlain.Width() - margins.left - margins.right);
    EXPECT_EQ(rcClient.Height(), rcPlain.Height() - margins.top - margins.bottom);
}

TEST_F(XEditCtrlTest, FrameFollowsFocusAndTheParentsErrorControl)
{
    AddEdit(kEditId, 20);
    AddEdit(kOtherId, 100);
    XEditCtrl edit;
    ASSERT_TRUE(edit.SubclassDlgItem(kEditId, &parent));
    edit.ApplyFontAndMargins();
    CWnd* pOther = parent.GetDlgItem(static_cast<int>(kOtherId));

    struct Case {
        UINT nErrorId;
        bool bFocused;
        COLORREF crExpected;
    };
    // The red error frame appears only while the edit is focused and the parent names it. Naming
    // another control, or losing focus, leaves the focus or plain frame.
    const Case cases[] = {
        {0, false, kFrame},
        {0, true, kFocusFrame},
        {kEditId, true, kErrorFrame},
        {kEditId, false, kFrame},
        {kOtherId, true, kFocusFrame},
    };
    for (const Case& test : cases) {
        // Each case gets a distinct trace number, nErrorId * 2 plus 1 when focused.
        SCOPED_TRACE(static_cast<int>(test.nErrorId) * 2 + (test.bFocused ? 1 : 0));
        parent.m_nErrorId = test.nErrorId;
        (test.bFocused ? static_cast<CWnd*>(&edit) : pOther)->SetFocus();
        // A frame change makes the frame repaint with the new focus and error state before it is
        // probed.
        edit.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        EXPECT_EQ(TopEdge(edit), test.crExpected);
    }
}

TEST_F(XEditCtrlTest, OnlyTheFirstColourRequestCollapsesTheSelection)
{
    AddEdit(kEditId, 20);
    XEditCtrl edit;
    ASSERT_TRUE(edit.SubclassDlgItem(kEditId, &parent));
    edit.SetSel(0, -1);
    edit.Invalidate();
    platform::user::paint_and_present();
    EXPECT_EQ(edit.GetSel(), 0u);

    edit.SetSel(0, -1);
    edit.Invalidate();
    platform::user::paint_and_present();
    // On the second paint the selection stays 0 to 4, the whole of "Text".
    EXPECT_EQ(edit.GetSel(), static_cast<DWORD>(MAKELONG(0, 4)));
}

TEST_F(XEditCtrlTest, MappedKeyPostsItsCommandButNotWithCtrl)
{
    using namespace platform::user;
    AddEdit(kEditId, 20);
    XEditCtrl edit;
    ASSERT_TRUE(edit.SubclassDlgItem(kEditId, &parent));
    constexpr UINT kCommand = 33001;
    edit.m_KeyCommands[VK_F5] = kCommand;
    edit.SetFocus();

    std::vector<BOOL> handled;
    script::press_key(VK_F5);
    script::press_key(VK_F5, {.control = true});
    script::press_key(VK_F6);
    // Runs the script as a message loop would. Key downs for the edit go through
    // PreTranslateMessage first, except for the Ctrl key itself. Commands are recorded as posted
    // instead of being dispatched.
    while (headless_host().pending_steps() > 0) {
        WaitMessage();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_KEYDOWN && msg.hwnd == edit.m_hWnd && msg.wParam != VK_CONTROL) {
                handled.push_back(edit.PreTranslateMessage(&msg));
                if (handled.back())
                    continue;
            }
            if (msg.message != WM_COMMAND)
                DispatchMessageA(&msg);
            else
                parent.m_Commands.push_back({msg.wParam, msg.lParam, true});
        }
    }
    // Only plain F5 is taken; F5 with Ctrl and the unmapped F6 pass through.
    EXPECT_EQ(handled, (std::vector<BOOL>{TRUE, FALSE, FALSE}));
    std::vector<WPARAM> posted;
    for (const CSpyParent::Command& command : parent.m_Commands) {
        if (command.posted) {
            posted.push_back(command.wParam);
            EXPECT_EQ(command.lParam, 0);
        }
    }
    EXPECT_EQ(posted, std::vector<WPARAM>{kCommand});
}

TEST_F(XEditCtrlTest, SelfDeletingEditTakesItsAutoCompleteAlong)
{
    AddEdit(kEditId, 20);
    // The edit lives on the heap with m_bAutoDelete set, so destroying its window must free it
    // together with its AutoComplete.
    auto* pEdit = new XEditCtrl;
    pEdit->m_bAutoDelete = TRUE;
    pEdit->m_pAutoComplete = new AutoComplete;
    pEdit->m_pAutoComplete->AddString("Berlin");
    ASSERT_TRUE(pEdit->SubclassDlgItem(kEditId, &parent));
    // The sanitizers report the edit or its strings if either outlived the window.
    EXPECT_TRUE(::DestroyWindow(::GetDlgItem(parent.m_hWnd, static_cast<int>(kEditId))));
}

} // namespace

} // namespace x_edit_ctrl_test
} // namespace
