/*
 * Tests CMyToolbar: the width and image-cell helpers, building a bar on a frame from a command
 * list, its labels and tooltip texts, and the dropdown menus tied to buttons. MyToolbarOnFrame
 * creates a frame and a bar with exit, a separator, back and a command without a string; the
 * frame's destruction in TearDown takes the bar's window with it. The dropdown test scripts the
 * menu loop ahead of time, choosing or dismissing the menu, and checks the button's checked state
 * and the host's tracked menu from a callback that runs while the menu is open.
 */
#include "framework/ui/my_toolbar.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/controls/theme_tables.h"
#include "platform/win32/base/ansi_literal.h"
#include "resources/resource.h"
#include "tests/support/headless/menu_script.h"

namespace {
namespace my_toolbar_test {
namespace {

namespace script = platform::user::script;

TEST(MyToolbarTest, ButtonWidthSharesTheScreenWithinItsLimits)
{
    struct Case {
        int nScreen;
        int nCommands;
        int nSeparators;
        int nWidth;
    };
    // The existing comments imply each separator takes 8 pixels and a fixed 8 more, and the share
    // is clamped to 50..100, e.g. (1920 - 2 * 8 - 8) / 40 = 47 becomes 50.
    const Case cases[] = {
        {1920, 10, 2, 100}, // (1920 - 16 - 8) / 10 = 189, clamped
        {1920, 40, 2, 50},  // 47, clamped
        {1000, 12, 0, 82},  // (1000 - 8) / 12
        {0, 10, 2, 50},     // the display settings could not be read
        {1920, 0, 3, 100},  // no command counts as one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nScreen << " px, " << c.nCommands << " commands");
        EXPECT_EQ(ToolbarButtonWidth(c.nScreen, c.nCommands, c.nSeparators), c.nWidth);
    }
}

TEST(MyToolbarTest, StripCellsFollowTheStripHeightWithinTheirLimits)
{
    // Pairs of strip height and cell size: the cases keep the cell between 16 and 32 and pass 24
    // through unchanged.
    const int cases[][2] = {{48, 32}, {12, 16}, {24, 24}, {0, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(ToolbarStripCell(c[0]), c[1]);
    }
}

/// A frame window with the bar built from a command list: exit, separator, back, and a command
/// without a string.
class MyToolbarOnFrame : public testing::Test {
protected:
    // A command with no string: its label comes out as "NO TEXT" and its tip as empty.
    static constexpr UINT nNoString = 53999;

    void SetUp() override
    {
        // A frame deletes itself when its window goes.
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 400)));
        // The 0 in the list becomes the separator at index 1.
        for (UINT nId : {UINT(ID_FRAME_EXIT), 0u, UINT(ID_PAGE_BACK), nNoString})
            m_commands.Add(nId);
        ASSERT_TRUE(m_bar.CreateFromCommands(m_pFrame, m_commands, 0));
    }
    void TearDown() override { m_pFrame->DestroyWindow(); }

    CFrameWnd* m_pFrame = nullptr;
    CMyToolbar m_bar;
    CUIntArray m_commands;
};

TEST_F(MyToolbarOnFrame, LabelsAreTheShortNamesAndTipsTheLongTexts)
{
    ASSERT_EQ(m_bar.GetToolBarCtrl().GetButtonCount(), 4);
    EXPECT_EQ(m_bar.GetDlgCtrlID(), int(AFX_IDW_TOOLBAR));
    // Labels are the short names, e.g. "Beenden" for the exit command.
    EXPECT_STREQ(m_bar.GetButtonText(0), "Beenden");
    EXPECT_STREQ(m_bar.GetButtonText(3), "NO TEXT");
    UINT nId = 0;
    UINT nStyle = 0;
    int iImage = 0;
    m_bar.GetButtonInfo(1, nId, nStyle, iImage);
    EXPECT_EQ(nId, ID_SEPARATOR);
    EXPECT_EQ(iImage, 8); // a separator's image is its width
    // Images go to the commands in order, the separator taking none.
    m_bar.GetButtonInfo(2, nId, nStyle, iImage);
    // Back, the second command, gets image 1; three commands make three images.
    EXPECT_EQ(iImage, 1);
    EXPECT_EQ(m_bar.m_ImageList.GetImageCount(), 3);
    EXPECT_NE(m_bar.GetBarStyle() & CBRS_TOOLTIPS, 0u);

    struct Case {
        UINT nId;
        const char* tip;
    };
    const Case cases[] = {{ID_FRAME_EXIT, "Beendet das Programm"}, {ID_PAGE_BACK, "Zurück"_ansi}, {nNoString, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        // Text is set to "alt" and hinst to 1 beforehand, so the checks below show that the
        // handler overwrote both.
        NMTTDISPINFOA info {};
        info.hdr.hwndFrom = m_bar.m_hWnd;
        info.hdr.idFrom = c.nId;
        info.hdr.code = TTN_NEEDTEXTA;
        std::strcpy(info.szText, "alt");
        info.hinst = reinterpret_cast<HINSTANCE>(1);
        m_bar.SendMessage(WM_NOTIFY, c.nId, reinterpret_cast<LPARAM>(&info));
        // The tip must be copied into szText, with lpszText pointing at that buffer.
        EXPECT_EQ(info.lpszText, info.szText);
        EXPECT_STREQ(info.szText, c.tip);
        EXPECT_EQ(info.hinst, nullptr);
    }
}

/// Records what the frame's owner drawing would see while a menu is tracked.
class CFakeMenuHost : public CFrameMenuHost {
public:
    // Stores the menu and the top-level flag instead of preparing anything, so the test can
    // compare them with the menu that was tracked.
    void PrepareMenu(CMenu* pMenu, BYTE bTopLevel) override
    {
        m_pPrepared = pMenu->m_hMenu;
        m_bTopLevel = bTopLevel;
    }
    HMENU m_pPrepared = nullptr;
    // 0xFF cannot be mistaken for the 0 the test expects, so a match shows the call took place.
    BYTE m_bTopLevel = 0xFF;
};

TEST_F(MyToolbarOnFrame, ADropDownButtonIsCheckedWhileItsPreparedMenuIsTracked)
{
    // One pair with a real menu, one with menu id 0, and one for a command with no button.
    m_bar.SetDropDownMenu(ID_PAGE_BACK, IDR_MARKUP_VIEW_MENU);
    m_bar.SetDropDownMenu(ID_FRAME_EXIT, 0);
    m_bar.SetDropDownMenu(nNoString + 1, IDR_MARKUP_VIEW_MENU); // kept, though no button has it
    EXPECT_EQ(m_bar.m_DropCommands.GetSize(), 3);
    const int nIndex = m_bar.CommandToIndex(ID_PAGE_BACK);
    // Giving a command a menu also sets the dropdown style on its button.
    EXPECT_NE(m_bar.GetButtonStyle(nIndex) & TBSTYLE_DROPDOWN, 0u);

    // Nothing here handles the menu's command; it must stay choosable all the same.
    m_pFrame->m_bAutoMenuEnable = FALSE;
    // Run 0 chooses an item and run 1 dismisses the menu; the button must be checked during
    // tracking and unchecked afterwards either way.
    for (int nRun = 0; nRun < 2; ++nRun) {
        SCOPED_TRACE(nRun == 0 ? "chosen" : "cancelled");
        CFakeMenuHost host;
        BOOL bCheckedDuring = FALSE;
        CMenu* pTrackedDuring = nullptr;
        // This callback runs while the menu is open and takes down the button state and the host's
        // tracked menu at that moment.
        script::then([&] {
            bCheckedDuring = m_bar.GetToolBarCtrl().IsButtonChecked(ID_PAGE_BACK);
            pTrackedDuring = host.m_pTrackedMenu;
        });
        if (nRun == 0)
            script::choose_menu_item(ID_COPY_SELECTED_TEXT);
        else
            script::dismiss_menu();
        // TRUE in both runs, whether an item was chosen or the menu was cancelled.
        EXPECT_TRUE(m_bar.ShowDropDownMenu(ID_PAGE_BACK, m_pFrame, &host));
        EXPECT_TRUE(bCheckedDuring);
        ASSERT_NE(pTrackedDuring, nullptr);
        // The menu passed to PrepareMenu is the one tracked, with top-level flag 0, and the host
        // forgets it when tracking ends.
        EXPECT_EQ(host.m_pPrepared, pTrackedDuring->m_hMenu);
        EXPECT_EQ(host.m_bTopLevel, 0);
        EXPECT_EQ(host.m_pTrackedMenu, nullptr);
        EXPECT_FALSE(m_bar.GetToolBarCtrl().IsButtonChecked(ID_PAGE_BACK));
    }

    CFakeMenuHost host;
    EXPECT_FALSE(m_bar.ShowDropDownMenu(nNoString, m_pFrame, &host));     // no pair
    EXPECT_FALSE(m_bar.ShowDropDownMenu(nNoString + 1, m_pFrame, &host)); // no button
    // The answer is queued before the call, since only the case with menu id 0 shows a message
    // box.
    script::answer_message_box(IDOK);
    EXPECT_FALSE(m_bar.ShowDropDownMenu(ID_FRAME_EXIT, m_pFrame, &host)); // no menu
    ASSERT_FALSE(script::message_boxes().empty());
    EXPECT_EQ(script::message_boxes().back().request.text, "no menu id (mytoolbar)");
}

} // namespace

} // namespace my_toolbar_test
} // namespace
