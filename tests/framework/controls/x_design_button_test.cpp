/*
 * Checks how XDesignButton paints and tracks hover, using a spy parent. Each case adds a dialog
 * item, sets the colour style, outline and background fields, subclasses the item and sets its
 * enabled and hover state. It then probes the face, the top edge and the corner, and counts text
 * pixels in a separate draw. A second test drives WM_MOUSEMOVE and watches theMouseHookWnds gain
 * the button on subclassing and lose it on destruction. A shared helper checks self-deletion.
 */
#include "framework/controls/x_design_button.h"

#include <gtest/gtest.h>

#include "framework/base/color_arithmetic.h"
#include "framework/controls/mouse_hook_wnd.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/self_delete_check.h"

namespace {
namespace x_design_button_test {
namespace {

constexpr COLORREF kBack = RGB(240, 240, 240);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Button placement in the parent's client coordinates, 100 by 24 pixels; every probe below is
// offset from its left and top.
constexpr RECT kRect {20, 20, 120, 44};

using XDesignButtonTest = ControlSpyTest;

TEST_F(XDesignButtonTest, StylesStatesAndTheOkButtonColourFaceTextAndOutline)
{
    struct Case {
        const char* what;
        UINT id;
        int style;
        int outline;
        bool disabled;
        bool hovered;
        COLORREF face;
        COLORREF text;
        COLORREF outlineColour;
    };
    const COLORREF green = RGB(0x28, 0xA7, 0x45);
    const COLORREF red = RGB(0xDC, 0x35, 0x45);
    const Case cases[] = {
        {"style -1 is 0", 70, -1, 0, false, false, RGB(0x00, 0x80, 0xFF), kWhite, kBack},
        {"style 9 is 8", 70, 9, 0, false, false, kWhite, RGB(0x28, 0x28, 0x28), kBack},
        {"white style", 70, 6, 0, false, false, kWhite, RGB(0x28, 0x28, 0x28), AddToColor(kBack, -60)},
        {"white style hovered", 70, 6, 0, false, true, RGB(0x6C, 0x76, 0x7D), kWhite, AddToColor(kBack, -60)},
        {"OK is green without outline", IDOK, 3, 1, false, false, green, kWhite, kBack},
        {"disabled", 70, 3, 0, true, false, kWhite, RGB(0xC0, 0xC0, 0xC0), kBack},
        {"outline", 70, 3, 1, false, false, kBack, red, red},
        {"outline hovered", 70, 3, 1, false, true, AddToColor(red, -30), kWhite, kBack},
    };
    // Each case builds and destroys its own button on a fresh item, so hover and enabled state
    // never carry over to the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddItem(c.id, "MMMM", kRect);
        XDesignButton button;
        button.m_nColorStyle = c.style;
        button.m_nOutline = c.outline;
        button.m_crBack = kBack;
        ASSERT_TRUE(button.SubclassDlgItem(c.id, &parent));
        button.EnableWindow(!c.disabled);
        // (50, 12) lies inside the 100 by 24 client area, so this single move is enough to mark
        // the button hovered.
        if (c.hovered)
            button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(50, 12));
        button.Invalidate();
        // Four pixels in from the left at mid-height is on the face, clear of the rounded corner
        // and the outline.
        EXPECT_EQ(Probe(kRect.left + 4, kRect.top + 12), c.face);
        // The middle of the top row shows the outline colour, or the background kBack when no
        // outline is drawn (for example the OK case, which stays green without one).
        EXPECT_EQ(Probe(kRect.left + 50, kRect.top), c.outlineColour);
        EXPECT_EQ(Probe(kRect.left, kRect.top), kBack); // the rounded corner
        // Text is smoothed at its edges; the cores of the stems show the colour itself.
        EXPECT_GT(CountDrawnColor(button, c.disabled ? ODS_DISABLED : 0, {20, 4, 80, 20}, c.text), 0);
        // Destroying the window lets the next case add an item with the same id and subclass it
        // again.
        button.DestroyWindow();
    }
}

TEST_F(XDesignButtonTest, HoverFollowsThePointerWhileEnabledAndTheHookForgetsTheButton)
{
    AddItem(70, "MMMM", kRect);
    XDesignButton button;
    ASSERT_TRUE(button.SubclassDlgItem(70, &parent));
    EXPECT_EQ(theMouseHookWnds.GetCount(), 1);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(50, 12));
    EXPECT_TRUE(button.m_bHovered);
    // The hook's leave message has a point outside.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(150, 12));
    EXPECT_FALSE(button.m_bHovered);
    // A disabled button ignores the pointer even when it is inside.
    button.EnableWindow(FALSE);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(50, 12));
    EXPECT_FALSE(button.m_bHovered);
    button.DestroyWindow();
    // Destroying the window takes the button out of the hook's list again.
    EXPECT_EQ(theMouseHookWnds.GetCount(), 0);
}

TEST_F(XDesignButtonTest, DeletesItselfOnlyWhenAsked)
{
    ExpectDeletesItselfOnlyWhenAsked<XDesignButton>(&parent, 99);
}

} // namespace

} // namespace x_design_button_test
} // namespace
