/*
 * Tests XIconBtn: the icon size chosen from the button height, image lists rebuilt only when that
 * size changes, the hover square and icon drawing, hover tracking, icon lookup by name, clicks,
 * the drop-down menu and self-deletion. Drawing tests fill a DRAWITEMSTRUCT for a memory canvas
 * and call DrawItem directly, then read pixels from the canvas. The fixture creates an owner-drawn
 * button on a parent that logs every command. A resource module with one menu is registered, so
 * the drop-down test can point MFC's resource handle at it.
 */
#include "framework/controls/x_icon_btn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "framework/controls/hook_button.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/metro_menu.h"
#include "platform/win32/user/resource_module.h"
#include "tests/framework/controls/fixtures/bitmap_ids.h"
#include "tests/platform/win32/gdi/draw_item.h"
#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/headless/parent_window_test.h"

namespace {
namespace x_icon_btn_test {
namespace {

using namespace platform::user;

constexpr UINT kButtonId = 100;
constexpr WORD kMenuId = 7;
constexpr WORD kMenuCommand = 4711;
constexpr COLORREF kBackground = RGB(250, 250, 250);

// A MENU template: one popup ("x") holding one item ("A", kMenuCommand); texts in UTF-16.
constexpr BYTE kMenuTemplate[] = {
    0, 0, 0, 0,                          // version 0, no header extra
    0x90, 0x00, 'x', 0, 0, 0,            // MF_POPUP | MF_END
    0x80, 0x00, kMenuCommand & 0xFF, kMenuCommand >> 8, 'A', 0, 0, 0, // MF_END
};
// Resource type 4, id kMenuId, holding the template above.
const ResourceEntry g_menuEntries[] = {{4, kMenuId, kMenuTemplate, sizeof kMenuTemplate}}; // RT_MENU
const ResourceModule g_menuModule {"x_icon_btn_menus", g_menuEntries, std::size(g_menuEntries)};
// Registering the module gives module_handle a handle for it, which the drop-down test installs as
// the resource handle.
const ModuleRegistration g_menuRegistration(g_menuModule, ModuleRole::Library);

/// The parent: records every command it gets.
class CommandLog : public CWnd {
public:
    struct Command {
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Command> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back({wParam, lParam});
        return CWnd::OnCommand(wParam, lParam);
    }
};

/// A memory canvas of one size, for drawing the button straight into it.
class Canvas : public MemoryCanvas {
public:
    Canvas(int cx, int cy) : MemoryCanvas(cx, cy), m_cx(cx), m_cy(cy) {}

    void Draw(XIconBtn& button, UINT itemState)
    {
        // The request covers the whole canvas, so the button draws into its full area as if it
        // were m_cx by m_cy pixels.
        DRAWITEMSTRUCT draw =
            whole_item_request({.control_id = kButtonId, .state = itemState}, dc(), {0, 0, m_cx, m_cy});
        button.DrawItem(&draw);
    }
    COLORREF At(int x, int y) const { return ::GetPixel(dc(), x, y); }

private:
    int m_cx;
    int m_cy;
};

class XIconBtnTest : public ParentWindowTest<CommandLog> {
protected:
    XIconBtnTest() { m_rcParent = CRect(50, 50, 350, 250); }

    void SetUp() override
    {
        ParentWindowTest::SetUp();
        CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 40, 60, parent.m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)), nullptr, nullptr);
        button.m_crBackground = kBackground;
        ASSERT_TRUE(button.SubclassDlgItem(kButtonId, &parent));
    }

    void TearDown() override
    {
        ParentWindowTest::TearDown();
        // Runs after the parent is torn down, so no hover hook outlives the test.
        HoverHookRemove(nullptr);
    }

    void Resize(int cy)
    {
        // Resizes and then repaints at once, because the image lists are built while drawing.
        button.MoveWindow(10, 10, 40, cy);
        button.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }

    XIconBtn button;
};

TEST(XIconBtnSizeTest, IconSizeFollowsTheHeightUpToThePreferredSize)
{
    struct Case {
        int height;
        int charHeight;
        int preferred;
        int size;
    };
    const Case cases[] = {
        {32, 15, 24, 24}, // margin MulDiv(15, 4, 8) = 8 leaves exactly 24
        {20, 15, 24, 16}, // 12 left is not above 15: at least 16
        {24, 15, 24, 16},
        {60, 15, 12, 12}, // a small preferred size stays in any height
        {20, 15, 12, 12},
        {40, 0, 48, 36},  // no character height: margin 4
    };
    // Each row gives the height, the character height, the preferred size and the expected icon
    // size. In the last row, a missing character height leaves a margin of 4, and 40 - 4 = 36 fits
    // under the preferred 48.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " px, char " << c.charHeight << ", preferred " << c.preferred);
        EXPECT_EQ(XIconBtn::IconSizeFor(c.height, c.charHeight, c.preferred), c.size);
    }
}

TEST_F(XIconBtnTest, ImageListsAreRebuiltOnlyWhenTheIconSizeChanges)
{
    button.m_nIconIndex = 0;
    // 60 pixels of height give 24-pixel icons, and the paint builds all three lists.
    Resize(60);
    ASSERT_NE(button.m_ImageList.GetSafeHandle(), nullptr);
    ASSERT_NE(button.m_ImageListHover.GetSafeHandle(), nullptr);
    ASSERT_NE(button.m_ImageListDisabled.GetSafeHandle(), nullptr);
    EXPECT_EQ(button.m_nIconSize, 24);
    const HIMAGELIST hNormal = button.m_ImageList.GetSafeHandle();

    Resize(70); // still 24 px
    EXPECT_EQ(button.m_ImageList.GetSafeHandle(), hNormal);

    // The move alone, without a paint, drops every list and marks the size unknown with -1.
    button.MoveWindow(10, 10, 40, 20);
    EXPECT_EQ(button.m_nIconSize, -1);
    EXPECT_EQ(button.m_ImageList.GetSafeHandle(), nullptr);
    EXPECT_EQ(button.m_ImageListHover.GetSafeHandle(), nullptr);
    EXPECT_EQ(button.m_ImageListDisabled.GetSafeHandle(), nullptr);
    button.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    // The next paint rebuilds the lists at 16 pixels for the 20-pixel height.
    EXPECT_EQ(button.m_nIconSize, 16);
    EXPECT_EQ(GetImageListImageSize(&button.m_ImageList), CSize(16, 16));
    EXPECT_EQ(GetImageListImageSize(&button.m_ImageListDisabled), CSize(16, 16));
}

TEST_F(XIconBtnTest, AMissingStripDrawsTheBackgroundWithoutIcon)
{
    button.m_nImageStrip = IDB_TEST_MISSING;
    button.m_nIconIndex = 0;
    Canvas canvas(40, 40);
    canvas.Draw(button, 0);
    // A strip that cannot be loaded leaves an empty list, and only the background is painted.
    EXPECT_EQ(button.m_ImageList.GetImageCount(), 0);
    EXPECT_EQ(canvas.At(20, 20), kBackground);
}

TEST_F(XIconBtnTest, HoverSquareTakesTheStyleColourAndMovesWhenPressed)
{
    struct Case {
        const char* what;
        int style;
        BOOL isStatic;
        UINT state;
        COLORREF centre;
        COLORREF leftEdge; ///< the square reaches the left edge unless it moved
    };
    // COLORREF holds 0x00BBGGRR, so 0x45A728 is RGB(0x28, 0xA7, 0x45). Styles above 7 draw as 7
    // and negative ones as 0. A pressed plain button shifts the square so that its left column
    // shows the background, while a static one does not.
    const Case cases[] = {
        {"style 0", 0, FALSE, 0, 0xFF8000, 0xFF8000},
        {"style 2", 2, FALSE, 0, 0x45A728, 0x45A728},
        {"style 7", 7, FALSE, 0, 0x403A34, 0x403A34},
        {"style 9 as 7", 9, FALSE, 0, 0x403A34, 0x403A34},
        {"style -3 as 0", -3, FALSE, 0, 0xFF8000, 0xFF8000},
        {"pressed", 2, FALSE, ODS_SELECTED, 0x45A728, kBackground},
        {"pressed static", 2, TRUE, ODS_SELECTED, 0x45A728, 0x45A728},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button.m_nColorStyle = c.style;
        button.m_bStatic = c.isStatic;
        button.m_bHovered = TRUE;
        Canvas canvas(40, 40);
        canvas.Draw(button, c.state);
        EXPECT_EQ(canvas.At(20, 20), c.centre);
        EXPECT_EQ(canvas.At(0, 20), c.leftEdge);
    }
    // Without hover no square is drawn, and the centre stays background.
    button.m_bHovered = FALSE;
    Canvas canvas(40, 40);
    canvas.Draw(button, 0);
    EXPECT_EQ(canvas.At(20, 20), kBackground);
}

TEST_F(XIconBtnTest, IconIsCentredAndMovesOnlyWhenAPlainButtonIsPressed)
{
    // Cell 0 of the test icon set is a solid square, so its pixels show where it went.
    button.m_nIconIndex = 0;
    struct Case {
        const char* what;
        BOOL hovered;
        BOOL isStatic;
        UINT state;
        CRect icon;
    };
    const Case cases[] = {
        {"normal", FALSE, FALSE, 0, {8, 8, 32, 32}},
        {"hovered", TRUE, FALSE, 0, {8, 8, 32, 32}},
        {"disabled", TRUE, FALSE, ODS_DISABLED, {8, 8, 32, 32}},
        {"pressed", TRUE, FALSE, ODS_SELECTED, {9, 9, 33, 33}},
        {"pressed static", FALSE, TRUE, ODS_SELECTED, {8, 8, 32, 32}},
    };
    constexpr int kSide = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button.m_bHovered = c.hovered;
        button.m_bStatic = c.isStatic;
        Canvas canvas(kSide, kSide);
        canvas.Draw(button, c.state);
        // Pixels of the square or the background are excluded; whatever remains is the icon.
        const COLORREF crSquare = c.hovered ? XIconBtn::StyleColor(button.m_nColorStyle) : kBackground;
        // Starts inverted (left 40, right 0) so the first icon pixel found sets every bound, and
        // the min and max calls then widen it.
        CRect rcIcon(kSide, kSide, 0, 0);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const COLORREF cr = canvas.At(x, y);
                if (cr != crSquare && cr != kBackground) {
                    rcIcon.left = std::min<LONG>(rcIcon.left, x);
                    rcIcon.top = std::min<LONG>(rcIcon.top, y);
                    rcIcon.right = std::max<LONG>(rcIcon.right, x + 1);
                    rcIcon.bottom = std::max<LONG>(rcIcon.bottom, y + 1);
                }
            }
        }
        // A 24-pixel icon is centred in 40 pixels at 8 to 32; pressing a non-static button shifts
        // it by one to 9 to 33.
        EXPECT_EQ(rcIcon, c.icon);
    }
}

TEST_F(XIconBtnTest, HoverNeedsAnEnabledNonStaticButtonAndThePointInside)
{
    struct Case {
        const char* what;
        BOOL isStatic;
        BOOL enabled;
        POINT point;
        BOOL hovered;
    };
    const Case cases[] = {
        {"inside", FALSE, TRUE, {5, 5}, TRUE},
        {"outside", FALSE, TRUE, {-3, 5}, FALSE},
        {"static", TRUE, TRUE, {5, 5}, FALSE},
        {"disabled", FALSE, FALSE, {5, 5}, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button.m_bStatic = c.isStatic;
        button.EnableWindow(c.enabled);
        // The flag starts at the opposite of the expected value, so every case proves the move
        // actually set it.
        button.m_bHovered = !c.hovered;
        button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.point.x, c.point.y));
        EXPECT_EQ(button.m_bHovered, c.hovered);
    }
}

TEST_F(XIconBtnTest, SetIconNameFindsTheNameWithoutRegardToCase)
{
    button.SetIconName("printer");
    const int nPrinter = button.m_nIconIndex;
    EXPECT_GE(nPrinter, 0);
    button.SetIconName("PRINTER");
    EXPECT_EQ(button.m_nIconIndex, nPrinter);
    button.SetIconName("no such icon");
    // An unknown name resets the index to -1.
    EXPECT_EQ(button.m_nIconIndex, -1);
}

TEST_F(XIconBtnTest, ClickWithoutMenuReportsTheClick)
{
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // Lets the queued command reach the parent before the log is read.
    Pump();
    ASSERT_EQ(parent.commands.size(), 1u);
    // The command carries the button id and BN_CLICKED.
    EXPECT_EQ(parent.commands[0].wParam, MAKEWPARAM(kButtonId, BN_CLICKED));
}

TEST_F(XIconBtnTest, DropDownChoiceReachesTheOwnerAndNoClickIsReported)
{
    const HINSTANCE hSaved = AfxGetResourceHandle();
    // The button loads its menu through MFC's resource handle; the handle is switched to the
    // registered module and restored after the pump.
    AfxSetResourceHandle(module_handle(g_menuModule));
    CMetroMenu outer;
    // An outer menu is marked active, to show that the button's popup takes its place only while
    // it is open.
    g_ActiveMetroMenu = &outer;
    CMetroMenu* pSeen = nullptr;
    button.m_nMenuId = kMenuId;
    button.m_pMenuOwner = &parent;
    button.m_bHovered = TRUE;
    RECT rcMenu {};
    script::then([&] {
        pSeen = g_ActiveMetroMenu;
        ::GetWindowRect(menu_level_window(tracked_menu()), &rcMenu);
    });
    script::choose_menu_item(kMenuCommand);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
    AfxSetResourceHandle(hSaved);

    CRect rcButton;
    button.GetWindowRect(&rcButton);
    // The popup opens with its top-left corner at the button's bottom-left.
    EXPECT_EQ(CPoint(rcMenu.left, rcMenu.top), CPoint(rcButton.left, rcButton.bottom)); // below the button
    EXPECT_NE(pSeen, nullptr);
    EXPECT_NE(pSeen, &outer);
    EXPECT_EQ(g_ActiveMetroMenu, &outer);
    // Clears the global so that no other test sees the stack object.
    g_ActiveMetroMenu = nullptr;
    // Opening the menu clears the hover state.
    EXPECT_FALSE(button.m_bHovered);
    ASSERT_EQ(parent.commands.size(), 1u);
    // The parent gets only the chosen menu command with lParam 0, and no BN_CLICKED.
    EXPECT_EQ(parent.commands[0].wParam, kMenuCommand);
    EXPECT_EQ(parent.commands[0].lParam, 0);
}

TEST_F(XIconBtnTest, HeapButtonDeletesItselfOnlyWithTheFlag)
{
    // ASan reports the leak or the double delete if either half goes wrong.
    CreateWindowExA(0, "Button", "", WS_CHILD | BS_OWNERDRAW, 60, 10, 40, 40, parent.m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId + 1)), nullptr, nullptr);
    auto* pHeap = new XIconBtn;
    pHeap->m_bAutoDelete = TRUE;
    ASSERT_TRUE(pHeap->SubclassDlgItem(kButtonId + 1, &parent));
    const HWND hWnd = pHeap->m_hWnd;
    ::DestroyWindow(hWnd);
    // No permanent map entry remains, so the heap object has detached and deleted itself.
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);

    button.DestroyWindow();
    EXPECT_EQ(button.m_hWnd, nullptr);
    // Destroying the fixture's stack button clears its handle and releases its normal image list.
    EXPECT_EQ(button.m_ImageList.GetSafeHandle(), nullptr);
}

} // namespace

} // namespace x_icon_btn_test
} // namespace
