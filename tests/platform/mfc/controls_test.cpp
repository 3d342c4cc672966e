/*
 * Checks that the control wrappers route the parent's WM_DRAWITEM and WM_MEASUREITEM to the C++
 * object of the control that sent them, and that each wrapper method sends its control the message
 * that gives the expected result. The template classes override one virtual on CButton or CStatic
 * so a test can see whether the call reached the object. Controls are either subclassed from a
 * window created with the raw API, as a dialog would, or created through the object; both must be
 * routed. The ParentWindowTest fixture supplies the parent window and Pump, which delivers queued
 * messages such as the first paint.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/controls.h"
#include "platform/mfc/handle_map.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/parent_window_test.h"

namespace {
namespace controls_test {
namespace {

/// Records what reaches its DrawItem.
template <class Base>
class CRecordingControl : public Base {
public:
    // The structure is copied because the pointer is only valid for the duration of the call.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override { draws.push_back(*lpDrawItemStruct); }
    std::vector<DRAWITEMSTRUCT> draws;
};

using MfcControlsTest = ParentWindowTest<>;

// Each control should get exactly one drawing from the first paint, whichever way it was attached
// to its object.
TEST_F(MfcControlsTest, OwnerDrawnControlsDrawThroughTheirObjects)
{
    // A template item subclassed later, as dialogs do, and a control the object creates.
    HWND item = CreateWindowExA(0, "Button", "x", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 80, 24, parent.m_hWnd,
        reinterpret_cast<HMENU>(INT_PTR(21)), nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    CRecordingControl<CButton> button;
    ASSERT_TRUE(button.SubclassDlgItem(21, &parent));
    CRecordingControl<CStatic> label;
    ASSERT_TRUE(label.Create("y", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(10, 40, 90, 60), &parent, 22));
    // Without this pump no paint has been processed and both draw lists would still be empty.
    Pump();
    ASSERT_EQ(button.draws.size(), 1u);
    EXPECT_EQ(button.draws[0].CtlType, ODT_BUTTON);
    EXPECT_EQ(button.draws[0].hwndItem, item);
    // rcItem is in client coordinates, so its right edge is the button's width of 80 rather than
    // its x of 10 plus 80.
    EXPECT_EQ(button.draws[0].rcItem.right, 80);
    ASSERT_EQ(label.draws.size(), 1u);
    EXPECT_EQ(label.draws[0].CtlType, ODT_STATIC);
    // The ID is the one passed to Create, so the parent can find the object by it.
    EXPECT_EQ(label.draws[0].CtlID, 22u);

    // A push the user makes is an ODA_SELECT drawing, with the button pushed.
    button.SetState(TRUE);
    // No pump is needed here: SetState redraws right away, which makes the second entry.
    ASSERT_EQ(button.draws.size(), 2u);
    EXPECT_EQ(button.draws[1].itemAction, ODA_SELECT);
    EXPECT_TRUE(button.draws[1].itemState & ODS_SELECTED);
    EXPECT_TRUE(button.GetState() & BST_PUSHED);
}

// Each block drives a control only through its wrapper and reads the result back through another
// wrapper method.
TEST_F(MfcControlsTest, WrappersReachTheControlsMessages)
{
    CButton check;
    ASSERT_TRUE(check.Create("check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 100, 30), &parent, 1));
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    check.Click();
    // An auto check box toggles on a click, so the checked state set above becomes unchecked.
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    // FALSE asks for no redraw; BS_TYPEMASK strips the other style bits before the type is
    // compared.
    check.SetButtonStyle(BS_AUTORADIOBUTTON, FALSE);
    EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, BS_AUTORADIOBUTTON);

    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 40, 200, 62), &parent, 2));
    edit.SetWindowText("hello");
    edit.SetSel(1, 3);
    int start = 0;
    int end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    // The packed form holds the start in the low word and the end in the high word.
    EXPECT_EQ(edit.GetSel(), DWORD(MAKELONG(1, 3)));
    // Characters 1 to 3 of "hello" are "el", so the replacement gives "hELlo".
    edit.ReplaceSel("EL");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "hELlo");
    edit.LimitText(7);
    EXPECT_EQ(edit.GetLimitText(), 7u);
    EXPECT_TRUE(edit.GetModify());
    edit.SetModify(FALSE);
    EXPECT_FALSE(edit.GetModify());

    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 70, 300, 250), &parent, 12320));
    EXPECT_EQ(tab.InsertItem(0, "One"), 0);
    EXPECT_EQ(tab.InsertItem(TCIF_TEXT | TCIF_PARAM, 1, "Two", 0, 77), 1);
    EXPECT_EQ(tab.GetItemCount(), 2);
    // SetCurSel returns the selection it replaced, index 0 here.
    EXPECT_EQ(tab.SetCurSel(1), 0);
    EXPECT_EQ(tab.GetCurSel(), 1);
    char buffer[16] = {};
    TCITEMA read {};
    read.mask = TCIF_TEXT | TCIF_PARAM;
    read.pszText = buffer;
    // The count is in characters, which for a char buffer equals its size of 16.
    read.cchTextMax = sizeof buffer;
    ASSERT_TRUE(tab.GetItem(1, &read));
    EXPECT_STREQ(buffer, "Two");
    EXPECT_EQ(read.lParam, 77);
    CRect display(10, 70, 300, 250);
    tab.AdjustRect(FALSE, &display);
    // FALSE turns the window rectangle into the display area and TRUE turns it back, so the round
    // trip must give the starting rectangle.
    tab.AdjustRect(TRUE, &display);
    EXPECT_EQ(display, CRect(10, 70, 300, 250));

    CStatusBarCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent, 3));
    // An edge of -1 makes the last part reach the bar's right edge.
    int edges[] = { 100, -1 };
    EXPECT_TRUE(bar.SetParts(2, edges));
    // With a null array GetParts only returns the number of parts.
    EXPECT_EQ(bar.GetParts(0, nullptr), 2);
    EXPECT_TRUE(bar.SetText("NUM", 1, SBT_NOBORDERS));
    int type = 0;
    EXPECT_STREQ(bar.GetText(1, &type), "NUM");
    // The drawing type given to SetText comes back through the out parameter.
    EXPECT_EQ(type, int(SBT_NOBORDERS));
}

/// Answers WM_MEASUREITEM with a height of its own.
template <class Base>
class CMeasuringControl : public Base {
public:
    // 42 differs from the 13 the test preloads, so a changed height shows the override ran.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override { lpMeasureItemStruct->itemHeight = 42; }
};

TEST_F(MfcControlsTest, MeasureItemReachesButtonAndStaticObjectsThroughTheParent)
{
    for (DWORD style : { DWORD(BS_OWNERDRAW), DWORD(SS_OWNERDRAW) }) {
        const bool is_button = style == BS_OWNERDRAW;
        SCOPED_TRACE(is_button ? "button" : "static");
        HWND item = CreateWindowExA(0, is_button ? "Button" : "Static", "", WS_CHILD | WS_VISIBLE | style, 10, 10, 80,
            24, parent.m_hWnd, reinterpret_cast<HMENU>(INT_PTR(31)), nullptr, nullptr);
        ASSERT_NE(item, nullptr);
        CMeasuringControl<CButton> button;
        CMeasuringControl<CStatic> label;
        // Only the object chosen for this pass is subclassed; the other stays unattached.
        CWnd& control = is_button ? static_cast<CWnd&>(button) : static_cast<CWnd&>(label);
        ASSERT_TRUE(control.SubclassDlgItem(31, &parent));
        MEASUREITEMSTRUCT measure {};
        measure.CtlType = is_button ? ODT_BUTTON : ODT_STATIC;
        measure.CtlID = 31;
        measure.itemHeight = 13;
        // The message goes to the parent, which must find the object by CtlID and hand the
        // structure on.
        parent.SendMessage(WM_MEASUREITEM, 31, reinterpret_cast<LPARAM>(&measure));
        EXPECT_EQ(measure.itemHeight, 42u);
        // Both passes give their window ID 31, so this one is destroyed before the next pass looks
        // the ID up again.
        control.DestroyWindow();
    }
}

} // namespace

} // namespace controls_test
} // namespace
