/*
 * Checks a button with its own face colour. A release inside it posts its id to the parent as a
 * WM_COMMAND with lParam 0 instead of sending BN_CLICKED. It paints a face, top and bottom rules,
 * a hover fill and a pressed frame, reads colour tags out of its caption, and deletes itself only
 * when asked. The fixture adds the item with a bold caption, subclasses it and sets a face colour
 * that the tests look for.
 */
#include "framework/controls/colored_button.h"

#include <gtest/gtest.h>

#include "framework/controls/theme_tables.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/self_delete_check.h"

namespace {
namespace colored_button_test {
namespace {

constexpr UINT kId = 41;
constexpr RECT kRect {20, 30, 220, 62};
constexpr COLORREF kFace = RGB(0xF0, 0xE0, 0xD0);

class ColoredButtonTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        AddItem(kId, "<b>Weiter", kRect);
        ASSERT_TRUE(button.SubclassDlgItem(kId, &parent));
        button.m_crFace = kFace;
    }

    CColoredButton button;
};

TEST_F(ColoredButtonTest, OnlyAReleaseInsidePostsItsCommand)
{
    struct Case {
        const char* what;
        CPoint release;
        bool posted;
    };
    // The press is always at (100, 16), inside the 200 × 32 button. Releases at x = 230 lie past
    // its width of 200, and those at y = -3 lie above it.
    const Case cases[] = {
        {"inside", {100, 16}, true},
        {"right of it", {230, 16}, false},
        {"above it", {100, -3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent.m_Commands.clear();
        button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 16));
        EXPECT_EQ(CWnd::GetCapture(), &button);
        button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.release.x, c.release.y));
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        // The hover state is cleared on every release, inside or not.
        EXPECT_FALSE(button.m_bHovered);
        const std::vector<MSG> posted = parent.PeekPostedCommands();
        ASSERT_EQ(posted.size(), c.posted ? 1u : 0u);
        if (c.posted) {
            EXPECT_EQ(posted[0].wParam, kId);
            // The posted wParam is the bare id, with no notification code in the high word.
            EXPECT_EQ(posted[0].lParam, 0);
        }
        EXPECT_TRUE(parent.m_Commands.empty()); // no BN_CLICKED
    }
}

TEST_F(ColoredButtonTest, DrawsFaceRulesHoverAndPress)
{
    const COLORREF crHover = GetThemeColor(THEME_COLOR_SELECTION_BACKGROUND);
    const COLORREF crRule = GetThemeColor(THEME_COLOR_FRAME_LINE);
    // (30 + 62) / 2 = 46, mid-height in parent coordinates.
    const int mid = (kRect.top + kRect.bottom) / 2;
    button.Invalidate();
    EXPECT_EQ(Probe(kRect.left + 2, mid), kFace);
    // Until m_bBottomRule is set, only the top row carries the rule and the bottom row shows the
    // face.
    EXPECT_EQ(Probe(kRect.left + 2, kRect.top), crRule);
    EXPECT_EQ(Probe(kRect.left + 2, kRect.bottom - 1), kFace);

    button.m_bBottomRule = TRUE;
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, 16));
    EXPECT_TRUE(button.m_bHovered);
    EXPECT_EQ(Probe(kRect.left + 2, mid), crHover);
    EXPECT_EQ(Probe(kRect.left + 2, kRect.bottom - 1), crRule);

    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 16));
    // Pressing draws a gray frame on the left edge and just below the top rule, while the inside
    // keeps the hover fill.
    EXPECT_EQ(Probe(kRect.left, mid), RGB(0x6E, 0x6E, 0x6E));
    EXPECT_EQ(Probe(kRect.left + 2, kRect.top + 1), RGB(0x6E, 0x6E, 0x6E));
    EXPECT_EQ(Probe(kRect.left + 2, mid), crHover);

    // Leaving while pressed keeps the hover; after the release outside it goes.
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 16));
    EXPECT_TRUE(button.m_bHovered);
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 16));
    EXPECT_EQ(Probe(kRect.left + 2, mid), kFace);
    EXPECT_TRUE(parent.PeekPostedCommands().empty());
}

TEST_F(ColoredButtonTest, ColorTagsSetTheColoursAndLeaveTheCaption)
{
    struct Case {
        const char* caption;
        const char* expected;
        COLORREF face;
        COLORREF second;
    };
    // Every occurrence of the tag is removed, in any case. In the second case the blue tag stays
    // in the text, so only the matching tag is taken out. An unknown tag stays in the caption and
    // leaves the face and the white second colour unchanged.
    const Case cases[] = {
        {"Wo<RED>rt<red>", "Wort", RGB(0xFF, 0xEA, 0xEA), RGB(0xFF, 0xC8, 0xC8)},
        // The fixed search order decides, not the caption's.
        {"<red><blue>Wort", "Wort", RGB(0xFF, 0xEA, 0xEA), RGB(0xFF, 0xC8, 0xC8)},
        {"Wort <rot>", "Wort <rot>", kFace, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        CColoredButton tagged;
        AddItem(kId + 1, c.caption, {0, 0, 50, 20});
        ASSERT_TRUE(tagged.SubclassDlgItem(kId + 1, &parent));
        tagged.m_crFace = kFace;
        const COLORREF crText = tagged.m_crText;
        tagged.ApplyColorTag();
        CString strCaption;
        tagged.GetWindowText(strCaption);
        EXPECT_STREQ(strCaption, c.expected);
        EXPECT_EQ(tagged.m_crFace, c.face);
        EXPECT_EQ(tagged.m_crSecond, c.second);
        // The text colour changes to the dark one only when a tag was applied.
        EXPECT_EQ(tagged.m_crText, c.face == kFace ? crText : RGB(0x14, 0x14, 0x14));
        tagged.DestroyWindow();
    }
}

TEST_F(ColoredButtonTest, DeletesItselfOnlyWhenAsked)
{
    ExpectDeletesItselfOnlyWhenAsked<CColoredButton>(&parent, 99);
}

} // namespace

} // namespace colored_button_test
} // namespace
