/*
 * Tests for CNewSpinCtrl, a control that draws a pair of 32-pixel arrows and sends WM_COMMAND to
 * its parent while one is pressed or held. Each test builds the control on a spy parent with Make,
 * then either draws it onto a canvas and samples pixels, or queues script steps (Press, Release,
 * Wait, Note, mouse moves) that RunScript plays in order inside a nested message loop. Note
 * records how many commands the parent has received at that moment, so m_Counts shows the
 * auto-repeat over time against the virtual clock.
 */
#include "framework/controls/new_spin_ctrl.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/user/nested_loop.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/self_delete_check.h"

namespace {
namespace new_spin_ctrl_test {
namespace {

// The dialog item ID; every command is expected to carry it in its wParam.
constexpr UINT kSpinId = 100;
// Pixel checks compare against these colours, so Make assigns them before the control is
// subclassed and drawn.
constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kArrow = RGB(255, 0, 0);
/// A point on the ring of an arrow image, relative to the arrow's top-left corner.
const CPoint kOnRing(16, 2);

// Fixture adding script helpers and the m_Counts record to the spy parent.
class NewSpinCtrlTest : public ControlSpyTest {
protected:
    void Make(CNewSpinCtrl& spin, int cx, int cy)
    {
        // The item sits at (10, 10) in the parent with a client of cx by cy.
        AddItem(kSpinId, "", {10, 10, 10 + cx, 10 + cy});
        spin.m_crBackground = kBackground;
        spin.m_crArrow = kArrow;
        ASSERT_TRUE(spin.SubclassDlgItem(kSpinId, &parent));
    }

    // Queues a last step that sets the flag, then pumps until the flag is set. Every step queued
    // before it has run by the time this returns.
    static void RunScript()
    {
        bool bFinished = false;
        platform::user::script::then([&] { bFinished = true; });
        ASSERT_TRUE(platform::user::run_nested_loop([&] { return bFinished; }, "spin test script"));
    }

    /// Script steps aimed at a client point of the spin.
    static void Press(HWND hwnd, CPoint client)
    {
        platform::user::script::then([hwnd, client] {
            POINT point = client;
            ClientToScreen(hwnd, &point);
            platform::user::headless_host().press_button({point.x, point.y});
        });
    }
    static void Release(HWND hwnd, CPoint client)
    {
        platform::user::script::then([hwnd, client] {
            POINT point = client;
            ClientToScreen(hwnd, &point);
            platform::user::headless_host().release_button({point.x, point.y});
        });
    }
    static void Wait(DWORD ms)
    {
        platform::user::script::then([ms] { platform::base::advance_virtual_clock(ms); });
    }
    /// Notes how many commands have arrived by this step.
    void Note()
    {
        // Reads the count when the step runs, not when it is queued.
        platform::user::script::then([this] { m_Counts.push_back(parent.m_Commands.size()); });
    }

    std::vector<size_t> m_Counts;
};

TEST_F(NewSpinCtrlTest, PlacesThePairByItsFlagsAndNeverOutsideTheTopLeft)
{
    using S = CNewSpinCtrl;
    struct Case {
        const char* what;
        int cx;
        int cy;
        int placement;
        CPoint expected;
    };
    // The pair is 64 by 32. Centred in 200 by 60 gives ((200-64)/2, (60-32)/2) = (68, 14), and
    // right-bottom gives (136, 28). In 50 by 20 both would go negative and are held at (0, 0).
    const Case cases[] = {
        {"top-left", 200, 60, S::PLACE_TOP_LEFT, {0, 0}},
        {"centred", 200, 60, S::PLACE_CENTER, {68, 14}},
        {"right and bottom", 200, 60, S::PLACE_RIGHT | S::PLACE_BOTTOM, {136, 28}},
        {"centred in a client smaller than the pair", 50, 20, S::PLACE_CENTER, {0, 0}},
        {"right and bottom in a smaller client", 50, 20, S::PLACE_RIGHT | S::PLACE_BOTTOM, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNewSpinCtrl spin;
        spin.m_nPlacement = c.placement;
        Make(spin, c.cx, c.cy);
        const auto canvas = DrawnCanvas(spin, 0);
        EXPECT_EQ(spin.m_rcArrows[0], CRect(c.expected, CSize(32, 32)));
        EXPECT_EQ(spin.m_rcArrows[1], CRect(c.expected + CPoint(32, 0), CSize(32, 32)));
        for (const CRect& rcArrow : spin.m_rcArrows) {
            const CPoint ring = rcArrow.TopLeft() + kOnRing;
            // In the smaller client a ring point can fall outside the client, so it has no pixel
            // to check.
            if (ring.x >= c.cx || ring.y >= c.cy)
                continue;
            const COLORREF cr = GetPixel(canvas->dc(), ring.x, ring.y);
            // The ring must be drawn mostly in kArrow's red, well above its green.
            EXPECT_GT(GetRValue(cr) - GetGValue(cr), 150) << ring.x << "," << ring.y;
        }
        // When the pair is moved right, the top-left corner stays background.
        if (c.expected.x > 0) {
            EXPECT_EQ(GetPixel(canvas->dc(), 0, 0), kBackground);
        }
        spin.DestroyWindow();
    }
}

TEST_F(NewSpinCtrlTest, DisabledArrowsAreTheGreyOfTheArrowLuminance)
{
    CNewSpinCtrl spin;
    Make(spin, 64, 32);
    const auto canvas = DrawnCanvas(spin, ODS_DISABLED);
    const COLORREF cr = GetPixel(canvas->dc(), kOnRing.x, kOnRing.y);
    // Equal components make a grey. Pure red's luminance is low, so the grey is darker than
    // mid-scale.
    EXPECT_EQ(GetRValue(cr), GetGValue(cr));
    EXPECT_EQ(GetGValue(cr), GetBValue(cr));
    EXPECT_LT(GetRValue(cr), 128);
    spin.DestroyWindow();
}

TEST_F(NewSpinCtrlTest, HeldArrowRepeatsAfterTheDelayAtTheKeyboardSpeed)
{
    // The virtual host's keyboard settings: delay 1 (500 ms) and speed 31 (28 ms).
    CNewSpinCtrl spin;
    Make(spin, 100, 40);
    platform::user::paint_and_present();
    const CPoint right(48, 16);
    const CPoint beside(80, 16);

    // The press sends one command at once (count 1). None arrives at 499 ms, the second comes at
    // 500, then one every 28 ms.
    Press(spin.m_hWnd, right);
    Note();
    Wait(499);
    Note();
    Wait(1);
    Note();
    Wait(28);
    Note();
    Wait(28);
    Note();
    // Off the arrows the commands pause while the timer keeps running.
    platform::user::script::move_mouse(spin.m_hWnd, beside);
    Wait(28);
    Note();
    platform::user::script::then([&] { EXPECT_EQ(spin.m_nRepeatPhase, 2); });
    platform::user::script::move_mouse(spin.m_hWnd, right);
    Wait(28);
    Note();
    // After the release, a further 500 ms adds nothing. The pointer is still over the right arrow,
    // so part 1 stays hot.
    Release(spin.m_hWnd, right);
    Wait(500);
    Note();
    RunScript();

    EXPECT_EQ(m_Counts, (std::vector<size_t> {1, 1, 2, 3, 4, 4, 5, 5}));
    for (const CSpyParent::Command& command : parent.m_Commands) {
        EXPECT_EQ(command.wParam, MAKEWPARAM(kSpinId, 0));
        EXPECT_EQ(command.lParam, 0);
    }
    EXPECT_EQ(spin.m_nHotPart, 1);
    EXPECT_EQ(spin.m_nRepeatPhase, 0);
    spin.DestroyWindow();
}

TEST_F(NewSpinCtrlTest, LosingTheMouseEndsTheRepeat)
{
    struct Case {
        const char* what;
        void (*lose)(CWnd& spin);
    };
    const Case cases[] = {
        {"capture taken away", [](CWnd&) { ReleaseCapture(); }},
        {"cancel mode", [](CWnd& spin) { spin.SendMessage(WM_CANCELMODE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNewSpinCtrl spin;
        Make(spin, 100, 40);
        platform::user::paint_and_present();
        parent.m_Commands.clear();
        m_Counts.clear();
        const CPoint left(16, 16);
        Press(spin.m_hWnd, left);
        Wait(500);
        Note();
        platform::user::script::then([&] { c.lose(spin); });
        Wait(28);
        Wait(28);
        Note();
        Release(spin.m_hWnd, left);
        RunScript();
        EXPECT_EQ(m_Counts, (std::vector<size_t> {2, 2}));
        EXPECT_EQ(spin.m_nRepeatPhase, 0);
        spin.DestroyWindow();
    }
}

TEST_F(NewSpinCtrlTest, ATimerThatFindsTheButtonUpEndsTheRepeat)
{
    // A press the host never saw: the button reads as up when the first repeat comes.
    CNewSpinCtrl spin;
    Make(spin, 100, 40);
    platform::user::paint_and_present();
    // Sent straight to the control, the press puts its command in the parent's posted queue rather
    // than in m_Commands.
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(16, 16));
    EXPECT_TRUE(parent.m_Commands.empty());
    EXPECT_EQ(parent.PeekPostedCommands().size(), 1u);
    EXPECT_EQ(spin.m_nHotPart, 0);
    // Each 500 ms tick is pumped. Because the host's button reads as up, the repeat stops and no
    // command is recorded.
    for (int i = 0; i < 3; ++i) {
        platform::base::advance_virtual_clock(500);
        Pump();
    }
    EXPECT_TRUE(parent.m_Commands.empty());
    EXPECT_EQ(spin.m_nRepeatPhase, 0);
    spin.DestroyWindow();
}

TEST_F(NewSpinCtrlTest, HoveringAnArrowHoldsTheMouseUntilThePointerLeavesThem)
{
    CNewSpinCtrl spin;
    Make(spin, 100, 40);
    platform::user::paint_and_present();
    struct Seen {
        int nHotPart;
        bool bCaptured;
    };
    std::vector<Seen> seen;
    const auto note = [&] {
        // Records the hot part and whether the spin holds capture after each move.
        platform::user::script::then([&] { seen.push_back({spin.m_nHotPart, GetCapture() == spin.m_hWnd}); });
    };
    platform::user::script::move_mouse(spin.m_hWnd, CPoint(16, 16));
    note();
    platform::user::script::move_mouse(spin.m_hWnd, CPoint(48, 16));
    note();
    platform::user::script::move_mouse(spin.m_hWnd, CPoint(80, 16));
    note();
    RunScript();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].nHotPart, 0);
    EXPECT_TRUE(seen[0].bCaptured);
    EXPECT_EQ(seen[1].nHotPart, 1);
    EXPECT_TRUE(seen[1].bCaptured);
    // Leaving both arrows clears the hot part (-1) and releases capture. Hovering alone sends no
    // command.
    EXPECT_EQ(seen[2].nHotPart, -1);
    EXPECT_FALSE(seen[2].bCaptured);
    EXPECT_TRUE(parent.m_Commands.empty());
    spin.DestroyWindow();
}

TEST_F(NewSpinCtrlTest, DeletesItselfOnlyWhenAsked) { ExpectDeletesItselfOnlyWhenAsked<CNewSpinCtrl>(&parent, kSpinId); }

} // namespace

} // namespace new_spin_ctrl_test
} // namespace
