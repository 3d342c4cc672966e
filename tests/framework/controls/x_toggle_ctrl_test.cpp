/*
 * Tests XToggleCtrl, a switch control subclassed onto a dialog item of the spy parent. Make gives
 * each case a fresh, painted toggle. The tests then drive it through its window text or through
 * mouse messages and check four things: its two labels, its "true"/"false" window text, the
 * BN_CLICKED command the parent records, and pixels probed on the parent. SetUp derives the switch
 * geometry from font text metrics, so the x positions used here follow the font. Each case
 * destroys its toggle before the next one reuses the same dialog id.
 */
#include "framework/controls/x_toggle_ctrl.h"

#include <gtest/gtest.h>

#include "framework/base/x_font.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/self_delete_check.h"
#include "tests/support/artifact_path.h"

namespace {
namespace x_toggle_ctrl_test {
namespace {

constexpr UINT kToggleId = 71;
constexpr RECT kRect {10, 10, 210, 34};

class XToggleCtrlTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        // Every switch position below is a sum of these metrics. For example, with an average
        // width of 7 and a height of 16, the switch ends at 2 + 42 = 44.
        GetFontTextMetrics(m_tm, 90, nullptr);
        // The switch starts 2 pixels inside the client area and is vertically centred there.
        m_nSwitchRight = 2 + 6 * m_tm.tmAveCharWidth;
    }

    // AddItem must run first, because SubclassDlgItem finds the control by its id on the parent.
    // UpdateWindow forces a paint, so Probe reads drawn pixels rather than an unpainted area.
    void Make(XToggleCtrl& toggle, LPCSTR caption = "")
    {
        AddItem(kToggleId, caption, kRect);
        ASSERT_TRUE(toggle.SubclassDlgItem(kToggleId, &parent));
        toggle.UpdateWindow();
    }

    // The window text holds the state as "true" or "false", not the caption passed to Make.
    static CString Text(const XToggleCtrl& toggle)
    {
        CString strText;
        toggle.GetWindowText(strText);
        return strText;
    }

    TEXTMETRIC m_tm {};
    int m_nSwitchRight = 0;
    // kRect is 34 - 10 = 24 pixels high, so y = 12 is its vertical middle in client coordinates.
    static constexpr int kMiddleY = 12;
};

TEST_F(XToggleCtrlTest, CaptionGivesTheLabelsAndTheSwitchStartsOff)
{
    struct Case {
        const char* caption;
        const char* onLabel;
        const char* offLabel;
    };
    // A single "|" splits the caption into the on and off labels. Two bars, or none, leave the
    // whole caption on both labels. An empty caption gives the defaults. Every case starts off,
    // whatever its caption.
    const Case cases[] = {
        {"An|Weg", "An", "Weg"},
        {"a|b|c", "a|b|c", "a|b|c"},
        {"Nur", "Nur", "Nur"},
        {"", "Ein", "Aus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        XToggleCtrl toggle;
        Make(toggle, c.caption);
        EXPECT_EQ(toggle.m_strOnLabel, c.onLabel);
        EXPECT_EQ(toggle.m_strOffLabel, c.offLabel);
        EXPECT_EQ(Text(toggle), "false");
        EXPECT_FALSE(toggle.IsOn());
        toggle.DestroyWindow();
    }
}

TEST_F(XToggleCtrlTest, StateIsTrueInAnyCaseAndNothingElse)
{
    XToggleCtrl toggle;
    Make(toggle);
    // Only the word "true" turns the switch on, in any letter case. A leading space, "1", "on" or
    // an empty text all count as off.
    for (const char* text : {"true", "TRUE", "True"}) {
        toggle.SetWindowText(text);
        EXPECT_TRUE(toggle.IsOn()) << text;
    }
    for (const char* text : {"false", "1", "on", " true", ""}) {
        toggle.SetWindowText(text);
        EXPECT_FALSE(toggle.IsOn()) << text;
    }
    toggle.DestroyWindow();
}

TEST_F(XToggleCtrlTest, PressMovesAndReleaseSetTheStateByTheSwitchMiddle)
{
    struct Step {
        UINT message;
        int x;
    };
    // x = 4 lies in the switch's left half and m_nSwitchRight - 3 in its right half. x = 190 lies
    // past the switch, on the label, but still inside the 200 pixel wide control.
    const int left = 4;
    const int right = m_nSwitchRight - 3;
    const int outside = 190;
    struct Case {
        const char* what;
        const char* start;
        std::vector<Step> steps;
        const char* end;
    };
    // A release sets the state by the side of the switch's middle where the pointer ends, so a
    // click is not a flip: a left-half click on an on switch turns it off. A drag that goes on
    // past the switch to the right still ends on. A press on the label starts no drag, so a later
    // release on the switch changes nothing.
    const std::vector<Case> cases = {
        {"click on the left half of an off switch", "false", {{WM_LBUTTONDOWN, left}, {WM_LBUTTONUP, left}}, "false"},
        {"click on the right half", "false", {{WM_LBUTTONDOWN, right}, {WM_LBUTTONUP, right}}, "true"},
        {"click on the left half of an on switch", "true", {{WM_LBUTTONDOWN, left}, {WM_LBUTTONUP, left}}, "false"},
        {"drag across the middle", "false",
         {{WM_LBUTTONDOWN, left}, {WM_MOUSEMOVE, right}, {WM_MOUSEMOVE, left}, {WM_MOUSEMOVE, right},
          {WM_LBUTTONUP, right}}, "true"},
        {"released outside after a move", "false",
         {{WM_LBUTTONDOWN, left}, {WM_MOUSEMOVE, right}, {WM_MOUSEMOVE, outside}, {WM_LBUTTONUP, outside}}, "true"},
        {"pressed on the label", "false",
         {{WM_LBUTTONDOWN, outside}, {WM_MOUSEMOVE, right}, {WM_LBUTTONUP, right}}, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XToggleCtrl toggle;
        Make(toggle);
        toggle.SetWindowText(c.start);
        for (const Step& step : c.steps) {
            // The button-up message carries no MK_LBUTTON, because the button is already released.
            // Presses and moves carry it, so moves count as a drag.
            const WPARAM keys = step.message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
            toggle.SendMessage(step.message, keys, MAKELPARAM(step.x, kMiddleY));
        }
        EXPECT_EQ(Text(toggle), c.end);
        toggle.DestroyWindow();
    }
}

TEST_F(XToggleCtrlTest, AClickIsReportedAsTheButtonClick)
{
    XToggleCtrl toggle;
    Make(toggle);
    // One press and release on the right half gives exactly one WM_COMMAND, shaped like a push
    // button's click, and leaves the switch on.
    toggle.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(m_nSwitchRight - 3, kMiddleY));
    toggle.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(m_nSwitchRight - 3, kMiddleY));
    ASSERT_EQ(parent.m_Commands.size(), 1u);
    EXPECT_EQ(parent.m_Commands[0].wParam, MAKEWPARAM(kToggleId, BN_CLICKED));
    EXPECT_TRUE(toggle.IsOn());
    toggle.DestroyWindow();
}

TEST_F(XToggleCtrlTest, DrawsTheSwitchFillAndKnobOfEachState)
{
    // With a height of 16 the knob is 8 across. The off knob's centre is then 2 + 7 + 4 = 13
    // (average width 7), and nFillX is 2 + 7 + 1 = 10.
    const int nDiameter = m_tm.tmHeight / 2;
    const int nOffKnobX = 2 + m_tm.tmAveCharWidth + nDiameter / 2;
    // Between the rounded left end and the knob of an on switch.
    const int nFillX = 2 + m_tm.tmAveCharWidth + 1;
    struct Case {
        const char* what;
        const char* state;
        bool enabled;
        POINT at;
        COLORREF expected;
    };
    // A disabled switch loses its on colour, so the "disabled and on fill" case expects a
    // different colour at the same point as the "on fill" case.
    const Case cases[] = {
        {"on fill", "true", true, {nFillX, kMiddleY}, RGB(0x28, 0xA7, 0x45)},
        {"off knob", "false", true, {nOffKnobX, kMiddleY}, RGB(0x8C, 0x8C, 0x8C)},
        {"off inside", "false", true, {m_nSwitchRight - 4, kMiddleY}, RGB(255, 255, 255)},
        {"disabled and on fill", "true", false, {nFillX, kMiddleY}, RGB(0xBE, 0xBE, 0xBE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XToggleCtrl toggle;
        Make(toggle, "Ja|Nein");
        toggle.SetWindowText(c.state);
        toggle.EnableWindow(c.enabled);
        // Probe reads parent client coordinates, so the control-relative point is shifted by
        // kRect's top-left corner.
        EXPECT_EQ(Probe(kRect.left + c.at.x, kRect.top + c.at.y), c.expected);
        if (c.enabled && toggle.IsOn()) {
            // Only the enabled, on case saves a picture of the parent as a test artifact.
            EXPECT_TRUE(RenderToPng(parent.m_hWnd, test_support::artifact_path("x-toggle-ctrl-on.png").c_str()));
        }
        toggle.DestroyWindow();
    }
}

TEST_F(XToggleCtrlTest, DeletesItselfOnlyWhenAsked)
{
    ExpectDeletesItselfOnlyWhenAsked<XToggleCtrl>(&parent, 99);
}

} // namespace

} // namespace x_toggle_ctrl_test
} // namespace
