/*
 * Checks a bar of owner-drawn buttons built from a '|'-separated caption: parsing, layout, clicks
 * with mouse capture, drop-down menus, routing to a parent frame, painted looks and self-deletion.
 * The fixture points the MFC resource handle at an in-memory module holding one menu template, so
 * kMenuId resolves without a resource file, and restores the handle in TearDown. MakeBar creates
 * the bar and paints it once so m_rcButtons is filled. Tests then send mouse messages, or script
 * them inside a nested loop, and read the bar's press state or the commands that reached the spy
 * parent or frame.
 */
#include "framework/controls/button_bar.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "framework/base/x_font.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/new_bitmap_x.h"
#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/resource_module.h"
#include "resources/resource.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/menu_script.h"

namespace {
namespace button_bar_test {
namespace {

using namespace platform::user;

constexpr UINT kBarId = 200;
constexpr UINT kSiblingId = 201;
constexpr WORD kMenuId = 9;
constexpr WORD kMenuCommand = 4712;
const CRect kBarRect(10, 10, 390, 34);

// A MENU template: one popup ("x") holding one item ("A", kMenuCommand); texts in UTF-16.
constexpr BYTE kMenuTemplate[] = {
    0, 0, 0, 0,                                                       // version 0, no header extra
    0x90, 0x00, 'x', 0, 0, 0,                                         // MF_POPUP | MF_END
    0x80, 0x00, kMenuCommand & 0xFF, kMenuCommand >> 8, 'A', 0, 0, 0, // MF_END
};
const ResourceEntry g_menuEntries[] = {{4, kMenuId, kMenuTemplate, sizeof kMenuTemplate}}; // RT_MENU
const ResourceModule g_menuModule {"button_bar_menus", g_menuEntries, std::size(g_menuEntries)};
const ModuleRegistration g_menuRegistration(g_menuModule, ModuleRole::Library);

/// A frame that records the commands it receives; it leaves menu items enabled without handlers.
class CSpyFrame : public CFrameWnd {
public:
    // MFC would otherwise disable menu items that have no command handler, which would gray out
    // kMenuCommand.
    CSpyFrame() { m_bAutoMenuEnable = FALSE; }
    std::vector<WPARAM> m_Commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Records each command, then passes it on to normal frame routing.
        m_Commands.push_back(wParam);
        return CFrameWnd::OnCommand(wParam, lParam);
    }
};

class ButtonBarTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        m_hSavedResources = AfxGetResourceHandle();
        AfxSetResourceHandle(module_handle(g_menuModule));
    }

    void TearDown() override
    {
        AfxSetResourceHandle(m_hSavedResources);
        ControlSpyTest::TearDown();
        HoverHookRemove(nullptr);
    }

    /// A bar on pParent made from the caption, drawn once so that it is laid out.
    void MakeBar(CWnd* pParent, LPCSTR caption)
    {
        CreateWindowExA(0, "Button", caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, kBarRect.left, kBarRect.top,
                        kBarRect.Width(), kBarRect.Height(), pParent->m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBarId)), nullptr, nullptr);
        ASSERT_TRUE(bar.SubclassDlgItem(kBarId, pParent));
        // RDW_UPDATENOW paints at once, so the layout done while painting fills m_rcButtons before
        // the test reads it.
        bar.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
    }

    /// The client point in the middle of a button.
    CPoint Centre(int nButton) const { return bar.m_rcButtons[nButton].CenterPoint(); }

    // y = 5 lies inside the 24-pixel-high bar; only x picks the button.
    void Press(int nButton) { bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Centre(nButton).x, 5)); }
    void Release(int nButton) { bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(Centre(nButton).x, 5)); }

    /// The command ids posted to the parent so far.
    std::vector<WPARAM> Posted() const
    {
        std::vector<WPARAM> ids;
        // Only posted WM_COMMANDs appear here, not sent ones.
        for (const MSG& msg : parent.PeekPostedCommands())
            ids.push_back(msg.wParam);
        return ids;
    }

    CButtonBar bar;
    HINSTANCE m_hSavedResources = nullptr;
};

TEST(ButtonBarCaptionTest, CaptionPartsBecomeButtons)
{
    // This test has no fixture, so it registers the window classes itself.
    platform::controls::register_standard_classes();
    std::string strParts;
    // Builds "0|1|...|24", which has 25 parts.
    for (int i = 0; i < 25; ++i)
        strParts += (i > 0 ? "|" : "") + std::to_string(i);
    struct Case {
        std::string caption;
        int count;
        const char* lastText;
        BOOL lastBold;
    };
    // "a||c" keeps the empty middle part as a button. The 25 parts are cut to kMaxButtons, and the
    // last kept text is "19". A leading tag in either case marks bold and is removed; "<b>" alone
    // gives a bold empty button. "a<b>" keeps the tag as text, because it is recognised only at
    // the start.
    const Case cases[] = {
        {"", 0, "", FALSE},
        {"One", 1, "One", FALSE},
        {"a||c", 3, "c", FALSE},
        {strParts, CButtonBar::kMaxButtons, "19", FALSE},
        {"x|<B>Bold", 2, "Bold", TRUE},
        {"<b>", 1, "", TRUE},
        {"a<b>", 1, "a<b>", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        HWND hWnd = CreateWindowExA(0, "Button", c.caption.c_str(), WS_POPUP | BS_OWNERDRAW, 0, 0, 100, 20, nullptr,
                                    nullptr, nullptr, nullptr);
        CButtonBar bar;
        ASSERT_TRUE(bar.SubclassWindow(hWnd));
        bar.ParseCaption();
        EXPECT_EQ(bar.m_nButtonCount, c.count);
        if (c.count > 0) {
            EXPECT_STREQ(bar.m_strTexts[c.count - 1], c.lastText);
            EXPECT_EQ(bar.m_bBold[c.count - 1], c.lastBold);
            CString strLeft;
            bar.GetWindowText(strLeft);
            // Parsing empties the window text, and the second parse shows the buttons survive
            // that.
            EXPECT_TRUE(strLeft.IsEmpty());
            // The cleared text keeps the buttons at the next layout.
            bar.ParseCaption();
            EXPECT_EQ(bar.m_nButtonCount, c.count);
        }
        bar.DestroyWindow();
        // Frees the temporary CWnd wrappers made by handle lookups during the case.
        CWnd::DeleteTempMap();
    }
}

TEST_F(ButtonBarTest, ButtonsAreTextWidthPlusFourBoldLettersSideBySide)
{
    // Set before MakeBar so that the layout reserves room for the menu arrow.
    bar.m_nMenuIds[1] = kMenuId;
    MakeBar(&parent, "Neu|<b>Datei|Ende");
    CXFont bold;
    ASSERT_TRUE(bold.CreateUiBoldFont(90, GetDialogFontName()));
    CClientDC dc(&bar);
    CFont* pOld = dc.SelectObject(&bold);
    // One unit is four bold "A" widths. Each button is its bold text width plus this unit, and a
    // menu button gets 16 more for its arrow. If "A" is 7 px wide the unit is 28, so a 20 px "Neu"
    // gives a 48 px button.
    const int nUnit = 4 * dc.GetTextExtent("A").cx;
    const int nWidths[] = {dc.GetTextExtent("Neu").cx + nUnit, dc.GetTextExtent("Datei").cx + nUnit + 16,
                           dc.GetTextExtent("Ende").cx + nUnit};
    dc.SelectObject(pOld);

    int x = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar.m_rcButtons[i], CRect(x, 0, x + nWidths[i], kBarRect.Height()));
        // Neighbouring buttons leave a one-pixel gap, where the separator is drawn.
        x += nWidths[i] + 1;
    }
}

TEST_F(ButtonBarTest, RightAlignmentShiftsOnlyWhenThereIsRoom)
{
    bar.m_nAlignment = CButtonBar::kAlignRight;
    MakeBar(&parent, "Eins|Zwei");
    // Right-aligned, the last button ends 2 pixels short of the bar width: 380 - 2 = 378.
    EXPECT_EQ(bar.m_rcButtons[1].right, kBarRect.Width() - 2);
    EXPECT_EQ(bar.m_rcButtons[0].right + 1, bar.m_rcButtons[1].left);

    // Too narrow for its buttons: they stay at the left edge.
    bar.MoveWindow(kBarRect.left, kBarRect.top, 30, kBarRect.Height());
    bar.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
    EXPECT_EQ(bar.m_rcButtons[0].left, 0);
}

TEST_F(ButtonBarTest, ClickPostsOnlyWhenReleasedOnTheSameEnabledCommandButton)
{
    MakeBar(&parent, "A|B|C|D");
    // Id 0 leaves button 3 without a command.
    bar.m_nCommandIds = {101, 102, 103, 0};
    bar.m_bDisabled[2] = TRUE;
    struct Case {
        int press;
        int release;
        std::vector<WPARAM> posted;
    };
    const Case cases[] = {
        {0, 0, {101}},
        {0, 1, {}},
        {2, 2, {}}, // disabled
        {3, 3, {}}, // no command id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press << " -> " << c.release);
        Press(c.press);
        EXPECT_EQ(bar.m_Press.nPressed, c.press);
        // Pressing captures the mouse, so the release reaches the bar wherever it happens.
        EXPECT_EQ(::GetCapture(), bar.m_hWnd);
        Release(c.release);
        EXPECT_EQ(bar.m_Press.nPressed, -1);
        EXPECT_EQ(bar.m_Press.nHover, -1);
        EXPECT_NE(::GetCapture(), bar.m_hWnd);
        // Only a press and release on the same enabled button with a command id posts that id.
        EXPECT_EQ(Posted(), c.posted);
    }
}

TEST_F(ButtonBarTest, LostCaptureEndsThePressWithoutACommand)
{
    MakeBar(&parent, "A|B");
    bar.m_nCommandIds = {101, 102};
    CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, 100, 50, 20, parent.m_hWnd, nullptr, nullptr,
                    nullptr);
    HWND hOther = ::GetWindow(parent.m_hWnd, GW_CHILD);
    // Walks the parent's children to find one that is not the bar.
    while (hOther == bar.m_hWnd)
        hOther = ::GetWindow(hOther, GW_HWNDNEXT);

    Press(0);
    ::SetCapture(hOther);
    EXPECT_EQ(bar.m_Press.nPressed, -1);
    EXPECT_FALSE(bar.m_Press.bCaptured);
    Release(0);
    EXPECT_EQ(Posted(), std::vector<WPARAM> {});

    Press(1);
    // WM_CANCELMODE ends a press in the same way.
    bar.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(bar.m_Press.nPressed, -1);
    Release(1);
    EXPECT_EQ(Posted(), std::vector<WPARAM> {});
    ::ReleaseCapture();
}

TEST_F(ButtonBarTest, MenuChoiceGoesToTheParentAndTheBarKeepsNoCapture)
{
    MakeBar(&parent, "Menu|Other");
    bar.m_nMenuIds[0] = kMenuId;
    CMetroMenu outer;
    // Stands in as the menu already active, so the test can see that the bar's menu replaces it
    // while open and puts it back afterwards.
    g_ActiveMetroMenu = &outer;
    CMetroMenu* pSeen = nullptr;
    int nFontSize = 0;
    RECT rcMenu {};
    CreateWindowExA(0, "Button", "sibling", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 100, 80, 24, parent.m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSiblingId)), nullptr, nullptr);
    HWND hSibling = ::GetDlgItem(parent.m_hWnd, kSiblingId);

    bool bDone = false;
    // The script steps run in order inside the nested loop. The click opens the menu, the snapshot
    // is taken while it tracks, an item is chosen, the sibling is clicked, and the loop is told to
    // stop.
    script::click(bar.m_hWnd, Centre(0));
    script::then([&] {
        pSeen = g_ActiveMetroMenu;
        nFontSize = pSeen != nullptr ? pSeen->m_nFontSize : 0;
        ::GetWindowRect(menu_level_window(tracked_menu()), &rcMenu);
    });
    script::choose_menu_item(kMenuCommand);
    script::click(hSibling, {5, 5});
    script::then([&] { bDone = true; });
    ASSERT_TRUE(run_nested_loop([&] { return bDone; }, "button bar menu"));
    // Delivers the messages still posted once the loop has ended.
    Pump();

    CPoint ptBottomLeft(0, kBarRect.Height());
    bar.ClientToScreen(&ptBottomLeft);
    // The menu opens at the bar's bottom-left corner in screen coordinates.
    EXPECT_EQ(CPoint(rcMenu.left, rcMenu.top), ptBottomLeft);
    EXPECT_NE(pSeen, &outer);
    EXPECT_EQ(nFontSize, 90);
    EXPECT_EQ(g_ActiveMetroMenu, &outer);
    g_ActiveMetroMenu = nullptr;
    EXPECT_EQ(bar.m_Press.nPressed, -1);

    // The menu's command, then the sibling's own click: the bar did not keep the mouse.
    std::vector<WPARAM> commands;
    for (const CSpyParent::Command& command : parent.m_Commands)
        commands.push_back(command.wParam);
    EXPECT_EQ(commands, (std::vector<WPARAM> {kMenuCommand, MAKEWPARAM(kSiblingId, BN_CLICKED)}));
}

TEST_F(ButtonBarTest, UseParentFrameSendsCommandsAndMenusToTheFrame)
{
    // A CFrameWnd deletes itself when its window is destroyed, so the DestroyWindow at the end
    // frees it.
    auto* pFrame = new CSpyFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 440, 300)));
    CSpyParent inner;
    ASSERT_TRUE(inner.CreateEx(0, nullptr, "inner", WS_CHILD | WS_VISIBLE, 0, 0, 400, 200, pFrame->m_hWnd, nullptr));
    bar.m_bUseParentFrame = TRUE;
    MakeBar(&inner, "Menu|Command");
    bar.m_nMenuIds[0] = kMenuId;
    bar.m_nCommandIds[1] = 77;

    bool bDone = false;
    script::click(bar.m_hWnd, Centre(0));
    script::choose_menu_item(kMenuCommand);
    script::click(bar.m_hWnd, Centre(1));
    script::then([&] { bDone = true; });
    ASSERT_TRUE(run_nested_loop([&] { return bDone; }, "button bar frame"));
    Pump();

    EXPECT_EQ(pFrame->m_Commands, (std::vector<WPARAM> {kMenuCommand, 77}));

    // With m_bUseParentFrame the menu command and id 77 go to the frame. Only notifications
    // carrying the bar's id reach the inner window.
    for (const CSpyParent::Command& command : inner.m_Commands)
        EXPECT_EQ(LOWORD(command.wParam), kBarId) << "only the bar's own click notification";
    pFrame->DestroyWindow();
}

TEST_F(ButtonBarTest, LooksOfIdleHoveredPressedAndSeparatedButtons)
{
    bar.m_nMenuIds[2] = kMenuId;
    MakeBar(&parent, "AAAA|BBBB|CCCC|DDDD");
    bar.m_bDown[3] = TRUE;
    const CRect rc0 = bar.m_rcButtons[0];
    const CRect rc1 = bar.m_rcButtons[1];
    const int yFlat = 2; // above the text
    // Adds the bar's origin because Probe is given coordinates in the parent.
    auto at = [&](int x, int y) { return Probe(kBarRect.left + x, kBarRect.top + y); };

    EXPECT_EQ(at(rc0.left + 2, yFlat), COLORREF(0xD9E9ED));
    EXPECT_EQ(at(rc0.right, kBarRect.Height() / 2), COLORREF(0xBBCBCF)) << "separator";
    // The separator sits in the gap column at rc0.right.
    EXPECT_EQ(at(rc0.right, 0), COLORREF(0xD9E9ED)) << "the separator starts one pixel down";

    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rc0.CenterPoint().x, 5));
    EXPECT_EQ(at(rc0.left + 2, yFlat), COLORREF(0xE3F3F7));
    EXPECT_EQ(at(rc0.left, yFlat), COLORREF(0xE3F3F7)) << "hover has no frame";
    // The hover hook's leave: a move to a point outside the client area.
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-3, -3));
    EXPECT_EQ(at(rc0.left + 2, yFlat), COLORREF(0xD9E9ED));
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rc0.CenterPoint().x, 5));

    Press(1);
    EXPECT_EQ(at(rc0.left + 2, yFlat), COLORREF(0xD9E9ED)) << "no hover look while a button is pressed";
    EXPECT_EQ(at(rc1.left + 2, yFlat), COLORREF(0xE3F3F7));
    // The pressed button keeps the hover fill inside and gets a darker frame on its edge.
    EXPECT_EQ(at(rc1.left, yFlat), COLORREF(0x89999D)) << "pressed frame";
    // Also saves the bar as a PNG test artifact.
    EXPECT_TRUE(RenderToPng(bar.m_hWnd, test_support::artifact_path("button-bar.png").c_str()));
    Release(1);

    // The down button's arrow is image 2 of the arrow strip, the menu button's image 1.
    CImageList arrows;
    CBitmap strip;
    ASSERT_TRUE(strip.Attach(LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDB_BUTTON_BAR_ARROWS))));
    ASSERT_TRUE(arrows.Create(10, 10, ILC_COLOR24 | ILC_MASK, 3, 0));
    // The expected arrows come from the same strip, in 10-pixel cells masked by the key colour.
    arrows.Add(&strip, BITMAP_KEY_COLOR);
    for (int nButton : {2, 3}) {
        SCOPED_TRACE(nButton);
        const auto drawn = DrawnCanvas(bar, 0);
        const CRect& rc = bar.m_rcButtons[nButton];
        // The down button is drawn with the hover fill, so the expected arrow is drawn over the
        // same fill and the masked pixels compare equal.
        const COLORREF crFill = nButton == 3 ? COLORREF(0xE3F3F7) : COLORREF(0xD9E9ED);
        MemoryCanvas expected(10, 10, crFill);
        arrows.Draw(CDC::FromHandle(expected.dc()), nButton == 3 ? 2 : 1, CPoint(0, 0), ILD_NORMAL);
        // Find the arrow: the right-most 10-px block right of the text that matches.
        bool bFound = false;
        const int y = rc.top + (rc.Height() - 10) / 2;
        // Slides a 10 × 10 window along the button at its vertical centre and stops at the first
        // block that matches.
        for (int x = rc.left; x + 10 <= rc.right && !bFound; ++x) {
            bool bSame = true;
            for (int dy = 0; dy < 10 && bSame; ++dy)
                for (int dx = 0; dx < 10 && bSame; ++dx)
                    bSame = GetPixel(drawn->dc(), x + dx, y + dy) == GetPixel(expected.dc(), dx, dy);
            bFound = bSame;
        }
        EXPECT_TRUE(bFound);
    }
}

TEST_F(ButtonBarTest, HeapBarDeletesItselfOnlyWithTheFlag)
{
    MakeBar(&parent, "A");
    CreateWindowExA(0, "Button", "B", WS_CHILD | BS_OWNERDRAW, 10, 60, 100, 20, parent.m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSiblingId)), nullptr, nullptr);
    auto* pHeap = new CButtonBar;
    // With this flag, destroying the window deletes the object, so the test never deletes pHeap.
    pHeap->m_bAutoDelete = TRUE;
    ASSERT_TRUE(pHeap->SubclassDlgItem(kSiblingId, &parent));
    ::DestroyWindow(pHeap->m_hWnd); // ASan reports the leak or a double delete

    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CButtonBar)));
    bar.DestroyWindow();
    // The stack bar, without the flag, is still a valid object after DestroyWindow and has
    // released its arrow image list.
    EXPECT_EQ(bar.m_ArrowImages.GetSafeHandle(), nullptr);
}

} // namespace

} // namespace button_bar_test
} // namespace
