/*
 * Tests CNewCheckBox: clicks cycling its states, the UM_ISNEWCHECKBOX query, state exchange
 * through DDX_NewCheck, and drawing of the state image and the marked-up caption. Make subclasses
 * a 200 x 24 item of the spy parent. Click presses and releases 5 pixels from the left at
 * mid-height. Exchange runs one DDX_NewCheck pass in the given direction and returns the value as
 * it stands afterwards. CountingCheckBox counts DrawItem calls so a test can tell whether an
 * exchange repainted.
 */
#include "framework/controls/new_check_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/base/color_arithmetic.h"
#include "framework/base/x_font.h"
#include "framework/controls/theme_tables.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/self_delete_check.h"

namespace {
namespace new_check_box_test {
namespace {

constexpr UINT kBoxId = 100;
constexpr UINT kPlainId = 101;
constexpr int kBoxHeight = 24;

/// Counts its paints, so that a test sees whether loading repainted it.
class CountingCheckBox : public CNewCheckBox {
public:
    int m_nDraws = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++m_nDraws;
        CNewCheckBox::DrawItem(lpDrawItemStruct);
    }
};

class NewCheckBoxTest : public ControlSpyTest {
protected:
    void Make(CNewCheckBox& box, LPCSTR caption = "Auswahl")
    {
        AddItem(kBoxId, caption, {10, 10, 210, 10 + kBoxHeight});
        ASSERT_TRUE(box.SubclassDlgItem(kBoxId, &parent));
    }
    void Click(CNewCheckBox& box)
    {
        box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, kBoxHeight / 2));
        box.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, kBoxHeight / 2));
    }
    int Exchange(BOOL bSave, UINT nID, int value)
    {
        CDataExchange dx(&parent, bSave);
        DDX_NewCheck(&dx, static_cast<int>(nID), value);
        return value;
    }
};

TEST_F(NewCheckBoxTest, ClicksCycleTheStatesAndPostACommandEach)
{
    struct Case {
        BYTE bThreeState;
        std::vector<int> states;
    };
    // Two-state boxes go 1, 0, 1 from unchecked; three-state ones go 1, 2, 0, wrapping after the
    // third state.
    const Case cases[] = {{FALSE, {1, 0, 1}}, {TRUE, {1, 2, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bThreeState ? "three-state" : "two-state");
        CNewCheckBox box;
        box.m_bThreeState = c.bThreeState;
        Make(box);
        std::vector<int> states;
        for (size_t i = 0; i < c.states.size(); ++i) {
            Click(box);
            states.push_back(box.m_nState);
        }
        EXPECT_EQ(states, c.states);
        // Each click posts, rather than sends, one command: the box id with notification code 0
        // and lParam 0.
        const std::vector<MSG> posted = parent.PeekPostedCommands();
        ASSERT_EQ(posted.size(), c.states.size());
        for (const MSG& msg : posted) {
            EXPECT_EQ(msg.wParam, MAKEWPARAM(kBoxId, 0));
            EXPECT_EQ(msg.lParam, 0);
        }
        box.DestroyWindow();
    }
}

TEST_F(NewCheckBoxTest, OnlyTheFrameworkCheckBoxAnswersTheQuestion)
{
    CNewCheckBox box;
    Make(box);
    const HWND hPlain = AddItem(kPlainId, "x", {10, 40, 100, 60}, BS_AUTOCHECKBOX);
    // Only the framework box answers 1; a standard check box returns 0 for the unknown message.
    EXPECT_EQ(box.SendMessage(UM_ISNEWCHECKBOX), 1);
    EXPECT_EQ(::SendMessageA(hPlain, UM_ISNEWCHECKBOX, 0, 0), 0);
    box.DestroyWindow();
}

TEST_F(NewCheckBoxTest, DataExchangeReadsAndWritesTheStateAndRepaintsOnlyOnAChange)
{
    struct Case {
        const char* what;
        BOOL bSave;
        int state;
        int value;
        int expectedState;
        int expectedValue;
        bool expectedRepaint;
    };
    // Loading copies the value into m_nState and repaints only when that changes it. Saving copies
    // m_nState into the value and leaves the box unpainted.
    const Case cases[] = {
        {"load a new state", FALSE, 0, 2, 2, 2, true},
        {"load the same state", FALSE, 1, 1, 1, 1, false},
        {"save", TRUE, 2, 0, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingCheckBox box;
        box.m_bThreeState = TRUE;
        box.m_nState = c.state;
        Make(box);
        // Flushes the first paint, so the count taken next covers only what the exchange causes.
        box.UpdateWindow();
        const int nDraws = box.m_nDraws;
        EXPECT_EQ(Exchange(c.bSave, kBoxId, c.value), c.expectedValue);
        EXPECT_EQ(box.m_nState, c.expectedState);
        EXPECT_EQ(box.m_nDraws > nDraws, c.expectedRepaint);
        box.DestroyWindow();
    }
}

TEST_F(NewCheckBoxTest, DataExchangeLeavesAPlainCheckBoxAndTheValueAlone)
{
    const HWND hPlain = AddItem(kPlainId, "x", {10, 40, 100, 60}, BS_AUTOCHECKBOX);
    ::SendMessageA(hPlain, BM_SETCHECK, BST_CHECKED, 0);
    // For a standard check box, neither direction touches the control's check or the value 7.
    for (BOOL bSave : {FALSE, TRUE}) {
        EXPECT_EQ(Exchange(bSave, kPlainId, 7), 7);
        EXPECT_EQ(::SendMessageA(hPlain, BM_GETCHECK, 0, 0), BST_CHECKED);
    }
}

TEST_F(NewCheckBoxTest, DrawsTheImageOfTheStateAndEnabling)
{
    // The middle of the box: white when empty, the filled square when indeterminate, whose grey
    // shows whether the disabled image was taken.
    struct Case {
        int state;
        UINT itemState;
        int minLuminance;
        int maxLuminance;
    };
    const Case cases[] = {
        {CHECK_BOX_UNCHECKED, 0, 250, 255},
        {CHECK_BOX_INDETERMINATE, 0, 0, 80},
        {CHECK_BOX_INDETERMINATE, ODS_DISABLED, 120, 230},
    };
    for (const Case& c : cases) {
        // The trace number combines the state and whether the box is disabled, so it differs per
        // case.
        SCOPED_TRACE(c.state * 10 + (c.itemState != 0));
        CNewCheckBox box;
        box.m_crBackground = RGB(0, 0, 255);
        box.m_nState = c.state;
        Make(box);
        const auto canvas = DrawnCanvas(box, c.itemState);
        TEXTMETRIC tm {};
        GetFontTextMetrics(tm, 90, nullptr);
        // The image must be as high as the font that GetFontTextMetrics gives for the argument 90.
        ASSERT_EQ(box.m_nImageSize, tm.tmHeight);
        // The box is centred vertically: an image of 16 would start at (24 - 16) / 2 = 4.
        const int nTop = (kBoxHeight - box.m_nImageSize) / 2;
        const COLORREF crMiddle = GetPixel(canvas->dc(), box.m_nImageSize / 2, nTop + box.m_nImageSize / 2);
        EXPECT_GE(GetLuminance(crMiddle), c.minLuminance);
        EXPECT_LE(GetLuminance(crMiddle), c.maxLuminance);
        // Outside the box the key colour gives way to the background.
        EXPECT_EQ(GetPixel(canvas->dc(), 0, 0), RGB(0, 0, 255));
        box.DestroyWindow();
    }
}

TEST_F(NewCheckBoxTest, CaptionColourFollowsMarkupAndEnabling)
{
    const COLORREF crAccent = RGB(0, 0, 200);
    const COLORREF crText = RGB(0, 120, 0);
    const COLORREF crDisabled = ThemeColors[THEME_COLOR_DISABLED_TEXT];
    struct Case {
        const char* caption;
        UINT itemState;
        COLORREF expected;
        COLORREF absent;
    };
    const Case cases[] = {
        {"<blue>Wichtig", 0, crAccent, crText},
        {"Wichtig", 0, crText, crAccent},
        {"<blue>Wichtig", ODS_DISABLED, crDisabled, crAccent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        CNewCheckBox box;
        box.m_crAccent = crAccent;
        box.m_crText = crText;
        Make(box, c.caption);
        // The text area starts past the image, so the box's own pixels aren't counted.
        const CRect rcText(box.m_nImageSize, 0, 200, kBoxHeight);
        // Exact colours appear only in the glyphs' cores, never in their blend with the background.
        EXPECT_GT(CountDrawnColor(box, c.itemState, rcText, c.expected), 0);
        EXPECT_EQ(CountDrawnColor(box, c.itemState, rcText, c.absent), 0);
        box.DestroyWindow();
    }
}

TEST_F(NewCheckBoxTest, HeadingAndBoldMarkupChangeTheFontForGood)
{
    CNewCheckBox box;
    Make(box, "<h1><b>Titel");
    DrawnCanvas(box, 0);
    LOGFONT lfHeading;
    // <h1> sets the height to the dialog font at m_nHeadingSize, and <b> sets the bold weight,
    // both in m_LogFont.
    GetDialogLogFont(lfHeading, box.m_nHeadingSize);
    EXPECT_EQ(box.m_LogFont.lfHeight, lfHeading.lfHeight);
    EXPECT_EQ(box.m_LogFont.lfWeight, FW_BOLD);
    // Dropping the markup from the caption keeps the bold weight, because a later paint doesn't
    // undo the font change.
    box.SetWindowText("Titel");
    DrawnCanvas(box, 0);
    EXPECT_EQ(box.m_LogFont.lfWeight, FW_BOLD);
    box.DestroyWindow();
}

TEST_F(NewCheckBoxTest, DeletesItselfOnlyWhenAsked) { ExpectDeletesItselfOnlyWhenAsked<CNewCheckBox>(&parent, kBoxId); }

} // namespace

} // namespace new_check_box_test
} // namespace
