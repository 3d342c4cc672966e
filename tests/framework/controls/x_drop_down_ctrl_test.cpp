/*
 * Tests XDropDownCtrl: opening its entries by click either as a scripted popup menu or through a
 * replaceable long-list chooser, the commands it posts, and how it draws. Fill builds entries and
 * FakeChooser records what the chooser is handed. The fixture subclasses one control per test,
 * remembers the chooser in force and puts it back in TearDown, so each test may install its own.
 * Menu interaction is scripted in advance with script:: steps that run once the menu is being
 * tracked. Pixel checks draw the control into a canvas, or probe the screen after real focus and
 * hover changes.
 */
#include "framework/controls/x_drop_down_ctrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "framework/controls/metro_menu.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/fixtures/bitmap_ids.h"
#include "tests/framework/controls/self_delete_check.h"
#include "tests/platform/win32/user/dialog_template_writer.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/menu_script.h"

namespace {
namespace x_drop_down_ctrl_test {
namespace {

using namespace platform::user;

constexpr UINT kDropDownId = 100;
constexpr RECT kPlace {10, 10, 160, 34};
constexpr COLORREF kFrame = RGB(0xD2, 0xD2, 0xD2);
constexpr COLORREF kHot = RGB(0x00, 0x78, 0xD7);
constexpr COLORREF kChevron = RGB(0x28, 0x28, 0x28);
constexpr COLORREF kDisabledFill = RGB(0xF0, 0xF0, 0xF0);
constexpr COLORREF kDarkText = RGB(0x14, 0x14, 0x14);

// Appends nCount entries with values 100 + i and text "Eintrag i"; only entry nImageOf gets image
// 2, all others -1. For example, Fill(c, 3, 1) gives values 100, 101 and 102, with an image on
// entry 1 only.
void Fill(XDropDownCtrl& control, int nCount, int nImageOf = -1)
{
    for (int i = 0; i < nCount; ++i) {
        XDropDownItem* pItem = XDropDownItem::Create();
        pItem->m_nValue = 100 + i;
        pItem->m_strText.Format("Eintrag %d", i);
        pItem->m_nImage = i == nImageOf ? 2 : -1;
        ASSERT_TRUE(control.m_Items.InsertAt(static_cast<int>(control.m_Items.size()), pItem));
    }
}

/// Runs the scripted steps as the idle loop would, dispatching what they cause.
void RunScript()
{
    // Loops until the headless host has no scripted steps left. WaitMessage blocks until something
    // arrives, and the inner loop drains the queue, so each step's effects are dispatched before
    // the next step runs.
    while (headless_host().pending_steps() > 0) {
        WaitMessage();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}

/// What the long-list chooser was given, and its answer.
struct ChooserCall {
    CWnd* pParent = nullptr;
    std::vector<std::string> texts;
    bool copied = false;
    UINT nImageStrip = 0;
};
std::optional<ChooserCall> g_chooserCall;
const XDropDownArray* g_pControlEntries = nullptr;
int g_nChooserAnswer = -1;

int FakeChooser(CWnd* pParent, const XDropDownArray& entries, UINT nImageStrip)
{
    ChooserCall call;
    call.pParent = pParent;
    // True only when the chooser got a different, non-empty array whose first element pointer
    // differs from the control's. In other words, the entries were duplicated rather than passed
    // by reference. This reads g_pControlEntries, which SetUp sets.
    call.copied = &entries != g_pControlEntries && !entries.empty() && entries[0] != (*g_pControlEntries)[0];
    for (const auto& pEntry : entries)
        call.texts.emplace_back(static_cast<LPCSTR>(pEntry->m_strText));
    call.nImageStrip = nImageStrip;
    g_chooserCall = call;
    // The preset answer is returned as the chosen index; -1 plays a cancel.
    return g_nChooserAnswer;
}

class XDropDownCtrlTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        AddItem(kDropDownId, "", kPlace);
        ASSERT_TRUE(dropDown.SubclassDlgItem(kDropDownId, &parent));
        // Clears the chooser and keeps the previous one, so that TearDown restores it and tests
        // cannot leak their fake to later tests.
        m_pSavedChooser = SetDropDownListChooser(nullptr);
        g_chooserCall.reset();
        // Points FakeChooser at this control's own list for its copy check.
        g_pControlEntries = &dropDown.m_Items;
    }
    void TearDown() override
    {
        SetDropDownListChooser(m_pSavedChooser);
        HoverHookRemove(nullptr);
        ControlSpyTest::TearDown();
    }

    /// How many pixels of the area show the colour when the control draws itself now.
    int Count(RECT area, COLORREF cr, UINT itemState = 0) { return CountDrawnColor(dropDown, itemState, area, cr); }
    /// Whether some pixel of the area comes close to the colour: the chevron's strokes are
    /// anti-aliased, so none of them need show the pen colour exactly.
    bool Shows(RECT area, COLORREF cr, UINT itemState = 0)
    {
        // Each channel may differ by up to 0x30 (48). For example, a pixel of RGB(0x50, 0x50,
        // 0x50) counts as the chevron colour 0x28, since 0x50 - 0x28 = 0x28 is within 0x30.
        constexpr int kTolerance = 0x30;
        const auto canvas = DrawnCanvas(dropDown, itemState);
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF px = GetPixel(canvas->dc(), x, y);
                if (std::abs(GetRValue(px) - GetRValue(cr)) <= kTolerance &&
                    std::abs(GetGValue(px) - GetGValue(cr)) <= kTolerance &&
                    std::abs(GetBValue(px) - GetBValue(cr)) <= kTolerance)
                    return true;
            }
        }
        return false;
    }
    CRect Client()
    {
        CRect rc;
        dropDown.GetClientRect(&rc);
        return rc;
    }

    XDropDownCtrl dropDown;

private:
    DropDownListChooser m_pSavedChooser = nullptr;
};

TEST_F(XDropDownCtrlTest, ClickOpensTheEntriesAsMenuOrChooser)
{
    enum class Script { None, Pick3, Dismiss };
    struct Case {
        const char* what;
        int entries;
        bool chooser;
        int answer;
        Script script;
        int expectedCurSel;
        bool expectedPost;
        bool expectedChooserCall;
        int expectedMenuItems; ///< -1: no menu opened
    };
    // 20 entries always open a menu, even with a chooser installed. 21 entries go to the chooser
    // when there is one and to a 21-item menu when there is none. Without entries nothing opens.
    const Case cases[] = {
        {"no entries", 0, true, 7, Script::None, -1, false, false, -1},
        {"20 entries, item 3 picked", 20, true, 7, Script::Pick3, 3, true, false, 20},
        {"20 entries dismissed", 20, true, 7, Script::Dismiss, -1, false, false, 20},
        {"21 entries, chooser answers 7", 21, true, 7, Script::None, 7, true, true, -1},
        {"21 entries, chooser cancels", 21, true, -1, Script::None, -1, false, true, -1},
        {"21 entries, no chooser", 21, false, 7, Script::Pick3, 3, true, false, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dropDown.m_Items.clear();
        dropDown.m_nCurSel = -1;
        g_chooserCall.reset();
        Fill(dropDown, c.entries);
        SetDropDownListChooser(c.chooser ? FakeChooser : nullptr);
        g_nChooserAnswer = c.answer;
        int nMenuItems = -1;
        // Queued before the click, this step runs while the menu is being tracked and records how
        // many items it holds; it stays -1 when no menu opens.
        if (c.script != Script::None)
            script::then([&] { nMenuItems = GetMenuItemCount(tracked_menu()); });
        if (c.script == Script::Pick3)
            script::choose_menu_position(3);
        else if (c.script == Script::Dismiss)
            script::dismiss_menu();

        // The press and release happen inside these calls, including any menu tracking, so the
        // results can be read straight afterwards.
        dropDown.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        dropDown.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));

        EXPECT_EQ(dropDown.SendMessage(CB_GETCURSEL), c.expectedCurSel);
        EXPECT_EQ(nMenuItems, c.expectedMenuItems);
        EXPECT_EQ(g_chooserCall.has_value(), c.expectedChooserCall);
        const std::vector<MSG> posts = parent.PeekPostedCommands();
        // A pick posts exactly one command to the parent, with the control id as wParam and 0 as
        // lParam; a dismissal or cancel posts nothing.
        ASSERT_EQ(posts.size(), c.expectedPost ? 1u : 0u);
        if (c.expectedPost) {
            EXPECT_EQ(posts[0].wParam, kDropDownId);
            EXPECT_EQ(posts[0].lParam, 0);
        }
        EXPECT_TRUE(parent.m_Commands.empty()); // nothing sent, in particular no BN_CLICKED
        EXPECT_EQ(::GetFocus(), dropDown.m_hWnd);
    }
}

TEST_F(XDropDownCtrlTest, ChooserGetsTheParentACopyOfTheEntriesAndTheStrip)
{
    Fill(dropDown, 21);
    dropDown.m_nImageStrip = IDB_TEST_STRIP_89_CELLS;
    SetDropDownListChooser(FakeChooser);
    g_nChooserAnswer = 20;
    // DropDown returns the chooser's answer directly.
    EXPECT_EQ(dropDown.DropDown(), 20);
    ASSERT_TRUE(g_chooserCall.has_value());
    EXPECT_EQ(g_chooserCall->pParent, &parent);
    EXPECT_TRUE(g_chooserCall->copied);
    ASSERT_EQ(g_chooserCall->texts.size(), 21u);
    EXPECT_EQ(g_chooserCall->texts[20], "Eintrag 20");
    EXPECT_EQ(g_chooserCall->nImageStrip, static_cast<UINT>(IDB_TEST_STRIP_89_CELLS));
    // Setting a new chooser returns the old one, which proves FakeChooser was the installed
    // chooser during the call.
    EXPECT_EQ(SetDropDownListChooser(nullptr), &FakeChooser);
}

TEST_F(XDropDownCtrlTest, MenuShowsAnIconColumnOnlyWhenAnEntryHasAnImage)
{
    dropDown.m_nImageStrip = IDB_TEST_STRIP_89_CELLS;
    struct Case {
        const char* what;
        int imageOf;
        UINT expectedStrip;
    };
    const Case cases[] = {
        {"no images", -1, 0},
        {"entry 1 has image 2", 1, IDB_TEST_STRIP_89_CELLS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dropDown.m_Items.clear();
        Fill(dropDown, 3, c.imageOf);
        // The sentinel stays if no menu became active while the script ran.
        UINT nStrip = 0xFFFFFFFF;
        int nItemHeight = 0;
        COLORREF crIconCell = CLR_INVALID;
        script::then([&] {
            // Reaching the menu's own strip and item sizes proves the items were measured and
            // drawn through the control's window.
            nStrip = g_ActiveMetroMenu != nullptr ? g_ActiveMetroMenu->m_nImageStrip : 0xFFFFFFFF;
            const HMENU menu = tracked_menu();
            HWND level = menu_level_window(menu);
            RECT item {};
            GetMenuItemRect(nullptr, menu, 1, &item);
            nItemHeight = item.bottom - item.top;
            // Half an item height in from the item's left edge, at its vertical middle: the centre
            // of a square cell as wide as the item is tall.
            POINT cell {item.left + (item.bottom - item.top) / 2, (item.top + item.bottom) / 2};
            ScreenToClient(level, &cell);
            crIconCell = ProbePixel(level, cell.x, cell.y);
            RenderToPng(level, test_support::artifact_path(std::string("x_drop_down_menu_") +
                                                           (c.imageOf >= 0 ? "icons" : "plain") + ".png")
                                   .c_str());
        });
        script::dismiss_menu();
        // A dismissed menu makes DropDown return -1.
        EXPECT_EQ(dropDown.DropDown(), -1);
        EXPECT_EQ(nStrip, c.expectedStrip);
        EXPECT_GT(nItemHeight, 0);
        // The test strip's cells are blue squares: the icon column shows one, the plain menu none.
        EXPECT_EQ(crIconCell == RGB(0, 0, 255), c.imageOf >= 0) << std::hex << crIconCell;
    }
}

TEST_F(XDropDownCtrlTest, DownAndEnterAreTakenInsideAModalDialog)
{
    class Dialog : public CDialog {
    public:
        XDropDownCtrl control;
        std::vector<WPARAM> commands;

    protected:
        // The control is subclassed and filled after the base class has created the dialog items.
        // Returning FALSE keeps the focus that GotoDlgCtrl gave the control.
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            control.SubclassDlgItem(kDropDownId, this);
            Fill(control, 4);
            GotoDlgCtrl(&control);
            return FALSE;
        }
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
        {
            commands.push_back(wParam);
            return CDialog::OnCommand(wParam, lParam);
        }
    };
    dialog_test::DialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT;
    spec.cx = 200;
    spec.cy = 80;
    // 0x80 is the predefined button class in a dialog template. The drop-down's item is
    // owner-drawn, and the OK button is the default button, which Enter would normally press.
    spec.items = {
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 10, 10, 100, 14, kDropDownId, WORD(0x80), ""},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 40, 50, 14, IDOK, WORD(0x80), "OK"},
    };
    const std::vector<DWORD> words = dialog_test::TemplateWriter(dialog_test::TemplateForm::Extended).write(spec);
    Dialog dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(dialog_test::as_template(words), &parent));

    // Enter opens the list, which is then dismissed. Down opens it again and position 2 is picked.
    // Finally the dialog is ended.
    script::press_key(VK_RETURN);
    script::dismiss_menu();
    script::press_key(VK_DOWN);
    script::choose_menu_position(2);
    script::then([&] { dlg.EndDialog(IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL); // Enter with the list dismissed never pressed OK
    EXPECT_EQ(dlg.control.m_nCurSel, 2);
    // The only command is the control's own notification for the pick, so IDOK never arrived.
    EXPECT_EQ(dlg.commands, std::vector<WPARAM>{kDropDownId});
}

TEST_F(XDropDownCtrlTest, LooksOfFrameChevronTextAndDisabledFill)
{
    Fill(dropDown, 3);
    dropDown.SendMessage(CB_SETCURSEL, 1);
    const CRect rc = Client();
    // A 12-pixel strip of the top row, away from the rounded corners.
    const CRect topEdge(rc.left + 8, rc.top, rc.left + 20, rc.top + 1);
    const CRect arrow = dropDown.m_rcArrow;
    // The text area runs from the left margin to the arrow, two pixels inside the top and bottom.
    const CRect text(dropDown.m_nMargin, rc.top + 2, arrow.left, rc.bottom - 2);
    ASSERT_FALSE(arrow.IsRectEmpty());

    EXPECT_EQ(Count(topEdge, kFrame), topEdge.Width());
    EXPECT_TRUE(Shows(arrow, kChevron));
    EXPECT_GT(Count(text, kDarkText), 0);
    EXPECT_FALSE(Shows(arrow, kHot));

    EXPECT_EQ(Count(topEdge, kHot, ODS_FOCUS), topEdge.Width());
    EXPECT_TRUE(Shows(arrow, kChevron, ODS_FOCUS)); // focus alone leaves the chevron dark
    // On the screen the focus look comes with the focus and goes with it.
    const CPoint edge(kPlace.left + topEdge.CenterPoint().x, kPlace.top);
    dropDown.SetFocus();
    EXPECT_EQ(Probe(edge.x, edge.y), kHot);
    parent.SetFocus();
    EXPECT_EQ(Probe(edge.x, edge.y), kFrame);

    // Moving onto the arrow sets the hover state, which swaps the dark chevron for the hot colour
    // and colours the frame.
    dropDown.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(arrow.CenterPoint().x, arrow.CenterPoint().y));
    EXPECT_EQ(dropDown.m_bHover, 1);
    EXPECT_FALSE(Shows(arrow, kChevron));
    EXPECT_TRUE(Shows(arrow, kHot));
    EXPECT_EQ(Count(topEdge, kHot), topEdge.Width());

    // The pointer leaves the arrow before the control is disabled.
    dropDown.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    dropDown.EnableWindow(FALSE);
    const int nInside = text.Width() * text.Height();
    // Disabled, more than half of the text area shows the grey fill, and text is still drawn.
    EXPECT_GT(Count(text, kDisabledFill), nInside / 2);
    EXPECT_GT(Count(text, kDarkText), 0);
    dropDown.EnableWindow(TRUE);

    // With no selection the whole text area stays white.
    dropDown.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    EXPECT_EQ(Count(text, RGB(255, 255, 255)), nInside); // no text left
    dropDown.SendMessage(CB_SETCURSEL, 7); // past the end: accepted, nothing shown
    EXPECT_EQ(dropDown.SendMessage(CB_GETCURSEL), 7);
    EXPECT_EQ(Count(text, RGB(255, 255, 255)), nInside);
    RenderToPng(parent.m_hWnd, test_support::artifact_path("x_drop_down_ctrl.png").c_str());
}

TEST_F(XDropDownCtrlTest, TheHooksLeaveClearsTheHoverLook)
{
    Fill(dropDown, 2);
    dropDown.UpdateWindow();
    const CPoint arrow = dropDown.m_rcArrow.CenterPoint();
    // Scripted moves go onto the arrow and then to a point on the parent far outside the control;
    // the hover is checked between them.
    script::move_mouse(dropDown.m_hWnd, arrow);
    script::then([&] { EXPECT_EQ(dropDown.m_bHover, 1); });
    script::move_mouse(parent.m_hWnd, CPoint(300, 200));
    RunScript();
    EXPECT_EQ(dropDown.m_bHover, 0);
}

TEST_F(XDropDownCtrlTest, EntriesFindTheirValueFromTheEndAndInsertInRange)
{
    Fill(dropDown, 3);
    dropDown.m_Items.At(2)->m_nValue = 101; // now held by entries 1 and 2
    // Both entries 1 and 2 hold 101; the search from the end finds 2 first.
    EXPECT_EQ(dropDown.FindItemByValue(101), 2);
    EXPECT_EQ(dropDown.FindItemByValue(55), -1);

    XDropDownItem* pItem = XDropDownItem::Create();
    // With three entries the valid positions are 0 to 3, where 3 appends as Fill does. Positions 4
    // and -1 are refused.
    EXPECT_FALSE(dropDown.m_Items.InsertAt(4, pItem));
    EXPECT_FALSE(dropDown.m_Items.InsertAt(-1, pItem));
    ASSERT_TRUE(dropDown.m_Items.InsertAt(0, pItem)); // the caller kept it until now
    EXPECT_EQ(dropDown.m_Items.At(0), pItem);
    EXPECT_EQ(dropDown.m_Items.At(4)->m_nImage, -1); // the spare entry
    EXPECT_EQ(dropDown.m_Items.At(4)->m_strText, "");
}

TEST_F(XDropDownCtrlTest, DeletesItselfOnlyWhenAsked) { ExpectDeletesItselfOnlyWhenAsked<XDropDownCtrl>(&parent, 99); }

} // namespace

} // namespace x_drop_down_ctrl_test
} // namespace
