/*
 * Checks CGroupCtrl2, a panel that loads groups of entries from a menu resource. The fixture adds
 * an item to the spy parent and subclasses it as the panel. Between SetUp and TearDown the
 * resource handle stays on the left_bar_menus module. IndexOf finds an entry by command, At turns
 * its centre into a mouse lParam, and Posted lists the wParams of the commands posted to the
 * parent. The cases cover loading and height, drawn colours, hot tracking, clicks with command UI
 * updates, CGroupBtCmdUI, and the font shrink of texts that do not fit.
 */
#include "framework/ui/group_ctrl2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "framework/base/dpi_scaling.h"
#include "framework/base/x_font.h"
#include "framework/controls/command_image_map.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/tint_palette.h"
#include "framework/ui/group_bt_cmd_ui.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/ui/fixtures/left_bar_menus.h"
#include "tests/support/artifact_path.h"
#include "tests/support/resource_handle.h"

namespace {
namespace group_ctrl2_test {
namespace {

constexpr UINT kPanelId = 303;
const CRect kPanelRect(10, 0, 190, 290);

/// Disables the red entry; the others have no handler.
class CGroupTarget : public CCmdTarget {
public:
    // The map binds this handler to ID_TEST_GROUP_RED only, so every other entry has no update
    // handler.
    afx_msg void OnUpdateDisable(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGroupTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(ID_TEST_GROUP_RED, &CGroupTarget::OnUpdateDisable)
END_MESSAGE_MAP()

class GroupCtrl2Test : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        m_hSavedResources = test_support::resource_handle_to_restore();
        // The handle is switched before the panel exists so that later LoadGroups calls find their
        // menus; TearDown puts the saved one back before the base tears down.
        AfxSetResourceHandle(::GetModuleHandleA("left_bar_menus"));
        AddItem(kPanelId, "", kPanelRect);
        ASSERT_TRUE(panel.SubclassDlgItem(kPanelId, &parent));
    }

    void TearDown() override
    {
        AfxSetResourceHandle(m_hSavedResources);
        ControlSpyTest::TearDown();
    }

    /// The entry of a command.
    int IndexOf(UINT nCommand) const
    {
        // A linear search that gives -1 when no entry has the command; At does not check for -1,
        // so its command must be loaded.
        for (int i = 0; i < panel.GetItemCount(); ++i) {
            if (panel.GetItem(i)->nCommand == nCommand)
                return i;
        }
        return -1;
    }

    LPARAM At(UINT nCommand) const
    {
        const CPoint pt = panel.GetItem(IndexOf(nCommand))->rcItem.CenterPoint();
        return MAKELPARAM(pt.x, pt.y);
    }

    std::vector<WPARAM> Posted() const
    {
        std::vector<WPARAM> ids;
        for (const MSG& msg : parent.PeekPostedCommands())
            ids.push_back(msg.wParam);
        return ids;
    }

    CGroupCtrl2 panel;
    HINSTANCE m_hSavedResources = nullptr;
};

TEST_F(GroupCtrl2Test, EightSubMenusGiveSevenColoursAndTheLastTwice)
{
    // The first command gets image 12 so that the load can pick it up; the final statement sets it
    // back to -1 so that later cases see no image.
    SetCommandImage(ID_TEST_GROUP_FIRST, 12);
    panel.LoadGroups(IDR_TEST_EIGHT_GROUPS, nullptr);
    struct Row {
        const char* text;
        UINT command;
        int color;
    };
    // Headers have no command and colour -1. Entries in the first seven groups take colours 1 to
    // 7, and both entries of the eighth reuse 7. Eight headers and ten entries make 18 items.
    const Row rows[] = {
        {"Erste Gruppe", 0, -1}, {"Anfangen", ID_TEST_GROUP_FIRST, 1}, {"<red>Warnung", ID_TEST_GROUP_RED, 1},
        {"Zweite Gruppe", 0, -1}, {"<b><green>Fertig", ID_TEST_GROUP_BOLD_GREEN, 2},
        {"Dritte", 0, -1}, {"Drei", ID_TEST_GROUP_3, 3}, {"Vierte", 0, -1}, {"Vier", ID_TEST_GROUP_4, 4},
        {"Fuenfte", 0, -1}, {"Fuenf", ID_TEST_GROUP_5, 5}, {"Sechste", 0, -1}, {"Sechs", ID_TEST_GROUP_6, 6},
        {"Siebte", 0, -1}, {"Sieben", ID_TEST_GROUP_7, 7}, {"Achte", 0, -1}, {"Acht", ID_TEST_GROUP_8A, 7},
        {"Noch acht", ID_TEST_GROUP_8B, 7},
    };
    ASSERT_EQ(panel.GetItemCount(), static_cast<int>(std::size(rows))) << "no separator, no nested entry";
    for (int i = 0; i < panel.GetItemCount(); ++i) {
        SCOPED_TRACE(rows[i].text);
        const GroupItem& item = *panel.GetItem(i);
        EXPECT_STREQ(item.strText, rows[i].text);
        EXPECT_EQ(item.nCommand, rows[i].command);
        EXPECT_EQ(item.nColor, rows[i].color);
    }
    EXPECT_EQ(panel.GetItem(1)->nImage, 12) << "from the command-image map";
    EXPECT_EQ(panel.GetItem(2)->nImage, -1);

    // The panel takes its content's height where it stands.
    const int nContent = 2 + 8 * panel.m_nHeaderHeight + 10 * ScaleForDpi(28) + 5;
    EXPECT_EQ(panel.GetContentHeight(), nContent);
    CRect rc;
    panel.GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    // The panel keeps its left, top and width and takes the content height.
    EXPECT_EQ(rc, CRect(kPanelRect.TopLeft(), CSize(kPanelRect.Width(), nContent)));

    // A menu id that the module does not hold leaves no items.
    panel.LoadGroups(0x7FFF, nullptr);
    EXPECT_EQ(panel.GetItemCount(), 0);
    panel.GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), 7) << "a missing menu leaves an empty panel";
    SetCommandImage(ID_TEST_GROUP_FIRST, -1);
}

TEST_F(GroupCtrl2Test, EntriesDrawTheirMarkersAndGroupColours)
{
    panel.LoadGroups(IDR_TEST_EIGHT_GROUPS, nullptr);
    panel.SetWindowPos(nullptr, 0, 0, kPanelRect.Width(), 600, SWP_NOMOVE | SWP_NOZORDER);
    auto textArea = [&](UINT nCommand) {
        CRect rc = panel.GetItem(IndexOf(nCommand))->rcItem;
        // The text begins 33 scaled pixels right of the entry's left edge.
        rc.left += ScaleForDpi(33);
        return rc;
    };
    const COLORREF kRed = RGB(0xCD, 0x0A, 0x00);
    const COLORREF kGreen = RGB(0x00, 0x64, 0x00);
    EXPECT_GT(CountDrawnColor(panel, 0, textArea(ID_TEST_GROUP_RED), kRed), 0);
    // The red entry draws no pixel in the panel's normal text colour.
    EXPECT_EQ(CountDrawnColor(panel, 0, textArea(ID_TEST_GROUP_RED), panel.m_crText), 0);
    EXPECT_GT(CountDrawnColor(panel, 0, textArea(ID_TEST_GROUP_BOLD_GREEN), kGreen), 0);
    EXPECT_GT(CountDrawnColor(panel, 0, textArea(ID_TEST_GROUP_FIRST), panel.m_crText), 0);

    // Each entry is filled with its group's light shade; the box frames it in the strong one.
    const auto canvas = DrawnCanvas(panel, 0);
    for (UINT nCommand : {ID_TEST_GROUP_FIRST, ID_TEST_GROUP_5, ID_TEST_GROUP_8B}) {
        const GroupItem& item = *panel.GetItem(IndexOf(nCommand));
        SCOPED_TRACE(item.strText);
        EXPECT_EQ(GetPixel(canvas->dc(), item.rcItem.left + 2, item.rcItem.CenterPoint().y),
                  GetPaletteColor(item.nColor));
        // For Fuenf, colour 5, the fill is palette 5 and the column at x 0 is palette 21.
        EXPECT_EQ(GetPixel(canvas->dc(), 0, item.rcItem.CenterPoint().y), GetPaletteColor(16 + item.nColor));
    }
    // Saves a picture of the parent as a test artifact.
    EXPECT_TRUE(RenderToPng(parent.m_hWnd, test_support::artifact_path("left-bar-groups.png").c_str()));
}

TEST_F(GroupCtrl2Test, ClicksPostEnabledCommandsOnly)
{
    panel.LoadGroups(IDR_TEST_EIGHT_GROUPS, nullptr);
    CGroupTarget target;
    panel.UpdateCommandUI(&target);
    EXPECT_FALSE(panel.GetItem(IndexOf(ID_TEST_GROUP_RED))->bEnabled);
    EXPECT_TRUE(panel.GetItem(IndexOf(ID_TEST_GROUP_FIRST))->bEnabled) << "no handler: the state stays";

    panel.SendMessage(WM_MOUSEMOVE, 0, At(ID_TEST_GROUP_3));
    EXPECT_EQ(panel.m_nHotItem, IndexOf(ID_TEST_GROUP_3));
    const GroupItem& hot = *panel.GetItem(panel.m_nHotItem);
    // Probe reads the parent, so the panel's offset in it is added; the hot entry Drei takes the
    // middle shade of its colour 3.
    EXPECT_EQ(Probe(kPanelRect.left + hot.rcItem.left + 2, kPanelRect.top + hot.rcItem.CenterPoint().y),
              GetMidPaletteColor(3));

    const CPoint ptHeader = panel.GetItem(0)->rcItem.CenterPoint();
    struct Case {
        const char* name;
        LPARAM at;
        std::vector<WPARAM> posted;
    };
    // Clicks on a header or on the disabled entry post nothing; only the enabled entry posts its
    // command.
    const Case cases[] = {
        {"enabled entry", At(ID_TEST_GROUP_6), {ID_TEST_GROUP_6}},
        {"disabled entry", At(ID_TEST_GROUP_RED), {}},
        {"header", MAKELPARAM(ptHeader.x, ptHeader.y), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, c.at);
        EXPECT_EQ(Posted(), c.posted);
    }

    // Without the idle update the states stay as they are.
    panel.m_bUpdateUI = FALSE;
    panel.GetItem(IndexOf(ID_TEST_GROUP_RED))->bEnabled = TRUE;
    panel.UpdateCommandUI(&target);
    EXPECT_TRUE(panel.GetItem(IndexOf(ID_TEST_GROUP_RED))->bEnabled);
}

TEST_F(GroupCtrl2Test, UpdateObjectChangesOnlyARealEntry)
{
    panel.LoadGroups(IDR_TEST_EIGHT_GROUPS, nullptr);
    struct Case {
        int item;
        BOOL enable;
        BOOL changed;
    };
    // Enabling an entry that is already enabled reports no change, and disabling it does; -1 and
    // 99 lie outside the 18 items, so nothing changes for them.
    const Case cases[] = {{1, TRUE, FALSE}, {1, FALSE, TRUE}, {-1, FALSE, FALSE}, {99, FALSE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.enable);
        CGroupBtCmdUI state;
        state.m_pGroups = &panel;
        state.m_nItem = c.item;
        state.Enable(c.enable);
        EXPECT_EQ(state.m_bChanged, c.changed);
    }
    // The second case left entry 1 disabled.
    EXPECT_FALSE(panel.GetItem(1)->bEnabled);
}

TEST_F(GroupCtrl2Test, TextsThatDoNotFitShrinkOneStepAndNoFurther)
{
    panel.LoadGroups(IDR_TEST_EIGHT_GROUPS, nullptr);
    GroupItem& entry = *panel.GetItem(IndexOf(ID_TEST_GROUP_FIRST));
    // The width of the text as drawn: the columns of the entry's text area that show more than
    // the fill.
    auto drawnWidth = [&] {
        const auto canvas = DrawnCanvas(panel, 0);
        const CRect& rc = entry.rcItem;
        // Compact entries start their text at 28 scaled pixels instead of 33.
        const int xText = rc.left + ScaleForDpi(panel.m_bCompact ? 28 : 33);
        int nLeft = INT_MAX;
        int nRight = -1;
        for (int x = xText; x < rc.right; ++x) {
            // The entry's top and bottom rows are skipped; any other pixel unlike the group's fill
            // counts as drawn text.
            for (int y = rc.top + 1; y < rc.bottom - 1; ++y) {
                if (GetPixel(canvas->dc(), x, y) != GetPaletteColor(entry.nColor)) {
                    nLeft = std::min(nLeft, x);
                    nRight = std::max(nRight, x);
                }
            }
        }
        return nRight - nLeft + 1;
    };
    auto extent = [&](int nSize) {
        CWindowDC screen(nullptr);
        CXFont font;
        // The cases treat 90 as 9 points and 80 as 8 points.
        font.CreateUiFont(nSize, GetDialogFontName(), &screen);
        CFont* pOld = screen.SelectObject(&font);
        const int cx = screen.GetTextExtent(entry.strText).cx;
        screen.SelectObject(pOld);
        return cx;
    };
    // A text as wide as the entry less 36 pixels does not fit at its first size.
    const int nLimit = entry.rcItem.Width() - 36;
    struct Case {
        const char* name;
        const char* text;
        BOOL compact;
        bool wide;    ///< as wide as the entry less 36 pixels at its first size
        int drawnIn;  ///< the size it must be drawn in
    };
    const Case cases[] = {
        {"fits", "Briefe und Karten", FALSE, false, 90},
        {"too wide at 9 points", "Alle Dokumente zeigen", FALSE, true, 80},
        {"compact: 8 points, not reduced", "Neue Dokumente zeigen", TRUE, true, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        entry.strText = c.text;
        panel.m_bCompact = c.compact;
        // Normal entries start at 9 points and compact ones at 8; a wide normal text is drawn one
        // step smaller, at 8, while a wide compact text stays at 8.
        ASSERT_EQ(extent(c.compact ? 80 : 90) >= nLimit, c.wide) << "the text no longer makes the case's point";
        // The sizes a step apart differ by more than the tolerance for these texts.
        EXPECT_NEAR(drawnWidth(), extent(c.drawnIn), 2);
    }
}

} // namespace

} // namespace group_ctrl2_test
} // namespace
