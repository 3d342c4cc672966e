/*
 * Tests the metro bar control: a row of command items that takes over a dialog item of the spy
 * parent and lays out a left group and a right-aligned group. The fixture adds a popup owner
 * window as the application's main window, counting the menu loops entered for it and recording
 * the commands and drop-down notifications it gets. Tests cover colours derived from the
 * background, labels and tips split from command strings, layout, lookups of missing commands,
 * mouse hot, press and release handling, item menus and their guard against reopening, the page
 * bar's notification to the main window, drawing by state, and icons and menus supplied by the
 * main window's current page. Menu tests queue scripted input before running a nested loop or
 * opening a modal menu.
 */
#include "framework/ui/metro_bar_ctrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/base/dpi_scaling.h"
#include "framework/base/x_font.h"
#include "framework/controls/command_image_map.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/main_child_dlg.h"
#include "platform/win32/user/nested_loop.h"
#include "resources/resource.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/ui/fixtures/page_templates.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/resource_handle.h"

namespace {
namespace metro_bar_ctrl_test {
namespace {

using namespace platform::user;

// Commands whose program strings give the cases: a long text with a short name, a text alone.
constexpr UINT kShortNamed = ID_COPY_SELECTED_TEXT; // "Text kopieren\nKopieren"
// A command whose string has no break.
constexpr UINT kPlain = IDS_RUBRICS;                // "Rubriken"
constexpr UINT kOther = IDS_YES;                    // "Ja"
// A command with no string, used for missing items and empty labels.
constexpr UINT kUnknown = 0x8123;
// The dialog item id the bar takes over, unless a test passes another.
constexpr UINT kBarId = 301;
// The bar's place in the parent's client area, 390 by 40; Probe adds its top-left corner to bar
// points.
const CRect kBarRect(0, 20, 390, 60);

/// The main window: counts the menus opened for it and records the notifications it is sent.
class CMenuOwner : public CWnd {
public:
    // Raised on each WM_ENTERMENULOOP, so it counts the menus opened for this window.
    int m_nMenusOpened = 0;
    std::vector<NMTOOLBAR> m_DropDowns;
    std::vector<WPARAM> m_Commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERMENULOOP)
            ++m_nMenusOpened;
        if (message == WM_COMMAND)
            m_Commands.push_back(wParam);
        // Only notifications from IDC_METRO_BAR_ITEMS are kept, copied at once because lParam
        // points at the sender's structure only during the send.
        if (message == WM_NOTIFY && wParam == IDC_METRO_BAR_ITEMS)
            m_DropDowns.push_back(*reinterpret_cast<const NMTOOLBAR*>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class MetroBarCtrlTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        // Makes AfxGetMainWnd return the owner, which the bar's menus use.
        app.m_pMainWnd = &owner;
    }

    void TearDown() override
    {
        // The main window pointer is cleared first, and the bar destroyed before the owner it
        // reports to.
        app.m_pMainWnd = nullptr;
        bar.DestroyWindow();
        owner.DestroyWindow();
        ControlSpyTest::TearDown();
    }

    /// The bar as the dialog item nId of the parent, with the items given.
    void Make(std::initializer_list<UINT> commands, std::initializer_list<UINT> styles = {},
              std::initializer_list<UINT> iconOnly = {}, UINT nId = kBarId)
    {
        // A placeholder dialog item is made at kBarRect, the bar attached to it by id, and then
        // filled.
        AddItem(nId, "", kBarRect);
        ASSERT_TRUE(bar.Attach(nId, &parent));
        SetItems(commands, styles, iconOnly);
    }

    void SetItems(std::initializer_list<UINT> commands, std::initializer_list<UINT> styles = {},
                  std::initializer_list<UINT> iconOnly = {})
    {
        // Styles and icon-only flags are matched to commands by position.
        CUIntArray arCommands, arStyles, arIconOnly;
        for (UINT n : commands)
            arCommands.Add(n);
        for (UINT n : styles)
            arStyles.Add(n);
        for (UINT n : iconOnly)
            arIconOnly.Add(n);
        bar.SetItems(arCommands, arStyles, arIconOnly);
    }

    // The centre of an item's rectangle packed as a mouse lParam in bar client coordinates.
    LPARAM At(int nIndex)
    {
        const CPoint pt = bar.GetItemAt(nIndex).rcItem.CenterPoint();
        return MAKELPARAM(pt.x, pt.y);
    }

    // The wParam of each command the bar posted to the parent.
    std::vector<WPARAM> Posted() const
    {
        std::vector<WPARAM> ids;
        for (const MSG& msg : parent.PeekPostedCommands())
            ids.push_back(msg.wParam);
        return ids;
    }

    CWinApp app {"Metro"};
    CMenuOwner owner;
    CMetroBarCtrl bar;
};

TEST_F(MetroBarCtrlTest, BackColourGivesTheColoursAndTheIconStrip)
{
    const COLORREF crSavedLine = ThemeColors[THEME_COLOR_FRAME_LINE];
    // Gives the light case a known separator colour; restored at the end.
    ThemeColors[THEME_COLOR_FRAME_LINE] = RGB(200, 100, 10);
    struct Case {
        const char* name;
        COLORREF back, text, gray, hot, separator, frame;
        UINT strip;
    };
    // Worked for the dark case 0x20,0x30,0x50: grey adds 0x46, hot and separator add 0x32, frame
    // subtracts 10. The mid case adds 70 and 50 and subtracts 10; the light case subtracts 50,
    // takes the frame line as separator and that minus 20 as frame, 10 going to 0. Black clamps 5
    // and 0 minus 10 to 0.
    const Case cases[] = {
        {"dark (luminance 46)", RGB(0x20, 0x30, 0x50), RGB(255, 255, 255), RGB(0x66, 0x76, 0x96),
         RGB(0x52, 0x62, 0x82), RGB(0x52, 0x62, 0x82), RGB(0x16, 0x26, 0x46), IDB_COMPOSITE_COLORED},
        {"mid (180)", RGB(180, 180, 180), RGB(0x14, 0x14, 0x14), RGB(250, 250, 250), RGB(230, 230, 230),
         RGB(230, 230, 230), RGB(170, 170, 170), IDB_COMPOSITE_COLORED},
        {"light (240)", RGB(240, 240, 240), RGB(0x14, 0x14, 0x14), RGB(0xBE, 0xBE, 0xBE), RGB(190, 190, 190),
         RGB(200, 100, 10), RGB(180, 80, 0), IDB_COMPOSITE_PLAIN},
        {"black: the frame stops at 0", RGB(5, 0, 20), RGB(255, 255, 255), RGB(75, 70, 90), RGB(55, 50, 70),
         RGB(55, 50, 70), RGB(0, 0, 10), IDB_COMPOSITE_COLORED},
    };
    Make({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.SetBackColor(c.back);
        EXPECT_EQ(bar.m_crBack, c.back);
        EXPECT_EQ(bar.m_crText, c.text);
        EXPECT_EQ(bar.m_crGrayText, c.gray);
        EXPECT_EQ(bar.m_crHot, c.hot);
        EXPECT_EQ(bar.m_crSeparator, c.separator);
        EXPECT_EQ(bar.m_crFrame, c.frame);
        // The rebuilt list shows the strip chosen for the background.
        CImageList expected;
        // Loads the expected strip on its own, with the same background and height, so the bar's
        // rebuilt list can be compared with it.
        ASSERT_TRUE(LoadThemedImageList(&expected, c.strip, c.back, bar.m_nIconHeight));
        ASSERT_EQ(bar.m_ImageList.GetImageCount(), expected.GetImageCount());
        // Both canvases start in the background colour, so transparent parts of the icons compare
        // equal.
        MemoryCanvas shown(bar.m_nIconWidth, bar.m_nIconHeight, c.back);
        MemoryCanvas wanted(bar.m_nIconWidth, bar.m_nIconHeight, c.back);
        const int nImage = 5;
        bar.m_ImageList.Draw(CDC::FromHandle(shown.dc()), nImage, CPoint(0, 0), ILD_NORMAL);
        expected.Draw(CDC::FromHandle(wanted.dc()), nImage, CPoint(0, 0), ILD_NORMAL);
        int nDiffering = 0;
        for (int y = 0; y < bar.m_nIconHeight; ++y)
            for (int x = 0; x < bar.m_nIconWidth; ++x)
                nDiffering += GetPixel(shown.dc(), x, y) != GetPixel(wanted.dc(), x, y);
        EXPECT_EQ(nDiffering, 0);
    }
    ThemeColors[THEME_COLOR_FRAME_LINE] = crSavedLine;
}

TEST_F(MetroBarCtrlTest, LabelsAndTipsSplitTheCommandString)
{
    struct Case {
        const char* name;
        UINT command;
        UINT iconOnly;
        const char* label;
        const char* tip; ///< null: no tool
    };
    const Case cases[] = {
        {"short name after the break", kShortNamed, 0, "Kopieren", "Text kopieren"},
        {"no break", kPlain, 0, "Rubriken", "Rubriken"},
        {"icon only: the short name as tip", kShortNamed, 1, "", "Kopieren"},
        {"icon only without a break: no tip", kPlain, 1, "", nullptr},
        {"no string", kUnknown, 0, "", nullptr},
    };
    Make({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // kOther goes first with its icon-only flag set, so it adds no tool and the count covers
        // item 1 alone.
        SetItems({kOther, c.command}, {}, {1, c.iconOnly});
        EXPECT_STREQ(bar.GetItemAt(1).strLabel, c.label);
        ASSERT_EQ(bar.m_ToolTip.GetToolCount(), c.tip != nullptr ? 1 : 0) << "icon-only \"Ja\" has no tip";
        if (c.tip != nullptr) {
            CString strTip;
            // The tool id is the item index, 1 here.
            bar.m_ToolTip.GetText(strTip, &bar, 1);
            EXPECT_STREQ(strTip, c.tip);
        }
    }
}

TEST_F(MetroBarCtrlTest, RightGroupEndsAtTheRightEdgeWhateverTheLeftItems)
{
    // Gives kOther an icon for the width check; cleared at the end.
    SetCommandImage(kOther, 3);
    // Items 2 and 3 are right-aligned, item 3 with a drop arrow; item 1 is a separator and item 4
    // stays in the left group.
    Make({kShortNamed, 0, kPlain, kOther, kUnknown},
         {0, 0, PAGE_ITEM_ALIGN_RIGHT, PAGE_ITEM_ALIGN_RIGHT | PAGE_ITEM_DROP_ARROW});
    CRect rcClient;
    bar.GetClientRect(&rcClient);
    const int nHeight = bar.GetPreferredSize().cy;

    // Left items side by side from 0; the separator is a character wide.
    TEXTMETRIC tm {};
    // The average character width of the bar's font gives the separator's width.
    GetFontTextMetrics(tm, bar.m_nFontSize, GetDialogFontName());
    EXPECT_EQ(bar.GetItemAt(0).rcItem.left, 0);
    EXPECT_EQ(bar.GetItemAt(1).rcItem.left, bar.GetItemAt(0).rcItem.right);
    EXPECT_EQ(bar.GetItemAt(1).nWidth, tm.tmAveCharWidth);
    EXPECT_EQ(bar.GetItemAt(4).rcItem.left, bar.GetItemAt(1).rcItem.right);
    // The layout size covers the left group only: its right edge and the preferred height.
    EXPECT_EQ(bar.m_szLayout, CSize(bar.GetItemAt(4).rcItem.right, nHeight));

    // An icon adds its cell and the gap; the arrow its room.
    const int nMargins = 2 * (bar.m_nInsetX + bar.m_nPadX);
    CWindowDC screen(nullptr);
    CXFont font;
    font.CreateUiFont(bar.m_nFontSize, GetDialogFontName(), &screen);
    CFont* pOld = screen.SelectObject(&font);
    // Worked: the width of the text, plus the icon and its gap, plus both margins, plus 20 scaled
    // pixels of arrow room.
    EXPECT_EQ(bar.GetItemAt(3).nWidth,
              screen.GetTextExtent("Ja").cx + bar.m_nIconWidth + bar.m_nIconGap + nMargins + ScaleForDpi(20));
    screen.SelectObject(pOld);
    EXPECT_EQ(bar.GetItemAt(4).nWidth, nMargins) << "no label, no icon";

    // The rectangles of the two right-aligned items, compared before and after the left group
    // widens.
    auto rightGroup = [&] { return std::vector<CRect> {bar.GetItemAt(2).rcItem, bar.GetItemAt(3).rcItem}; };
    const std::vector<CRect> before = rightGroup();
    EXPECT_EQ(before[1].right, rcClient.right);
    EXPECT_EQ(before[0].right, before[1].left) << "in their given order";
    EXPECT_EQ(before[0].top, 0);
    EXPECT_EQ(before[0].bottom, nHeight);

    const int nOldWidth = bar.GetItemAt(0).nWidth;
    // Widening the first left item leaves the right group where it was, anchored to the client's
    // right edge.
    bar.SetItemText(kShortNamed, "Ein viel laengerer Text als vorher");
    EXPECT_GT(bar.GetItemAt(0).nWidth, nOldWidth);
    EXPECT_EQ(rightGroup(), before);
    SetCommandImage(kOther, -1);
}

TEST_F(MetroBarCtrlTest, LookupsOfMissingCommandsChangeOnlyAFreshSpare)
{
    Make({kShortNamed});
    bar.SetItemMenu(kUnknown, IDR_MARKUP_VIEW_MENU);
    bar.EnableItem(kUnknown, FALSE);
    bar.CheckItem(kUnknown, TRUE);
    bar.SetItemText(kUnknown, "Geist");
    // The calls above on a missing command left no trace: another missing lookup returns the spare
    // in its default state.
    const MetroItem& spare = bar.GetItem(kUnknown + 1);
    EXPECT_EQ(spare.nMenu, 0u);
    EXPECT_TRUE(spare.bEnabled);
    EXPECT_FALSE(spare.bChecked);
    EXPECT_TRUE(spare.strLabel.IsEmpty());
    // An index past the last item yields the same spare object, with no image.
    EXPECT_EQ(&bar.GetItemAt(7), &spare);
    EXPECT_EQ(bar.GetItemAt(7).nImage, -1);

    bool bThrown = false;
    try {
        // A null text is refused with CInvalidArgException; MFC exceptions are thrown by pointer
        // and freed with Delete.
        bar.SetItemText(kShortNamed, nullptr);
    } catch (CInvalidArgException* e) {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
}

TEST_F(MetroBarCtrlTest, OnlyAPressAndReleaseOnTheSameItemPosts)
{
    Make({kShortNamed, kPlain, 0, kOther});
    // The disabled item 3 gives the case where a press does nothing.
    bar.EnableItem(kOther, FALSE);

    // Hovering makes item 0 hot and takes the mouse capture.
    bar.SendMessage(WM_MOUSEMOVE, 0, At(0));
    EXPECT_EQ(bar.m_nHotItem, 0);
    EXPECT_EQ(::GetCapture(), bar.m_hWnd) << "hover takes the capture with no button down";
    // Moving to the separator clears the hot item and releases the capture.
    bar.SendMessage(WM_MOUSEMOVE, 0, At(2));
    EXPECT_EQ(bar.m_nHotItem, -1) << "a separator is never hot";
    EXPECT_NE(::GetCapture(), bar.m_hWnd);

    struct Case {
        int press;
        int release;
        std::vector<WPARAM> posted;
    };
    // Only a press and release on the same enabled item posts its command; a release elsewhere,
    // even on a separator, posts nothing.
    const Case cases[] = {
        {0, 0, {kShortNamed}},
        {0, 1, {}},
        {1, 2, {}},
        {3, 3, {}}, // disabled: never pressed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press << " -> " << c.release);
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(c.press));
        // The disabled item never becomes pressed, so its press leaves -1.
        EXPECT_EQ(bar.m_nPressedItem, c.press == 3 ? -1 : c.press);
        bar.SendMessage(WM_LBUTTONUP, 0, At(c.release));
        EXPECT_EQ(bar.m_nPressedItem, -1);
        EXPECT_EQ(Posted(), c.posted);
    }
    // Dispatches what is queued, so any WM_COMMAND from a click would have reached the parent by
    // now.
    Pump();
    EXPECT_TRUE(parent.m_Commands.empty()) << "no button click reaches the parent";
}

TEST_F(MetroBarCtrlTest, TheClickThatClosesAMenuOverItsItemDoesNotReopenIt)
{
    Make({kPlain, kShortNamed});
    bar.SetItemMenu(kShortNamed, IDR_MARKUP_VIEW_MENU);
    const POINT ptItem = bar.GetItemAt(1).rcItem.CenterPoint();
    bool bDone = false;
    // The first click opens the menu; the second, over the same item while the menu is open, only
    // closes it; the third opens it again.
    script::click(bar.m_hWnd, ptItem);
    script::then([&] {
        EXPECT_EQ(owner.m_nMenusOpened, 1);
        EXPECT_TRUE(bar.GetItem(kShortNamed).bChecked) << "checked while its menu is open";
    });
    script::click(bar.m_hWnd, ptItem);
    script::then([&] {
        EXPECT_EQ(owner.m_nMenusOpened, 1);
        EXPECT_EQ(bar.m_nMenuCommand, 0u) << "the release ends the guard";
        EXPECT_FALSE(bar.GetItem(kShortNamed).bChecked);
    });
    script::click(bar.m_hWnd, ptItem);
    script::then([&] { EXPECT_EQ(owner.m_nMenusOpened, 2); });
    script::choose_menu_item(ID_COPY_SELECTED_TEXT);
    script::then([&] { bDone = true; });
    // Runs the queued input in a nested loop until the last step sets bDone.
    ASSERT_TRUE(run_nested_loop([&] { return bDone; }, "metro bar menu"));
    Pump();
    EXPECT_EQ(owner.m_Commands, std::vector<WPARAM> {ID_COPY_SELECTED_TEXT});
    // No menu remains active after the chosen item closes it.
    EXPECT_EQ(g_ActiveMetroMenu, nullptr);
    // The bar's id is not IDC_METRO_BAR_ITEMS, so it opened its menus itself.
    EXPECT_TRUE(owner.m_DropDowns.empty()) << "only the page bar asks the main window";
}

TEST_F(MetroBarCtrlTest, AMenuClosedWithoutAClickLeavesTheNextClickOpeningIt)
{
    Make({kPlain, kShortNamed});
    bar.SetItemMenu(kShortNamed, IDR_MARKUP_VIEW_MENU);
    const POINT ptItem = bar.GetItemAt(1).rcItem.CenterPoint();
    // The pointer stays on the item all along: only how the menu closes differs.
    struct Case {
        const char* what;
        std::function<void()> close;
    };
    // Each way of closing must leave the guard clear so that the next click over the item reopens
    // the menu.
    const Case cases[] = {
        {"Esc", [] { script::press_key(VK_ESCAPE); }},
        {"an item chosen", [] { script::choose_menu_item(ID_COPY_SELECTED_TEXT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int nOpened = owner.m_nMenusOpened;
        script::click(bar.m_hWnd, ptItem);
        c.close();
        script::then([&] { EXPECT_EQ(bar.m_nMenuCommand, 0u); });
        script::click(bar.m_hWnd, ptItem);
        // Two more menus than before: the one closed and the one reopened.
        script::then([&] { EXPECT_EQ(owner.m_nMenusOpened, nOpened + 2) << "the next click opens the menu again"; });
        // Closes the reopened menu so the script can run to its end.
        script::press_key(VK_ESCAPE);
        ASSERT_TRUE(script::run_to_end());
        Pump();
        EXPECT_FALSE(bar.GetItem(kShortNamed).bChecked);
    }
}

TEST_F(MetroBarCtrlTest, RightGroupMenuOpensRightAlignedUnderTheItem)
{
    Make({kPlain, kShortNamed}, {0, PAGE_ITEM_ALIGN_RIGHT});
    bar.SetItemMenu(kShortNamed, IDR_MARKUP_VIEW_MENU);
    bar.SetItemMenu(kPlain, IDR_MARKUP_VIEW_MENU);
    struct Case {
        UINT command;
        bool right;
    };
    // kShortNamed is right-aligned and kPlain is not.
    for (const Case& c : {Case {kShortNamed, true}, Case {kPlain, false}}) {
        SCOPED_TRACE(c.command);
        RECT rcMenu {};
        // The steps are queued before ShowItemMenu, which runs the menu's loop; the rectangle is
        // read while the menu is open, then the menu is dismissed.
        script::then([&] { ::GetWindowRect(menu_level_window(tracked_menu()), &rcMenu); });
        script::dismiss_menu();
        bar.ShowItemMenu(c.command, &owner);
        CRect rcItem = bar.GetItem(c.command).rcItem;
        bar.ClientToScreen(&rcItem);
        // In screen coordinates the menu shares the item's right or left edge and starts at its
        // bottom.
        EXPECT_EQ(c.right ? rcMenu.right : rcMenu.left, c.right ? rcItem.right : rcItem.left);
        EXPECT_EQ(rcMenu.top, rcItem.bottom);
    }
}

TEST_F(MetroBarCtrlTest, PageBarSendsTheDropDownToTheMainWindow)
{
    // Given the id IDC_METRO_BAR_ITEMS, the bar acts as the page bar.
    Make({kPlain, kShortNamed}, {}, {}, IDC_METRO_BAR_ITEMS);
    bar.SetItemMenu(kShortNamed, IDR_MARKUP_VIEW_MENU);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(1));
    ASSERT_EQ(owner.m_DropDowns.size(), 1u) << "sent: it arrived before the click returned";
    const NMTOOLBAR& notify = owner.m_DropDowns[0];
    EXPECT_EQ(notify.hdr.hwndFrom, bar.m_hWnd);
    EXPECT_EQ(notify.hdr.idFrom, static_cast<UINT_PTR>(IDC_METRO_BAR_ITEMS));
    EXPECT_EQ(notify.hdr.code, TBN_DROPDOWN);
    // The notification carries the command in iItem.
    EXPECT_EQ(notify.iItem, static_cast<int>(kShortNamed));
    EXPECT_EQ(owner.m_nMenusOpened, 0) << "the main window opens the menu, not the bar";
    EXPECT_EQ(bar.m_nPressedItem, -1);
}

TEST_F(MetroBarCtrlTest, HotCheckedAndDisabledItemsAreDrawnInTheirColours)
{
    const int nSavedGradient = ThemeMetrics[THEME_METRIC_METRO_BAR_GRADIENT];
    // Without the gradient the fill is flat, so a single pixel shows an item's colour.
    ThemeMetrics[THEME_METRIC_METRO_BAR_GRADIENT] = 0;
    SetCommandImage(kShortNamed, 10);
    SetCommandImage(kPlain, 20);
    // The dark background gives white labels and known hot and grey colours.
    bar.SetBackColor(RGB(0x20, 0x30, 0x50));
    Make({kShortNamed, kPlain});
    const MetroItem& item = bar.GetItemAt(0);
    // A point of the fill left of the label, clear of frames and corners.
    const CPoint ptFill(item.rcItem.left + bar.m_nInsetX + 3, item.rcItem.CenterPoint().y);
    // Converts the bar point to the parent's client coordinates for Probe.
    auto probe = [&] { return Probe(kBarRect.left + ptFill.x, kBarRect.top + ptFill.y); };
    EXPECT_EQ(probe(), bar.m_crBack);

    bar.SendMessage(WM_MOUSEMOVE, 0, At(0));
    EXPECT_EQ(probe(), bar.m_crHot) << "hot";
    // A point outside the bar clears the hot item.
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-5, -5));
    EXPECT_EQ(probe(), bar.m_crBack);

    // Checked looks exactly like pressed, and differs from hot by its sunken frame.
    auto drawn = [&](int nHot, int nPressed, BOOL bChecked) {
        bar.m_nHotItem = nHot;
        bar.m_nPressedItem = nPressed;
        bar.GetItemAt(0).bChecked = bChecked;
        return DrawnCanvas(bar, 0);
    };
    const auto pressed = drawn(-1, 0, FALSE);
    const auto checked = drawn(-1, -1, TRUE);
    const auto hot = drawn(0, -1, FALSE);
    // Returns the bar to the state the later checks assume.
    bar.m_nHotItem = -1;
    CRect rcClient;
    bar.GetClientRect(&rcClient);
    int nDifferFromPressed = 0;
    int nDifferFromHot = 0;
    for (int y = 0; y < rcClient.bottom; ++y) {
        for (int x = 0; x < rcClient.right; ++x) {
            nDifferFromPressed += GetPixel(checked->dc(), x, y) != GetPixel(pressed->dc(), x, y);
            nDifferFromHot += GetPixel(checked->dc(), x, y) != GetPixel(hot->dc(), x, y);
        }
    }
    EXPECT_EQ(nDifferFromPressed, 0);
    EXPECT_GT(nDifferFromHot, 0);
    EXPECT_EQ(GetPixel(checked->dc(), ptFill.x, ptFill.y), bar.m_crHot);
    // Draws a checked and a hot item together and saves the parent as an image for inspection.
    bar.GetItemAt(0).bChecked = TRUE;
    bar.m_nHotItem = 1;
    bar.Invalidate();
    EXPECT_TRUE(RenderToPng(parent.m_hWnd, test_support::artifact_path("metro-bar-states.png").c_str()));
    bar.m_nHotItem = -1;

    // Labels: white on the dark bar, grey when disabled.
    CRect rcLabel(bar.GetItemAt(1).rcItem);
    // The label starts after the inset, the padding, the icon and the gap.
    rcLabel.left += bar.m_nInsetX + bar.m_nPadX + bar.m_nIconWidth + bar.m_nIconGap;
    EXPECT_GT(CountDrawnColor(bar, 0, rcLabel, RGB(255, 255, 255)), 0);
    bar.EnableItem(kPlain, FALSE);
    EXPECT_GT(CountDrawnColor(bar, 0, rcLabel, bar.m_crGrayText), 0);
    EXPECT_EQ(CountDrawnColor(bar, 0, rcLabel, RGB(255, 255, 255)), 0);

    // The gradient runs from the colour lightened by a tenth at the top to the colour itself.
    ThemeMetrics[THEME_METRIC_METRO_BAR_GRADIENT] = 1;
    const auto gradient = DrawnCanvas(bar, 0);
    EXPECT_EQ(GetPixel(gradient->dc(), rcClient.right - 1, 0), RGB(0x23, 0x34, 0x58));
    EXPECT_EQ(GetPixel(gradient->dc(), rcClient.right - 1, rcClient.bottom - 1), bar.m_crBack);
    ThemeMetrics[THEME_METRIC_METRO_BAR_GRADIENT] = nSavedGradient;
    SetCommandImage(kShortNamed, -1);
    SetCommandImage(kPlain, -1);
}

/// A page that draws the icons of its items and shows its own menus, recording the calls.
class CHookPage : public CMainChildDlg {
public:
    // Records each icon drawing and menu request; returning FALSE from DrawMetroItem leaves the
    // bar to draw the map's image.
    CHookPage() : CMainChildDlg(IDD_PAGE_EMPTY) {}

    struct Drawn {
        CRect rcIcon;
        COLORREF crFill;
        UINT nCommand;
    };
    std::vector<Drawn> m_Drawn;
    std::vector<CPoint> m_MenuPoints;
    BOOL m_bDraws = TRUE;

    BOOL DrawMetroItem(CDC* pDC, const CRect& rcIcon, COLORREF crFill, MetroItem* pItem) override
    {
        m_Drawn.push_back({rcIcon, crFill, pItem->nCommand});
        if (m_bDraws)
            pDC->FillSolidRect(&rcIcon, RGB(250, 0, 250));
        return m_bDraws;
    }
    void ShowMetroItemMenu(int x, int y, CWnd* pOwner, MetroItem* pItem) override
    {
        EXPECT_EQ(pOwner, AfxGetMainWnd());
        // The bar checks the item before handing its menu to the page.
        EXPECT_TRUE(pItem->bChecked) << "checked while its menu shows";
        m_MenuPoints.emplace_back(x, y);
    }
};

TEST_F(MetroBarCtrlTest, TheMainWindowsCurrentPageDrawsIconsAndShowsItsMenus)
{
    // The main window as the frame makes it: an MDI frame whose active child hosts the page.
    auto* pMain = new CMDIFrameWnd;
    // The bar reaches the current page through the main window, an MDI frame whose maximised child
    // holds the page.
    ASSERT_TRUE(pMain->Create(nullptr, "Haupt", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
    auto* pChild = new CMDIChildWnd;
    ASSERT_TRUE(pChild->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_MAXIMIZE, CFrameWnd::rectDefault, pMain));
    CHookPage page;
    // The page's template sits in the page_templates module, so that handle is used for Create
    // alone.
    HINSTANCE hSaved = test_support::resource_handle_to_restore();
    AfxSetResourceHandle(::GetModuleHandleA("page_templates"));
    ASSERT_TRUE(page.Create(page.m_TemplateId, pChild));
    AfxSetResourceHandle(hSaved);
    app.m_pMainWnd = pMain;

    // Only kPlain has a map image, so the fallback can be checked on item 1.
    SetCommandImage(kPlain, 4);
    Make({kShortNamed, kPlain}, {PAGE_ITEM_PAGE_DRAWN, PAGE_ITEM_PAGE_DRAWN | PAGE_ITEM_ALIGN_RIGHT});
    // Both items get their menus from the page rather than from a resource.
    bar.SetItemMenu(kShortNamed, METRO_MENU_FROM_PAGE);
    bar.SetItemMenu(kPlain, METRO_MENU_FROM_PAGE);

    const MetroItem& item = bar.GetItemAt(0);
    // The icon is centred vertically in the item but never placed above its top.
    const int nTop = std::max(item.rcItem.top + (item.rcItem.Height() - bar.m_nIconHeight) / 2,
                              static_cast<LONG>(item.rcItem.top));
    const CRect rcIcon(CPoint(item.rcItem.left + bar.m_nInsetX + bar.m_nPadX, nTop),
                       CSize(bar.m_nIconWidth, bar.m_nIconHeight));
    EXPECT_EQ(item.nImage, -1) << "the page draws an icon where the map has none";
    auto canvas = DrawnCanvas(bar, 0);
    // Both page-drawn items were offered to the page.
    ASSERT_EQ(page.m_Drawn.size(), 2u);
    EXPECT_EQ(page.m_Drawn[0].nCommand, kShortNamed);
    EXPECT_EQ(page.m_Drawn[0].rcIcon, rcIcon);
    EXPECT_EQ(page.m_Drawn[0].crFill, bar.m_crBack);
    EXPECT_EQ(GetPixel(canvas->dc(), rcIcon.left + 1, rcIcon.top + 1), RGB(250, 0, 250));

    // A page that declines gets the map's image drawn instead.
    page.m_bDraws = FALSE;
    const CRect rcOther = page.m_Drawn[1].rcIcon;
    canvas = DrawnCanvas(bar, 0);
    MemoryCanvas image(bar.m_nIconWidth, bar.m_nIconHeight, bar.m_crBack);
    bar.m_ImageList.Draw(CDC::FromHandle(image.dc()), 4, CPoint(0, 0), ILD_NORMAL);
    int nDiffering = 0;
    for (int y = 0; y < bar.m_nIconHeight; ++y)
        for (int x = 0; x < bar.m_nIconWidth; ++x)
            nDiffering += GetPixel(canvas->dc(), rcOther.left + x, rcOther.top + y) != GetPixel(image.dc(), x, y);
    EXPECT_EQ(nDiffering, 0);

    // The page's own menus open where the bar's would: left- or right-aligned under the item.
    for (int i : {0, 1}) {
        CRect rc = bar.GetItemAt(i).rcItem;
        bar.ClientToScreen(&rc);
        bar.ShowItemMenu(bar.GetItemAt(i).nCommand, pMain);
        ASSERT_EQ(page.m_MenuPoints.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(page.m_MenuPoints[i], i == 0 ? CPoint(rc.left, rc.bottom) : CPoint(rc.right, rc.bottom));
        EXPECT_FALSE(bar.GetItemAt(i).bChecked);
    }
    // The owner becomes the main window again before the page and the frame are destroyed.
    app.m_pMainWnd = &owner;
    page.DestroyWindow();
    pMain->DestroyWindow();
    SetCommandImage(kPlain, -1);
}

} // namespace

} // namespace metro_bar_ctrl_test
} // namespace
