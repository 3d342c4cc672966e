/*
 * Exercises `CMyImageButton`, an owner-drawn button subclassed into a bar of image slots.
 * `SetButtons` maps a list of command ids to slots, strip images, gaps and menu buttons, and lays
 * out `m_rcButtons`. The mouse handlers track hover, capture and press in `m_Press` and post a
 * command for a complete click, while `UpdateCommandUI` fills the disabled and checked flags
 * through a command target. SetUp points the MFC resource handle at an in-memory module holding
 * one menu, so that menu's id makes a menu button, and TearDown restores the previous handle.
 * `CCountingImageButton` counts DrawItem calls so tests can see when the bar repaints.
 */
#include "framework/controls/my_image_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <set>

#include "framework/base/dpi_scaling.h"
#include "framework/controls/metro_menu.h"
#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/resource_module.h"
#include "resources/resource.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/fixtures/bitmap_ids.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/menu_script.h"

namespace {
namespace my_image_button_test {
namespace {

using namespace platform::user;

constexpr UINT kBarId = 300;
constexpr WORD kMenuId = 11;
constexpr WORD kMenuCommand = 4713;
// The bar's rectangle in the parent; probes of parent pixels add its left and top to bar
// coordinates.
const CRect kBarRect(10, 10, 390, 40);
// The colour the tests expect for the separator drawn before a slot that follows a gap.
constexpr COLORREF kSeparator = RGB(0xD2, 0xD2, 0xD2);

// A MENU template: one popup ("x") holding one item ("A", kMenuCommand); texts in UTF-16.
constexpr BYTE kMenuTemplate[] = {
    0, 0, 0, 0,                                                       // version 0, no header extra
    0x90, 0x00, 'x', 0, 0, 0,                                         // MF_POPUP | MF_END
    0x80, 0x00, kMenuCommand & 0xFF, kMenuCommand >> 8, 'A', 0, 0, 0, // MF_END
};
const ResourceEntry g_menuEntries[] = {{4, kMenuId, kMenuTemplate, sizeof kMenuTemplate}}; // RT_MENU
// Registered as a library module so that `module_handle(g_menuModule)` yields a handle that
// resource lookups search.
const ResourceModule g_menuModule {"image_button_menus", g_menuEntries, std::size(g_menuEntries)};
const ModuleRegistration g_menuRegistration(g_menuModule, ModuleRole::Library);

/// Counts its paints.
class CCountingImageButton : public CMyImageButton {
public:
    int m_nDraws = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++m_nDraws;
        CMyImageButton::DrawItem(lpDrawItemStruct);
    }
};

/// Disables 0x8002 and checks 0x8003; 0x8001 has no handler.
class CStateTarget : public CCmdTarget {
public:
    // `UpdateCommandUI` reaches these handlers through the message map entries below.
    afx_msg void OnUpdateDisable(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStateTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(0x8002, &CStateTarget::OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(0x8003, &CStateTarget::OnUpdateCheck)
END_MESSAGE_MAP()

class MyImageButtonTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        m_hSavedResources = AfxGetResourceHandle();
        // Lookups of `kMenuId` then find the menu template above.
        AfxSetResourceHandle(module_handle(g_menuModule));
        // A plain Button with BS_OWNERDRAW, so its painting goes through the subclassing object's
        // DrawItem.
        CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, kBarRect.left, kBarRect.top,
                        kBarRect.Width(), kBarRect.Height(), parent.m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBarId)), nullptr, nullptr);
        ASSERT_TRUE(bar.SubclassDlgItem(kBarId, &parent));
    }

    void TearDown() override
    {
        AfxSetResourceHandle(m_hSavedResources);
        ControlSpyTest::TearDown();
    }

    void SetButtons(std::span<const UINT> ids)
    {
        bar.SetButtons(ids);
        // RDW_UPDATENOW paints at once, so the layout and pixels are ready when the test reads
        // them.
        bar.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
    }

    /// A point in the middle of a slot, as lParam.
    LPARAM At(int nSlot) const
    {
        // The slot's centre in bar client coordinates, packed as lParam the way a real mouse
        // message carries it.
        const CPoint pt = bar.m_rcButtons[nSlot].CenterPoint();
        return MAKELPARAM(pt.x, pt.y);
    }

    std::vector<WPARAM> Posted() const
    {
        std::vector<WPARAM> ids;
        // Collects the wParam of each command the bar posted to the parent, in posting order.
        for (const MSG& msg : parent.PeekPostedCommands())
            ids.push_back(msg.wParam);
        return ids;
    }

    CCountingImageButton bar;
    HINSTANCE m_hSavedResources = nullptr;
};

TEST_F(MyImageButtonTest, SetButtonsTakesThirteenIdsWithGapsAndMenus)
{
    // Fifteen ids, two more than the bar keeps.
    const UINT ids[] = {0, 0x8001, 0x8002, 0, kMenuId, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007, 0x8008, 0x8009,
                        0x800A, 0x800B, 0x800C};
    SetButtons(ids);
    EXPECT_EQ(bar.m_nImageSize, 22) << "the editor strip's height";
    // Only the first 13 ids are kept: index 12 holds 0x800A, and slots 13 and 14 stay 0.
    EXPECT_EQ(bar.m_nIds[12], 0x800Au);
    EXPECT_EQ(bar.m_nIds[13], 0u);
    EXPECT_EQ(bar.m_nIds[14], 0u);
    // Each non-zero id takes the next strip image in order and each gap gets -1; the menu id in
    // slot 4 takes image 2 like any command.
    const std::array<int, 5> images {-1, 0, 1, -1, 2};
    for (size_t i = 0; i < images.size(); ++i)
        EXPECT_EQ(bar.m_nImages[i], images[i]) << i;
    EXPECT_TRUE(bar.m_bMenu[4]);
    EXPECT_FALSE(bar.m_bMenu[5]);

    // Buttons of (size + 4) x (size + 2) as drawn, on a grid of size + 6, a gap adding 6.
    const int nSize = bar.m_nImageSize;
    const int nGap = ScaleForDpi(6);
    const int nStep = nSize + 6;
    // Slot 0 is a gap, so slot 1 starts at nGap and slot 2 one step later; the gap in slot 3 adds
    // another nGap before slot 4. Where ScaleForDpi returns its argument and the size is 22, the
    // lefts are 6, 34 and 68, and each button is 26 x 24.
    const int lefts[] = {nGap, nGap + nStep, 2 * nGap + 2 * nStep};
    const int slots[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(slots[i]);
        EXPECT_EQ(bar.m_rcButtons[slots[i]], CRect(lefts[i], 0, lefts[i] + nSize + ScaleForDpi(4), nSize + ScaleForDpi(2)));
    }
    // A gap slot gets an empty rectangle, so no point can hit it.
    EXPECT_TRUE(bar.m_rcButtons[3].IsRectEmpty());

    // A separator before each button that follows a gap, the start included, and none elsewhere.
    auto probe = [&](int x, int y) { return Probe(kBarRect.left + x, kBarRect.top + y); };
    // The vertical middle of a button, which starts one scaled pixel down.
    const int nMid = ScaleForDpi(1) + nSize / 2;
    EXPECT_EQ(probe(lefts[0] - ScaleForDpi(3), nMid), kSeparator);
    EXPECT_EQ(probe(lefts[2] - ScaleForDpi(3), nMid), kSeparator);
    // Slot 2 follows a button rather than a gap, so no separator stands before it.
    EXPECT_NE(probe(lefts[1] - ScaleForDpi(3), nMid), kSeparator);
    EXPECT_NE(probe(lefts[0] - ScaleForDpi(3), 0), kSeparator) << "it starts one pixel down";
}

TEST_F(MyImageButtonTest, CommandStatesComeThroughTheUpdateRoute)
{
    const UINT ids[] = {0x8001, 0x8002, 0x8003};
    SetButtons(ids);
    CStateTarget target;
    const int nDrawsBefore = bar.m_nDraws;
    // The handlers disable slot 1 and check slot 2; slot 0's id has no handler, so it stays
    // enabled and unchecked.
    bar.UpdateCommandUI(&target);
    EXPECT_EQ(bar.m_bDisabled, (std::array<BOOL, CMyImageButton::kMaxSlots> {FALSE, TRUE, FALSE}));
    EXPECT_EQ(bar.m_bChecked, (std::array<BOOL, CMyImageButton::kMaxSlots> {FALSE, FALSE, TRUE}));
    // The changed flags cause exactly one repaint.
    EXPECT_EQ(bar.m_nDraws, nDrawsBefore + 1);

    bar.UpdateCommandUI(&target);
    EXPECT_EQ(bar.m_nDraws, nDrawsBefore + 1) << "nothing changed, nothing drawn";

    // Hovered, disabled and checked side by side, for the eye.
    bar.SendMessage(WM_MOUSEMOVE, 0, At(0));
    EXPECT_TRUE(RenderToPng(bar.m_hWnd, test_support::artifact_path("image-button-bar.png").c_str()));
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-5, -5));
}

TEST_F(MyImageButtonTest, MouseHoversCapturesAndPostsOnlyARealClick)
{
    const UINT ids[] = {0x8001, 0x8002, kMenuId, 0x8003};
    SetButtons(ids);
    // Set directly, without the update route, to make slot 3 disabled.
    bar.m_bDisabled[3] = TRUE;

    bar.SendMessage(WM_MOUSEMOVE, 0, At(0));
    EXPECT_EQ(bar.m_Press.nHover, 0);
    // The bar holds the capture while hovering, so it also sees the move that leaves it.
    EXPECT_EQ(::GetCapture(), bar.m_hWnd);
    bar.SendMessage(WM_MOUSEMOVE, 0, At(3));
    EXPECT_EQ(bar.m_Press.nHover, -1) << "a disabled slot is never hovered";
    EXPECT_NE(::GetCapture(), bar.m_hWnd) << "nothing under the pointer lets go";

    struct Case {
        int press;
        int release;
        std::vector<WPARAM> posted;
    };
    // Only a press and release on the same enabled command slot posts its id.
    const Case cases[] = {
        {0, 0, {0x8001}},
        {0, 1, {}},
        {1, 2, {}}, // released on the menu button
        {3, 3, {}}, // disabled: never pressed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press << " -> " << c.release);
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(c.press));
        // A press on the disabled slot leaves nothing pressed.
        EXPECT_EQ(bar.m_Press.nPressed, c.press == 3 ? -1 : c.press);
        bar.SendMessage(WM_LBUTTONUP, 0, At(c.release));
        EXPECT_EQ(bar.m_Press.nPressed, -1);
        EXPECT_EQ(bar.m_Press.nHover, -1) << "no hover look that the bar could not take back";
        EXPECT_NE(::GetCapture(), bar.m_hWnd);
        EXPECT_EQ(Posted(), c.posted);
    }
    // The mouse handlers do not pass the messages on: the parent hears of no button click.
    Pump();
    EXPECT_TRUE(parent.m_Commands.empty());
}

TEST_F(MyImageButtonTest, LostCaptureEndsThePress)
{
    const UINT ids[] = {0x8001};
    SetButtons(ids);
    bar.SendMessage(WM_MOUSEMOVE, 0, At(0));
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(0));
    ::SetCapture(parent.m_hWnd);
    EXPECT_EQ(bar.m_Press.nPressed, -1);
    EXPECT_EQ(bar.m_Press.nHover, -1);
    EXPECT_FALSE(bar.m_Press.bCaptured);
    // A release after the capture was lost must post nothing.
    bar.SendMessage(WM_LBUTTONUP, 0, At(0));
    EXPECT_EQ(Posted(), std::vector<WPARAM> {});
    ::ReleaseCapture();
}

TEST_F(MyImageButtonTest, MenuButtonTracksItsMenuForTheParentWithoutAFrame)
{
    const UINT ids[] = {0x8001, kMenuId};
    SetButtons(ids);
    CMetroMenu outer;
    // Stands for a menu that is already active; the test expects the bar to leave this global as
    // it found it.
    g_ActiveMetroMenu = &outer;
    RECT rcMenu {};
    bool bDone = false;
    // The script steps run in order inside the nested loop: click the menu slot, record the
    // tracked menu's window, choose the item, then end the loop.
    script::click(bar.m_hWnd, bar.m_rcButtons[1].CenterPoint());
    script::then([&] { ::GetWindowRect(menu_level_window(tracked_menu()), &rcMenu); });
    script::choose_menu_item(kMenuCommand);
    script::then([&] { bDone = true; });
    // Runs until `bDone` is set; the assertion fails if the script never finishes.
    ASSERT_TRUE(run_nested_loop([&] { return bDone; }, "image button menu"));
    Pump();

    // The menu's top-left should sit one pixel below the slot's bottom-left corner, in screen
    // coordinates.
    CPoint pt(bar.m_rcButtons[1].left, bar.m_rcButtons[1].bottom + 1);
    bar.ClientToScreen(&pt);
    EXPECT_EQ(CPoint(rcMenu.left, rcMenu.top), pt);
    EXPECT_EQ(g_ActiveMetroMenu, &outer);
    g_ActiveMetroMenu = nullptr;
    // The chosen command reaches the parent exactly once, and no press or capture remains
    // afterwards.
    ASSERT_EQ(parent.m_Commands.size(), 1u);
    EXPECT_EQ(parent.m_Commands[0].wParam, kMenuCommand);
    EXPECT_EQ(bar.m_Press.nPressed, -1);
    EXPECT_FALSE(bar.m_Press.bCaptured);
}

TEST_F(MyImageButtonTest, ToolTipsOnlyForStringsWithAShortName)
{
    const UINT ids[] = {ID_TEST_TIP_BOLD, ID_TEST_TIP_PLAIN, 0x8005};
    SetButtons(ids);
    CToolTipCtrl tips;
    bar.AddToolTips(&tips, &parent);
    ASSERT_NE(tips.GetSafeHwnd(), nullptr);
    // Of the three ids, only ID_TEST_TIP_BOLD is expected to get a tool, with "Fett" as its text.
    EXPECT_EQ(tips.GetToolCount(), 1);
    CString strTip;
    tips.GetText(strTip, &bar, ID_TEST_TIP_BOLD);
    EXPECT_STREQ(strTip, "Fett");

    // The bar relays its moves: the tip shows once the pointer rests for the hover delay.
    bar.SendMessage(WM_MOUSEMOVE, 0, At(0));
    EXPECT_FALSE(::IsWindowVisible(tips.m_hWnd));
    // A tooltip's default initial delay is the double-click time, so advancing the virtual clock
    // by that much lets the tip appear.
    platform::base::advance_virtual_clock(GetDoubleClickTime());
    Pump();
    EXPECT_TRUE(::IsWindowVisible(tips.m_hWnd));
    // The tooltip control is a local, so its window is destroyed before the test ends.
    tips.DestroyWindow();
}

TEST_F(MyImageButtonTest, WithoutADisabledStripTheImagesAreEmbossedInGrey)
{
    const UINT ids[] = {0x8001};
    SetButtons(ids);
    bar.m_bDisabled[0] = TRUE;
    // The colours an embossed disabled image may use.
    const std::set<COLORREF> embossed {RGB(255, 255, 255), ::GetSysColor(COLOR_BTNSHADOW),
                                       ::GetSysColor(COLOR_3DHILIGHT)};
    // The colours of the image's square, centred in the drawn frame.
    auto imageColours = [&] {
        std::set<COLORREF> colours;
        const auto canvas = DrawnCanvas(bar, 0);
        const CRect& rc = bar.m_rcButtons[0];
        const int nSize = bar.m_nImageSize;
        // The top-left of the image square, centred in the slot's rectangle.
        const CPoint pt(rc.left + (rc.Width() - nSize) / 2, rc.top + (rc.Height() - nSize) / 2);
        for (int y = pt.y; y < pt.y + nSize; ++y)
            for (int x = pt.x; x < pt.x + nSize; ++x)
                colours.insert(GetPixel(canvas->dc(), x, y));
        return colours;
    };
    const std::set<COLORREF> fromStrip = imageColours();
    // Drawn from the strip, the disabled image holds colours outside the emboss set.
    EXPECT_FALSE(std::includes(embossed.begin(), embossed.end(), fromStrip.begin(), fromStrip.end()));

    // Reloads the editor strip with a disabled strip id named as missing, so the disabled slot
    // falls back to the embossed look.
    bar.LoadImages(IDB_EDITOR_BAR, IDB_TEST_MISSING);
    const std::set<COLORREF> fallback = imageColours();
    EXPECT_TRUE(std::includes(embossed.begin(), embossed.end(), fallback.begin(), fallback.end()));
    EXPECT_TRUE(fallback.contains(::GetSysColor(COLOR_BTNSHADOW)));
}

TEST_F(MyImageButtonTest, HeapBarDeletesItselfOnlyWithTheFlag)
{
    CreateWindowExA(0, "Button", "", WS_CHILD | BS_OWNERDRAW, 10, 60, 100, 20, parent.m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBarId + 1)), nullptr, nullptr);
    auto* pHeap = new CMyImageButton;
    // With this flag set, destroying the window should delete the object, so `pHeap` must not be
    // used after the DestroyWindow call.
    pHeap->m_bAutoDelete = TRUE;
    ASSERT_TRUE(pHeap->SubclassDlgItem(kBarId + 1, &parent));
    const UINT ids[] = {0x8001};
    pHeap->SetButtons(ids);
    ::DestroyWindow(pHeap->m_hWnd); // ASan reports the leak or a double delete

    // `bar` is a fixture member without the flag; destroying its window must not delete it.
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CMyImageButton)));
    bar.SetButtons(ids);
    bar.DestroyWindow();
    // Destroying the window must also release the image list.
    EXPECT_EQ(bar.m_ImageList.GetSafeHandle(), nullptr);
}

} // namespace

} // namespace my_image_button_test
} // namespace
